// SPDX-License-Identifier: ISC
// Hours of drone from each of the four components, rendered offline at 48 kHz through the render
// call as a host makes it, with changes at random moments between blocks: parameters anywhere in
// their ranges (now and then far outside), factory presets, sound files attached as the editor
// attaches them (WAVE and AIFF files of several layouts, a float file of extreme values,
// built-in samples, a missing file, none), saved states restored with
// other files, and the block size. Every sample must be a finite number and not denormal; the
// resident memory is reported at the start and the end of each component's run, so that growth
// shows.
//
//   drones_soak [hours of audio per component, default 3] [seed, default 1]
//
// Exits 1 when a sample was not finite or was denormal, or a call failed.
#include <sys/resource.h>

#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "tests/realtime/InProcessComponent.h"
#include "tests/realtime/UserSoundFiles.h"
#include "platform/corefoundation/cf/Bundle.h"

namespace {

constexpr double kRate = 48000.0;
constexpr uint32_t kMaxFrames = 4096;

// Kilobytes of the process's "VmRSS" or "VmHWM" line.
long statusKilobytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(field) + ":";
  while (std::getline(status, line)) {
    if (line.starts_with(prefix)) return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
  }
  return -1;
}

struct Tally {
  uint64_t frames = 0, blocks = 0, notFinite = 0, denormal = 0, failedCalls = 0;
  uint64_t parameters = 0, presets = 0, files = 0, states = 0, blockSizes = 0;
  float peak = 0.0f;
};

class SoakUnit {
public:
  explicit SoakUnit(const inprocess::Kind& kind) : unit(kind, kRate, kMaxFrames) {
    if (unit.status != noErr) {
      std::fprintf(stderr, "%s: cannot be opened and initialized (status %d)\n", kind.name,
                   static_cast<int>(unit.status));
      std::exit(1);
    }
    ranges = unit.parameterRanges();
  }

  void render(uint32_t frames, Tally& tally) {
    AudioBufferList output;
    if (unit.render(frames, output) != noErr) {
      ++tally.failedCalls;
      return;
    }
    for (uint32_t c = 0; c < 2; ++c) {
      const float* samples = output.channel(c);
      for (uint32_t i = 0; i < frames; ++i) {
        const float s = samples[i];
        if (!std::isfinite(s)) ++tally.notFinite;
        else if (std::fpclassify(s) == FP_SUBNORMAL) ++tally.denormal;
        else tally.peak = std::fmax(tally.peak, std::fabs(s));
      }
    }
    tally.frames += frames;
    ++tally.blocks;
  }

  // One change of the kinds a user or a host makes.
  void change(std::mt19937_64& rng, const std::vector<std::string>& files, Tally& tally) {
    std::uniform_int_distribution<int> percent(0, 99);
    const auto pickFile = [&]() -> const std::string& { return files[rng() % files.size()]; };
    const int what = percent(rng);
    OSStatus status = noErr;
    if (what < 55) {
      // Mostly within the published range; now and then a value a saved state or another host
      // may hold instead.
      static constexpr float kExtremes[] = {-1.0f, 3.5f, 1.0e30f, -1.0e30f, 3.4e38f, 1.0e-39f};
      const auto id = static_cast<AudioUnitParameterID>(rng() % ranges.size());
      const auto [low, high] = ranges[id];
      const float value = percent(rng) < 5 ? kExtremes[rng() % std::size(kExtremes)]
                                           : std::uniform_real_distribution<float>(low, high)(rng);
      status = AudioUnitSetParameter(unit.unit, id, kAudioUnitScope_Global, 0, value, 0);
      ++tally.parameters;
    } else if (what < 65) {
      status = unit.selectPreset(static_cast<int32_t>(rng() % static_cast<uint64_t>(unit.kind.presets)));
      ++tally.presets;
    } else if (what < 85) {
      unit.engine().selectFile(static_cast<int32_t>(rng() % 5), pickFile());
      ++tally.files;
    } else if (what < 90) {
      unit.engine().selectFileForAll(pickFile());
      ++tally.files;
    } else {
      const std::string slots[5] = {pickFile(), pickFile(), pickFile(), pickFile(), pickFile()};
      status = unit.restore(unit.stateWithFiles(slots));
      ++tally.states;
    }
    if (status != noErr) ++tally.failedCalls;
  }

private:
  inprocess::Component unit;
  std::vector<std::pair<float, float>> ranges;
};

