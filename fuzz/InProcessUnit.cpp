#include "InProcessUnit.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "KelvaroAU.h"
#include "KelvaroEffectAU.h"
#include "MiravelAU.h"
#include "MiravelEffectAU.h"
#include "au/AudioUnitProperties.h"
#include "au/HostCalls.h"
#include "au/StreamFormat.h"
#include "BundleComponents.h"

namespace {

[[noreturn]] void fail(const char* what, OSStatus status) {
  std::fprintf(stderr, "in-process unit: %s (status %d)\n", what, static_cast<int>(status));
  std::abort();
}

void require(const char* what, OSStatus status) {
  if (status != noErr) fail(what, status);
}

ComponentEntryFunction entryOf(int kind) {
  static constexpr ComponentEntryFunction kEntries[InProcessUnit::kKinds] = {
      KelvaroAUEntry, KelvaroEffectAUEntry, MiravelAUEntry, MiravelEffectAUEntry};
  return kEntries[kind];
}

OSStatus rampInput(void*, AudioUnitRenderActionFlags*, const AudioTimeStamp*, uint32_t,
                   uint32_t frames, AudioBufferList* data) {
  for (uint32_t c = 0; c < data->numberBuffers; ++c) {
    float* out = data->channel(c);
    for (uint32_t i = 0; i < frames; ++i) out[i] = 0.001f * static_cast<float>(i % 50);
  }
  return noErr;
}

template <class T>
OSStatus setProperty(ComponentInstance unit, AudioUnitPropertyID id, AudioUnitScope scope,
                     const T& value) {
  return AudioUnitSetProperty(unit, id, scope, 0, &value, sizeof(T));
}

}  // namespace

InProcessUnit::InProcessUnit(int kind) {
  const bundle_components::Component& c = bundle_components::kComponents[static_cast<size_t>(kind)];
  description_ = {c.type, c.subtype, bundle_components::kManufacturer, 0, 0};
  require("open", OpenAComponent(entryOf(kind), description_, &unit_));
  const StreamFormat stereo = StreamFormat::canonical(48000.0, 2);
  require("output format", setProperty(unit_, kAudioUnitProperty_StreamFormat,
                                       kAudioUnitScope_Output, stereo));
  if (c.type == kAudioUnitType_Effect) {
    require("input format", setProperty(unit_, kAudioUnitProperty_StreamFormat,
                                        kAudioUnitScope_Input, stereo));
    require("input callback", setProperty(unit_, kAudioUnitProperty_SetRenderCallback,
                                          kAudioUnitScope_Input,
                                          AURenderCallbackStruct{rampInput, nullptr}));
  }
  require("maximum frames", setProperty(unit_, kAudioUnitProperty_MaximumFramesPerSlice,
                                        kAudioUnitScope_Global, kMaxFrames));
  require("initialize", AudioUnitInitialize(unit_));
}

InProcessUnit::~InProcessUnit() { CloseComponent(unit_); }

OSStatus InProcessUnit::selectPreset(int32_t number) {
  AUPreset preset;
  preset.presetNumber = number;
  return setProperty(unit_, kAudioUnitProperty_PresentPreset, kAudioUnitScope_Global, preset);
}

OSStatus InProcessUnit::restore(const cf::Value& state) {
  return setProperty(unit_, kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, state);
}

cf::Value InProcessUnit::state() {
  cf::Value value;
  uint32_t size = sizeof value;
  require("state", AudioUnitGetProperty(unit_, kAudioUnitProperty_ClassInfo,
                                        kAudioUnitScope_Global, 0, &value, &size));
  return value;
}

void InProcessUnit::renderChecked(uint32_t frames) {
  AudioBufferList output;
  output.numberBuffers = 2;  // null data: the unit's own buffers
  AudioUnitRenderActionFlags flags = 0;
  AudioTimeStamp time;
  time.flags = kAudioTimeStampSampleTimeValid;
  time.sampleTime = sampleTime_;
  require("render", AudioUnitRender(unit_, &flags, &time, 0, frames, &output));
  sampleTime_ += frames;
  for (uint32_t c = 0; c < 2; ++c) {
    const float* samples = output.channel(c);
    if (samples == nullptr) fail("no output buffer", noErr);
    for (uint32_t i = 0; i < frames; ++i) {
      if (!std::isfinite(samples[i])) fail("sample not finite", noErr);
    }
  }
}
