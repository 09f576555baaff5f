#include <gtest/gtest.h>

#include <string>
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
