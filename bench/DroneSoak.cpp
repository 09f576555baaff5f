// Hours of drone from each of the four components, rendered offline at 48 kHz through the render
// call as a host makes it, with changes at random moments between blocks: parameters anywhere in
// their ranges, factory presets, sound files attached as the editor attaches them (WAVE and AIFF
// files of several layouts, built-in samples, a missing file, none), saved states restored with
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

#include "KelvaroAU.h"
#include "KelvaroEffectAU.h"
#include "MiravelAU.h"
#include "MiravelEffectAU.h"
#include "SoundFixtures.h"
#include "TempDir.h"
#include "UnitPropertyCalls.h"
#include "au/AudioUnitParameterInfo.h"
#include "au/StreamFormat.h"
#include "cf/Bundle.h"

namespace {

constexpr double kRate = 48000.0;
constexpr uint32_t kMaxFrames = 4096;

struct Component {
  const char* name;
  ComponentEntryFunction entry;
  OSType type;
  OSType subtype;
  bool tampura;
  int32_t presets;
};

const Component kComponents[] = {
    {"Kelvaro", KelvaroAUEntry, kAudioUnitType_MusicDevice, fourCharCode("kvin"), true, 14},
    {"Kelvaro Effect", KelvaroEffectAUEntry, kAudioUnitType_Effect, fourCharCode("kvfx"), true, 14},
    {"Miravel", MiravelAUEntry, kAudioUnitType_MusicDevice, fourCharCode("mvin"), false, 8},
    {"Miravel Effect", MiravelEffectAUEntry, kAudioUnitType_Effect, fourCharCode("mvfx"), false, 8},
};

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

OSStatus effectInput(void*, AudioUnitRenderActionFlags*, const AudioTimeStamp*, uint32_t,
                     uint32_t frames, AudioBufferList* data) {
  for (uint32_t c = 0; c < data->numberBuffers; ++c) {
    float* out = data->channel(c);
    for (uint32_t i = 0; i < frames; ++i) out[i] = 0.05f * std::sin(0.01f * static_cast<float>(i));
  }
  return noErr;
}

std::vector<std::string> soundFiles(const fixtures::TempDir& dir) {
  std::vector<std::string> names;
  for (int channels = 1; channels <= 2; ++channels) {
    for (int bits : {16, 24}) {
      fixtures::Pcm pcm{channels, bits, {}};
      const int frames = 20000 * channels * (bits / 8);
      const double peak = bits == 16 ? 20000.0 : 5000000.0;
      for (int i = 0; i < frames * channels; ++i) {
        const double decay = std::exp(-static_cast<double>(i) / (frames * channels / 3.0));
        pcm.samples.push_back(static_cast<int32_t>(peak * decay * std::sin(0.015 * i)));
      }
      const std::string stem = "s" + std::to_string(channels) + "-" + std::to_string(bits);
      if (!fixtures::waveFile(pcm, 44100).save(dir.file(stem + ".wav"))) return {};
      if (!fixtures::aiffFile(pcm, 48000).save(dir.file(stem + ".aif"))) return {};
      names.push_back(dir.file(stem + ".wav"));
      names.push_back(dir.file(stem + ".aif"));
    }
  }
  for (const char* builtIn : {"::Pancham-20040724-Sa", "::Pancham-20040724-SaSoft",
                              "::Note-Acc-3-E-440", "::Note-Acc-3-F-440", "::Note-Acc-3-G-440"}) {
    names.push_back(builtIn);
  }
  names.push_back(dir.file("missing.wav"));
  names.push_back("");
  return names;
}

struct Tally {
  uint64_t frames = 0, blocks = 0, notFinite = 0, denormal = 0, failedCalls = 0;
  uint64_t parameters = 0, presets = 0, files = 0, states = 0, blockSizes = 0;
  float peak = 0.0f;
};

class SoakUnit : public UnitPropertyCalls {
public:
  explicit SoakUnit(const Component& c) : component(c) {
    OSStatus status = OpenAComponent(c.entry, {c.type, c.subtype, fourCharCode("Ovnr"), 0, 0}, &unit);
    const StreamFormat stereo = StreamFormat::canonical(kRate, 2);
    if (status == noErr) status = set(kAudioUnitProperty_StreamFormat, kAudioUnitScope_Output, 0, stereo);
    if (status == noErr && c.type == kAudioUnitType_Effect) {
      status = set(kAudioUnitProperty_StreamFormat, kAudioUnitScope_Input, 0, stereo);
      if (status == noErr) {
        status = set(kAudioUnitProperty_SetRenderCallback, kAudioUnitScope_Input, 0,
                     AURenderCallbackStruct{effectInput, nullptr});
      }
    }
    if (status == noErr) status = setMaxFrames(kMaxFrames);
    if (status == noErr) status = AudioUnitInitialize(unit);
    if (status != noErr) {
      std::fprintf(stderr, "%s: cannot be opened and initialized (status %d)\n", c.name,
                   static_cast<int>(status));
      std::exit(1);
    }
    for (AudioUnitParameterID id = 0;; ++id) {
      AudioUnitParameterInfo info;
      if (get(kAudioUnitProperty_ParameterInfo, kAudioUnitScope_Global, id, info) != noErr) break;
      ranges.push_back({info.minValue, info.maxValue});
    }
  }
  ~SoakUnit() { CloseComponent(unit); }
  SoakUnit(const SoakUnit&) = delete;
  SoakUnit& operator=(const SoakUnit&) = delete;