// A block size as hosts choose them: mostly a common power of two held for a while, sometimes
// any size up to the maximum.
uint32_t nextBlockSize(std::mt19937_64& rng) {
  static constexpr uint32_t kCommon[] = {64, 128, 256, 512, 1024, 2048, 4096};
  if (rng() % 4 != 0) return kCommon[rng() % std::size(kCommon)];
  return 1 + static_cast<uint32_t>(rng() % kMaxFrames);
}

// Soaks one component for `seconds` of audio; true when every sample and call was sound.
bool soak(const inprocess::Kind& c, double seconds, uint64_t seed, const std::vector<std::string>& files) {
  std::mt19937_64 rng(seed);
  const long rssStart = statusKilobytes("VmRSS"), hwmStart = statusKilobytes("VmHWM");
  const auto wallStart = std::chrono::steady_clock::now();
  Tally tally;
  long rssAfterTenth = -1;
  {
    SoakUnit unit(c);
    const auto total = static_cast<uint64_t>(seconds * kRate);
    // Changes come as a Poisson process, two seconds apart on average; the block size changes
    // about once a minute.
    std::exponential_distribution<double> changeGap(1.0 / (2.0 * kRate));
    std::exponential_distribution<double> sizeGap(1.0 / (60.0 * kRate));
    double nextChange = changeGap(rng), nextSize = sizeGap(rng);
    uint32_t block = 512;
    while (tally.frames < total) {
      while (static_cast<double>(tally.frames) >= nextChange) {
        unit.change(rng, files, tally);
        nextChange += changeGap(rng);
      }
      if (static_cast<double>(tally.frames) >= nextSize) {
        block = nextBlockSize(rng);
        ++tally.blockSizes;
        nextSize += sizeGap(rng);
      }
      unit.render(static_cast<uint32_t>(std::min<uint64_t>(block, total - tally.frames)), tally);
      if (rssAfterTenth < 0 && tally.frames >= total / 10) rssAfterTenth = statusKilobytes("VmRSS");
    }
  }
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  const long rssEnd = statusKilobytes("VmRSS"), hwmEnd = statusKilobytes("VmHWM");
  std::printf("%s: %.2f h of audio in %.1f s (%.0fx real time), %" PRIu64 " blocks\n", c.name,
              static_cast<double>(tally.frames) / kRate / 3600.0, wall,
              static_cast<double>(tally.frames) / kRate / wall, tally.blocks);
  std::printf("  changes: %" PRIu64 " parameters, %" PRIu64 " presets, %" PRIu64
              " sound files, %" PRIu64 " states, %" PRIu64 " block sizes\n",
              tally.parameters, tally.presets, tally.files, tally.states, tally.blockSizes);
  std::printf("  samples: %" PRIu64 " not finite, %" PRIu64 " denormal, peak %.3f; failed calls %" PRIu64
              "\n", tally.notFinite, tally.denormal, static_cast<double>(tally.peak), tally.failedCalls);
  std::printf("  memory (kB): resident %ld at start, %ld after a tenth, %ld at the end; peak %ld at "
              "start, %ld at the end\n", rssStart, rssAfterTenth, rssEnd, hwmStart, hwmEnd);
  std::fflush(stdout);
  return tally.notFinite == 0 && tally.denormal == 0 && tally.failedCalls == 0;
}

}  // namespace

int main(int argc, char** argv) {
  const double hours = argc > 1 ? std::strtod(argv[1], nullptr) : 3.0;
  const uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
  if (!(hours > 0.0)) {
    std::fprintf(stderr, "usage: %s [hours of audio per component] [seed]\n", argv[0]);
    return 2;
  }
  // As a host registers the bundle: its built-in samples are then found.
  if (cf::Bundle::open(DRONES_SOAK_BUNDLE_DIR) == nullptr) {
    std::fprintf(stderr, "no bundle at %s\n", DRONES_SOAK_BUNDLE_DIR);
    return 1;
  }
  const fixtures::TempDir dir;
  const std::vector<std::string> files = inprocess::userSoundFiles(dir, 40000);
  if (files.empty()) return 1;
  bool sound = true;
  for (size_t i = 0; i < std::size(inprocess::kKinds); ++i) {
    sound = soak(inprocess::kKinds[i], hours * 3600.0, seed + i, files) && sound;
  }
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("process peak resident: %ld kB\n", usage.ru_maxrss);
  return sound ? 0 : 1;
}
