// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>

#include "platform/audiounit/au/AudioUnitProperties.h"
#include "platform/audiounit/au/AudioUnitTypes.h"
#include "platform/audiounit/au/HostCalls.h"
#include "platform/corefoundation/cf/Value.h"

// The property calls a test host makes on one opened unit, through its dispatcher only.
struct UnitPropertyCalls {
  template <class T>
  OSStatus get(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element, T& out) {
    uint32_t size = sizeof(T);
    return AudioUnitGetProperty(unit, id, scope, element, &out, &size);
  }
  template <class T>
  OSStatus set(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
               const T& value) {
    return AudioUnitSetProperty(unit, id, scope, element, &value, sizeof(T));
  }
  OSStatus setMaxFrames(uint32_t frames) {
    return set(kAudioUnitProperty_MaximumFramesPerSlice, kAudioUnitScope_Global, 0, frames);
  }
  OSStatus selectPreset(int32_t number) {
    AUPreset preset;
    preset.presetNumber = number;
    return set(kAudioUnitProperty_PresentPreset, kAudioUnitScope_Global, 0, preset);
  }

  // The class-info property: the saved state (an empty value when refused) and its restore.
  cf::Value state() {
    cf::Value value;
    get(kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0, value);
    return value;
  }
  OSStatus restore(const cf::Value& value) {
    return set(kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0, value);
  }

  ComponentInstance unit = nullptr;
};
