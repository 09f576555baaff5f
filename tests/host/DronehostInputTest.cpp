// SPDX-License-Identifier: ISC
// dronehost rendering an effect over inputs whose headers mislead: the render ends where the
// input's data ends, inputs that hold nothing or run at no render rate are refused on one line,
// and no input sample leaves the render unbounded.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "host/HostFailure.h"
#include "tests/host/DronehostRun.h"
#include "tests/support/MisleadingSoundFiles.h"
#include "tests/support/SoundFixtures.h"
#include "tests/support/TempDir.h"

using namespace dronehost;
using namespace dronehost_run;
namespace fs = std::filesystem;

namespace {

// The frames of a sound file as they decode, not as its header declares them, interleaved.
struct Decoded {
  int channels = 0;
  std::vector<float> samples;
  int64_t frames() const { return channels ? static_cast<int64_t>(samples.size()) / channels : 0; }
};

Decoded decode(const std::string& path) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  Decoded out;
  if (!file) {
    ADD_FAILURE() << "cannot read " << path << ": " << sf_strerror(nullptr);
    return out;
  }
  out.channels = info.channels;
  std::vector<float> chunk(4096 * static_cast<size_t>(info.channels));
  sf_count_t got = 0;
  while ((got = sf_readf_float(file, chunk.data(), 4096)) > 0)
    out.samples.insert(out.samples.end(), chunk.begin(), chunk.begin() + got * info.channels);
  sf_close(file);
  return out;
}

// While it lives, no process the test starts may write a file larger than `bytes`: a render
// that would not end dies of SIGXFSZ instead of filling the disk.
class FileSizeLimit {
public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limit = old_;
    limit.rlim_cur = std::min(bytes, old_.rlim_max);
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old_); }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
  rlimit old_{};
};

class DronehostInput : public ::testing::Test {
protected:
  ProgramRun run(std::vector<std::string> args) { return runIn(folder.path, args); }
  std::string file(const std::string& name) const { return folder.file(name); }

  // 0.5 s of the shruti box rendered by dronehost itself to `name`, through a FIFO when asked
  // (the FLAC encoder, unable to seek back, leaves the length unknown).
  void writeDrone(const std::string& name, bool throughFifo) {
    if (!throughFifo) {
      ASSERT_EQ(run({"render", "-c", "miravel", "-d", "0.5", "-q", "-o", name}).exitCode, 0);
      return;
    }
    const std::string fifo = "fifo." + fs::path(name).extension().string().substr(1);
    ASSERT_EQ(mkfifo(file(fifo).c_str(), 0600), 0);
    const std::string command = "cd '" + folder.path.string() + "' && { cat " + fifo + " >" + name +
                                " & '" DRONEHOST_PATH "' render -c miravel -d 0.5 -q -o " + fifo +
                                "; wait; }";
    ASSERT_EQ(std::system(command.c_str()), 0);
    fs::remove(file(fifo));
  }

  fixtures::TempDir folder;
};

}  // namespace

// Without -d the render takes the input's length: the frames that decode, whatever the header
// says, and never more than the data holds.
TEST_F(DronehostInput, AnEffectRendersAsManyFramesAsItsInputDecodes) {
  writeDrone("piped.flac", true);
  writeDrone("unknown.flac", false);
  writeDrone("far.ogg", false);
  ASSERT_TRUE(fixtures::declareFlacLengthUnknown(file("unknown.flac")));
  ASSERT_TRUE(fixtures::declareLastOggGranule(file("far.ogg"), 691200000));  // 4 h at 48 kHz

  const FileSizeLimit limit(64 << 20);
  for (const char* input : {"piped.flac", "unknown.flac", "far.ogg"}) {
    SCOPED_TRACE(input);
    const ProgramRun r =
        run({"render", "-c", "miravel-effect", "-i", input, "-q", "-o", "out.wav"});
    EXPECT_EQ(r.exitCode, kExitSuccess) << r.err;
    if (r.exitCode != kExitSuccess) continue;
    const Decoded in = decode(file(input));
    EXPECT_GE(in.frames(), 24000);
    EXPECT_EQ(decode(file("out.wav")).frames(), in.frames());
    // The header of the output declares what it holds.
    SF_INFO info{};
    SNDFILE* out = sf_open(file("out.wav").c_str(), SFM_READ, &info);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(info.frames, in.frames());
    sf_close(out);
  }
}

TEST_F(DronehostInput, AnInputThatHoldsNothingOrRunsAtNoRenderRateIsRefused) {
  ASSERT_TRUE(fixtures::waveFile(fixtures::Pcm{2, 16, {}}, 48000).save(file("empty.wav")));
  const fixtures::Pcm pcm{2, 16, std::vector<int32_t>(200, 1000)};
  ASSERT_TRUE(fixtures::waveFile(pcm, 2147483647).save(file("fast.wav")));
  ASSERT_TRUE(fixtures::waveFile(pcm, 1000).save(file("slow.wav")));
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"-i", "empty.wav"}, "empty.wav: holds no frames"},
      {{"-i", "empty.wav", "-d", "1"}, "empty.wav: holds no frames"},
      {{"-i", "fast.wav"},
       "fast.wav: sample rate 2147483647 Hz; a render runs at 8000 to 384000 Hz"},
      {{"-i", "slow.wav", "-d", "1"},
       "slow.wav: sample rate 1000 Hz; a render runs at 8000 to 384000 Hz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    std::vector<std::string> args = {"render", "-c", "miravel-effect", "-o", "out.wav"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProgramRun r = run(args);
    EXPECT_EQ(r.exitCode, kExitFailed);
    EXPECT_EQ(r.err, std::string("dronehost: ") + c.message + "\n");
    EXPECT_FALSE(fs::exists(file("out.wav")));
  }
}

// A float input holding non-numbers and blasts renders as if they were silence and full scale.
TEST_F(DronehostInput, InputSamplesReachTheOutputHeldWithinFullScale) {
  const float inf = std::numeric_limits<float>::infinity();
  const float blasts[] = {std::nanf(""), inf, -inf, 1e30f, -1e30f, 0.5f};
  std::vector<float> samples;
  for (int i = 0; i < 4800; ++i) samples.push_back(blasts[i % 6]);
  ASSERT_TRUE(fixtures::floatWaveFile(samples, 2, 48000).save(file("blasts.wav")));
  const ProgramRun r =
      run({"render", "-c", "miravel-effect", "-i", "blasts.wav", "-q", "-o", "out.wav"});
  ASSERT_EQ(r.exitCode, kExitSuccess) << r.err;
  const Decoded out = decode(file("out.wav"));
  ASSERT_EQ(out.frames(), 2400);
  float peak = 0.0f;
  for (float s : out.samples) {
    ASSERT_TRUE(std::isfinite(s));
    peak = std::max(peak, std::fabs(s));
  }
  EXPECT_LT(peak, 2.0f);  // full scale of input, and a drone below it
}
