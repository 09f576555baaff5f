// SPDX-License-Identifier: ISC
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "host/AlsaPlayer.h"
#include "host/HostFailure.h"

using namespace dronehost;

// Real playback needs a sound card; these cases need none.

TEST(AlsaPlayer, AMissingDeviceFailsNamingIt) {
  try {
    AlsaPlayer player(48000, "no_such_device_here");
    ADD_FAILURE() << "opened";
  } catch (const HostFailure& e) {
    EXPECT_EQ(e.exitCode(), kExitFailed);
    EXPECT_NE(std::string(e.what()).find("'no_such_device_here'"), std::string::npos) << e.what();
  }
}

TEST(AlsaPlayer, PlaysPlanarBlocksIntoTheNullDevice) {
  AlsaPlayer player(48000, "null");
  const std::vector<float> left(3000, 0.25f), right(3000, -0.25f);
  EXPECT_TRUE(player.write(left.data(), right.data(), left.size()));
  player.stop();
}

namespace {

// The null device behind a write that answers as a device that went away would: `errors` in
// turn, then each later call as `after` (0: the frames are taken).
class ScriptedDevice : public AlsaPlayer {
public:
  ScriptedDevice(std::vector<long> errors, long after)
      : AlsaPlayer(48000, "null"), errors_(std::move(errors)), after_(after) {}
  int calls = 0;

protected:
  long writeInterleaved(const float*, unsigned long count) override {
    const size_t at = static_cast<size_t>(calls++);
    // A write that goes on failing for good stops the test, not the suite.
    if (calls > 1000) return static_cast<long>(count);
    const long answer = at < errors_.size() ? errors_[at] : after_;
    return answer == 0 ? static_cast<long>(count) : answer;
  }

private:
  std::vector<long> errors_;
  long after_;
};

}  // namespace

// A device that goes away stops the playback with one line naming it; underruns and suspends
// it comes back from play on.
TEST(AlsaPlayer, ADeviceThatGoesAwayStopsThePlaybackNamingIt) {
  struct Case {
    const char* what;
    std::vector<long> errors;
    long after;
    const char* reason;  // null: plays on
  };
  const Case cases[] = {
      {"unplugged", {}, -ENODEV, "No such device"},
      {"unplugged after playing", {0, 0}, -ENODEV, "No such device"},
      {"in a bad state", {}, -EBADFD, "File descriptor in bad state"},
      {"suspended for good", {}, -ESTRPIPE, "Streams pipe error"},
      {"underrunning at once after each recovery", {}, -EPIPE, "Broken pipe"},
      {"one underrun", {-EPIPE}, 0, nullptr},
      {"a suspend, then back", {-ESTRPIPE, -ESTRPIPE}, 0, nullptr},
  };
  const std::vector<float> left(3000, 0.25f), right(3000, -0.25f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedDevice device(c.errors, c.after);
    try {
      EXPECT_TRUE(device.write(left.data(), right.data(), left.size()));
      EXPECT_EQ(c.reason, nullptr) << "played on";
    } catch (const HostFailure& e) {
      ASSERT_NE(c.reason, nullptr) << e.what();
      EXPECT_EQ(e.exitCode(), kExitFailed);
      EXPECT_EQ(std::string(e.what()),
                std::string("playback stopped on the ALSA device 'null': ") + c.reason);
      EXPECT_LT(device.calls, 10) << "tried on and on";
    }
  }
}

TEST(AlsaPlayer, ASignalEndsTheWriteEarly) {
  ScriptedDevice device({}, -EINTR);
  const std::vector<float> left(3000, 0.25f), right(3000, -0.25f);
  EXPECT_FALSE(device.write(left.data(), right.data(), left.size()));
  EXPECT_EQ(device.calls, 1);
}
