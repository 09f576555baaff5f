// SPDX-License-Identifier: ISC
#pragma once

#include "platform/audiounit/au/AudioUnitTypes.h"

// Scopes: the unit as a whole, its inputs, its outputs.
inline constexpr AudioUnitScope kAudioUnitScope_Global = 0;
inline constexpr AudioUnitScope kAudioUnitScope_Input = 1;
inline constexpr AudioUnitScope kAudioUnitScope_Output = 2;

// The properties the dispatcher answers, with the scope they live in and the type that the data
// of a get or set call points to (its size is the size of that type). Types that are objects are
// assigned to: a host passes an object of its own, for example a cf::Value, to be filled in.
//
// ClassInfo (global; get, set): cf::Value. Get gives the unit's state (a cf::Dictionary, see
//   ClassInfo.h); set restores it and refuses a dictionary of another component.
inline constexpr AudioUnitPropertyID kAudioUnitProperty_ClassInfo = 0;
// ParameterList (any scope, element; get): an array of AudioUnitParameterID.
inline constexpr AudioUnitPropertyID kAudioUnitProperty_ParameterList = 3;
// ParameterInfo (the parameter's scope, the parameter id in place of the element; get):
//   AudioUnitParameterInfo.
inline constexpr AudioUnitPropertyID kAudioUnitProperty_ParameterInfo = 4;
// StreamFormat (input or output, element; get, set while writable): StreamFormat.
inline constexpr AudioUnitPropertyID kAudioUnitProperty_StreamFormat = 8;
// ElementCount (any scope; get): uint32_t.
inline constexpr AudioUnitPropertyID kAudioUnitProperty_ElementCount = 11;
// Latency (global; get): double, seconds.
inline constexpr AudioUnitPropertyID kAudioUnitProperty_Latency = 12;
// SupportedNumChannels (global; get): an array of AUChannelInfo.
inline constexpr AudioUnitPropertyID kAudioUnitProperty_SupportedNumChannels = 13;
// MaximumFramesPerSlice (global; get, set while uninitialized): uint32_t, 1 to
//   AUBase::kMaxFramesPerSliceLimit. A render call of more frames is refused.
inline constexpr AudioUnitPropertyID kAudioUnitProperty_MaximumFramesPerSlice = 14;
// ParameterValueStrings (the parameter's scope, the parameter id in place of the element; get):
//   cf::Array of cf::String, one per value of an indexed parameter.
inline constexpr AudioUnitPropertyID kAudioUnitProperty_ParameterValueStrings = 16;
// GetUIComponentList (global; get): an array of ComponentDescription, the unit's views.
inline constexpr AudioUnitPropertyID kAudioUnitProperty_GetUIComponentList = 18;
// TailTime (global; get, only for units that have a tail): double, seconds.
inline constexpr AudioUnitPropertyID kAudioUnitProperty_TailTime = 20;
// BypassEffect (global; get, set; effects only): uint32_t, 0 or 1.
inline constexpr AudioUnitPropertyID kAudioUnitProperty_BypassEffect = 21;
// SetRenderCallback (input, element; set while no render runs): AURenderCallbackStruct, the
//   supplier of that input.
inline constexpr AudioUnitPropertyID kAudioUnitProperty_SetRenderCallback = 23;
// FactoryPresets (global; get): AUPresetList.
inline constexpr AudioUnitPropertyID kAudioUnitProperty_FactoryPresets = 24;
// PresentPreset (global; get, set): AUPreset. Setting a number of 0 or above selects that
//   factory preset; a negative number names the user's own settings.
inline constexpr AudioUnitPropertyID kAudioUnitProperty_PresentPreset = 36;

// Our components' own property (global scope, uint32_t, write only): seeds the process's random
// generator, so that renders with speed variation repeat.
inline constexpr AudioUnitPropertyID kDronesProperty_RandomSeed = 64000;

// Our components' own property (global scope; get, set): a sound file for a string, set
// directly, and why it was not taken. Set: `string` and `path`, loaded at once on the calling
// thread. Get: the last request with its outcome (`status` 0 when it was taken, else the engine's
// load status, and `reason`).
inline constexpr AudioUnitPropertyID kDronesProperty_SoundFile = 64001;
inline constexpr uint32_t kDronesSoundFileAllStrings = 0xFFFFFFFFu;
struct DronesSoundFile {
  uint32_t string;   // 0-based, or kDronesSoundFileAllStrings
  char path[1024];   // NUL-terminated
  uint32_t status;   // answered: 0 taken
  char reason[512];  // answered: NUL-terminated, empty when taken
};
// Our components' own property (global scope, element = the 0-based string; get): the name of the
// string's sound file, NUL-terminated in char[1024], empty when it has none.
inline constexpr AudioUnitPropertyID kDronesProperty_SoundFileName = 64002;
// Our tampura components' own property (global scope, float32 percent 0 ... 100; get, set): how
// much the plucks of the built-in sets vary (100, the natural amount, by default; 0 plays the
// same take at a fixed level every time). Not saved in the state.
inline constexpr AudioUnitPropertyID kDronesProperty_PluckVariation = 64003;
