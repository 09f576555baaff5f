// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>

#include "platform/audiounit/au/AudioUnitTypes.h"

class ComponentBase;
struct ComponentInstanceRecord;
using ComponentInstance = ComponentInstanceRecord*;

// Selectors: what a call to a component's entry point asks for.
inline constexpr int16_t kComponentOpenSelect = -1;
inline constexpr int16_t kComponentCloseSelect = -2;
inline constexpr int16_t kComponentVersionSelect = -4;
inline constexpr int16_t kAudioUnitInitializeSelect = 1;
inline constexpr int16_t kAudioUnitUninitializeSelect = 2;
inline constexpr int16_t kAudioUnitGetPropertyInfoSelect = 3;
inline constexpr int16_t kAudioUnitGetPropertySelect = 4;
inline constexpr int16_t kAudioUnitSetPropertySelect = 5;
inline constexpr int16_t kAudioUnitGetParameterSelect = 6;
inline constexpr int16_t kAudioUnitSetParameterSelect = 7;
inline constexpr int16_t kAudioUnitResetSelect = 9;
inline constexpr int16_t kAudioUnitRenderSelect = 14;

// The arguments of one call to an entry point; each selector reads the fields named beside it
// (the host functions of HostCalls.h fill them).
struct ComponentParameters {
  int16_t what = 0;

  // open: the instance being opened, whose storage the entry sets.
  ComponentInstance instance = nullptr;

  // properties (id, scope, element), parameters (parameterID, scope, element) and reset.
  AudioUnitPropertyID propertyID = 0;
  AudioUnitParameterID parameterID = 0;
  AudioUnitScope scope = 0;
  AudioUnitElement element = 0;

  // get property info: outDataSize, outWritable (either may be null).
  // get property: outData (null asks only for the size), ioDataSize.
  // set property: inData, inDataSize.
  uint32_t* outDataSize = nullptr;
  bool* outWritable = nullptr;
  void* outData = nullptr;
  uint32_t* ioDataSize = nullptr;
  const void* inData = nullptr;
  uint32_t inDataSize = 0;

  // get parameter: outValue. set parameter: value, bufferOffsetInFrames.
  AudioUnitParameterValue* outValue = nullptr;
  AudioUnitParameterValue value = 0.0f;
  uint32_t bufferOffsetInFrames = 0;

  // render: ioActionFlags, timeStamp, busNumber, numberFrames, ioData.
  AudioUnitRenderActionFlags* ioActionFlags = nullptr;
  const AudioTimeStamp* timeStamp = nullptr;
  uint32_t busNumber = 0;
  uint32_t numberFrames = 0;
  AudioBufferList* ioData = nullptr;
};

// A component's entry point, exported by its library under the name its catalogue gives:
//   extern "C" OSStatus KelvaroAUEntry(ComponentParameters* params, ComponentBase* storage);
// `storage` is the instance's storage, null for the open call.
using ComponentEntryFunction = OSStatus (*)(ComponentParameters* params, ComponentBase* storage);