  void render(uint32_t frames, Tally& tally) {
    AudioBufferList output;
    output.numberBuffers = 2;
    AudioUnitRenderActionFlags flags = 0;
    AudioTimeStamp time;
    time.flags = kAudioTimeStampSampleTimeValid;
    time.sampleTime = static_cast<double>(tally.frames);
    if (AudioUnitRender(unit, &flags, &time, 0, frames, &output) != noErr) {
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
    const int what = percent(rng);
    const std::string& file = files[rng() % files.size()];
    if (what < 55) {
      const auto id = static_cast<AudioUnitParameterID>(rng() % ranges.size());
      const auto [low, high] = ranges[id];
      const float value = std::uniform_real_distribution<float>(low, high)(rng);
      if (AudioUnitSetParameter(unit, id, kAudioUnitScope_Global, 0, value, 0) != noErr) {
        ++tally.failedCalls;
      }
      ++tally.parameters;
    } else if (what < 65) {
      AUPreset preset;
      preset.presetNumber = static_cast<int32_t>(rng() % static_cast<uint64_t>(component.presets));
      if (set(kAudioUnitProperty_PresentPreset, kAudioUnitScope_Global, 0, preset) != noErr) {
        ++tally.failedCalls;
      }
      ++tally.presets;
    } else if (what < 90) {
      SelectFileListener& engine = component.tampura
                                       ? static_cast<SelectFileListener&>(
                                             KelvaroInstanceRegistry::find(unit)->engine)
                                       : MiravelInstanceRegistry::find(unit)->engine;
      if (what < 85) engine.selectFile(static_cast<int32_t>(rng() % 5), file);
      else engine.selectFileForAll(file);
      ++tally.files;
    } else {
      restoreWithFiles(rng, files, tally);
    }
  }

  const Component& component;

private:
  // The unit's own state with other sound files, as a host restores a saved song.
  void restoreWithFiles(std::mt19937_64& rng, const std::vector<std::string>& files,
                        Tally& tally) {
    cf::Value state;
    if (get(kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0, state) != noErr) {
      ++tally.failedCalls;
      return;
    }
    std::string lines("STRING_COUNT=5", sizeof "STRING_COUNT=5");
    for (int slot = 1; slot <= 5; ++slot) {
      lines += std::string(component.tampura ? "" : "MV_") + "STRING_FILE_" +
               std::to_string(slot) + "=" + files[rng() % files.size()];
      lines += '\0';
    }
    const cf::Value changed(state.dictionary()->with(
        *cf::String::fromASCII("vstdata"), cf::Value(cf::Data(lines.data(), lines.size()))));
    if (set(kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0, changed) != noErr) {
      ++tally.failedCalls;
    }
    ++tally.states;
  }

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
bool soak(const Component& c, double seconds, uint64_t seed, const std::vector<std::string>& files) {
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
  const std::vector<std::string> files = soundFiles(dir);
  if (files.empty()) return 1;
  bool sound = true;
  for (size_t i = 0; i < std::size(kComponents); ++i) {
    sound = soak(kComponents[i], hours * 3600.0, seed + i, files) && sound;
  }
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("process peak resident: %ld kB\n", usage.ru_maxrss);
  return sound ? 0 : 1;
}
