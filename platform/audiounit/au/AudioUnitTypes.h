// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>
#include <vector>

#include "platform/corefoundation/cf/String.h"

// The plain types of the audio unit host interface.

using OSStatus = int32_t;
using OSType = uint32_t;  // a four-character code, its first character in the high byte
using AudioUnitPropertyID = uint32_t;
using AudioUnitScope = uint32_t;
using AudioUnitElement = uint32_t;
using AudioUnitParameterID = uint32_t;
using AudioUnitParameterValue = float;
using AudioUnitRenderActionFlags = uint32_t;

struct AudioBufferList;

// The four-character code of a four-character literal: fourCharCode("aumu").
constexpr OSType fourCharCode(const char (&text)[5]) {
  return (static_cast<OSType>(static_cast<unsigned char>(text[0])) << 24) |
         (static_cast<OSType>(static_cast<unsigned char>(text[1])) << 16) |
         (static_cast<OSType>(static_cast<unsigned char>(text[2])) << 8) |
         static_cast<OSType>(static_cast<unsigned char>(text[3]));
}

// Render action flags, passed to and from a render call.
inline constexpr AudioUnitRenderActionFlags kAudioUnitRenderAction_PreRender = 1u << 2;
inline constexpr AudioUnitRenderActionFlags kAudioUnitRenderAction_PostRender = 1u << 3;
// Set by a unit whose output of this call is silence (every sample 0).
inline constexpr AudioUnitRenderActionFlags kAudioUnitRenderAction_OutputIsSilence = 1u << 4;

inline constexpr uint32_t kAudioTimeStampSampleTimeValid = 1u << 0;

// When a render call's audio begins.
struct AudioTimeStamp {
  double sampleTime = 0.0;  // in frames of the output's sample rate
  uint32_t flags = 0;       // kAudioTimeStampSampleTimeValid when sampleTime holds a value
};

// One channel configuration a unit supports. -1 in both means any count, the same on both sides;
// -1 on one side means any count there; -2 means any count independent of the other side;
// counts of 0 or above must match exactly.
struct AUChannelInfo {
  int16_t inChannels = 0;
  int16_t outChannels = 0;
};

// A preset: factory presets have numbers 0 and up, a user's preset a negative number.
struct AUPreset {
  int32_t presetNumber = -1;
  cf::String presetName;
};

// The factory presets as a unit hands them out: its own records, which live as long as the unit.
using AUPresetList = std::vector<const AUPreset*>;

// The host's supplier of a unit's input, called on the render thread with the unit's input
// buffers (numberBuffers of them, inNumberFrames floats each) to fill. The callback may instead
// point a buffer at audio of its own, which must then hold inNumberFrames floats and stay valid
// until the render call returns.
using AURenderCallback = OSStatus (*)(void* inRefCon, AudioUnitRenderActionFlags* ioActionFlags,
                                      const AudioTimeStamp* inTimeStamp, uint32_t inBusNumber,
                                      uint32_t inNumberFrames, AudioBufferList* ioData);

struct AURenderCallbackStruct {
  AURenderCallback inputProc = nullptr;
  void* inputProcRefCon = nullptr;
};
