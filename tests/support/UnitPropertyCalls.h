#pragma once

#include <cstdint>

#include "au/AudioUnitProperties.h"
#include "au/HostCalls.h"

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

  ComponentInstance unit = nullptr;
};
