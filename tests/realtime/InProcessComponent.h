// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "plugin/KelvaroAU.h"
#include "plugin/KelvaroEffectAU.h"
#include "plugin/MiravelAU.h"
#include "plugin/MiravelEffectAU.h"
#include "tests/support/UnitPropertyCalls.h"
#include "platform/audiounit/au/AudioUnitParameterInfo.h"
#include "platform/audiounit/au/StreamFormat.h"

// One of the four components opened through its entry point inside this process and driven
// through the host calls, as a host drives it: stereo output at a given rate and maximum block,
// an effect fed by a quiet input on two channels, initialized when made and closed when
// destroyed. Shared by the real-time check, the soak and the fuzz targets.
namespace inprocess {

struct Kind {
  const char* name;
  ComponentEntryFunction entry;
  OSType type;
  OSType subtype;
  bool tampura;
  int32_t presets;
};

inline const Kind kKinds[] = {
    {"Kelvaro", KelvaroAUEntry, kAudioUnitType_MusicDevice, fourCharCode("kvin"), true, 14},
    {"KelvaroEffect", KelvaroEffectAUEntry, kAudioUnitType_Effect, fourCharCode("kvfx"), true, 14},
    {"Miravel", MiravelAUEntry, kAudioUnitType_MusicDevice, fourCharCode("mvin"), false, 8},
    {"MiravelEffect", MiravelEffectAUEntry, kAudioUnitType_Effect, fourCharCode("mvfx"), false, 8},
};

// The effects' input, made on the render thread: it allocates nothing.
inline OSStatus quietInput(void*, AudioUnitRenderActionFlags*, const AudioTimeStamp*, uint32_t,
                           uint32_t frames, AudioBufferList* data) {
  for (uint32_t c = 0; c < data->numberBuffers; ++c) {
    float* out = data->channel(c);
    for (uint32_t i = 0; i < frames; ++i) out[i] = 0.01f * static_cast<float>(i % 7);
  }
  return noErr;
}

class Component : public UnitPropertyCalls {
public:
  Component(const Kind& k, double rate, uint32_t maxFrames) : kind(k) {
    status = OpenAComponent(k.entry, {k.type, k.subtype, fourCharCode("Ovnr"), 0, 0}, &unit);
    if (status != noErr) return;
    const StreamFormat stereo = StreamFormat::canonical(rate, 2);
    status = set(kAudioUnitProperty_StreamFormat, kAudioUnitScope_Output, 0, stereo);
    if (status == noErr && k.type == kAudioUnitType_Effect) {
      status = set(kAudioUnitProperty_StreamFormat, kAudioUnitScope_Input, 0, stereo);
      if (status == noErr) {
        status = set(kAudioUnitProperty_SetRenderCallback, kAudioUnitScope_Input, 0,
                     AURenderCallbackStruct{quietInput, nullptr});
      }
    }
    if (status == noErr) status = setMaxFrames(maxFrames);
    if (status == noErr) status = AudioUnitInitialize(unit);
  }
  ~Component() {
    if (unit) CloseComponent(unit);
  }
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  // The saved state with `files` in the five sound-file slots, as a host restores a song.
  cf::Value stateWithFiles(const std::string (&files)[5]) {
    std::string lines("STRING_COUNT=5", sizeof "STRING_COUNT=5");
    for (int slot = 0; slot < 5; ++slot) {
      lines += std::string(kind.tampura ? "" : "MV_") + "STRING_FILE_" + std::to_string(slot + 1) +
               "=" + files[slot];
      lines += '\0';
    }
    const cf::Value saved = state();
    if (!saved.dictionary()) return saved;
    return cf::Value(saved.dictionary()->with(*cf::String::fromASCII("vstdata"),
                                              cf::Value(cf::Data(lines.data(), lines.size()))));
  }

  // The published range of every parameter, by id.
  std::vector<std::pair<float, float>> parameterRanges() {
    std::vector<std::pair<float, float>> ranges;
    for (AudioUnitParameterID id = 0;; ++id) {
      AudioUnitParameterInfo info;
      if (get(kAudioUnitProperty_ParameterInfo, kAudioUnitScope_Global, id, info) != noErr) break;
      ranges.emplace_back(info.minValue, info.maxValue);
    }
    return ranges;
  }

  // The engine, as the editor reaches it to attach sound files.
  SelectFileListener& engine() {
    if (kind.tampura) return KelvaroInstanceRegistry::find(unit)->engine;
    return MiravelInstanceRegistry::find(unit)->engine;
  }

  // Render thread: `frames` frames into the unit's own buffers, at the next sample time; the
  // two channels are then at output.channel(0) and (1).
  OSStatus render(uint32_t frames, AudioBufferList& output) {
    output.numberBuffers = 2;
    for (uint32_t c = 0; c < 2; ++c) output.buffers[c].data = nullptr;
    AudioUnitRenderActionFlags flags = 0;
    AudioTimeStamp time;
    time.flags = kAudioTimeStampSampleTimeValid;
    time.sampleTime = sampleTime;
    sampleTime += frames;
    return AudioUnitRender(unit, &flags, &time, 0, frames, &output);
  }

  const Kind& kind;
  OSStatus status = -1;
  double sampleTime = 0.0;
};

}  // namespace inprocess
