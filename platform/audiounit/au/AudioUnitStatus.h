// SPDX-License-Identifier: ISC
#pragma once

#include "platform/audiounit/au/AudioUnitTypes.h"

// Status codes of the host interface, with the values hosts know them by. A unit may also throw
// one of them (as an OSStatus); the dispatcher turns it into the call's result.

inline constexpr OSStatus noErr = 0;
inline constexpr OSStatus paramErr = -50;
inline constexpr OSStatus kAudio_ParamError = -50;
inline constexpr OSStatus memFullErr = -108;
inline constexpr OSStatus badComponentInstance = static_cast<OSStatus>(0x80008001u);
inline constexpr OSStatus badComponentSelector = static_cast<OSStatus>(0x80008002u);

inline constexpr OSStatus kAudioUnitErr_InvalidProperty = -10879;
inline constexpr OSStatus kAudioUnitErr_InvalidParameter = -10878;
inline constexpr OSStatus kAudioUnitErr_InvalidElement = -10877;
inline constexpr OSStatus kAudioUnitErr_NoConnection = -10876;
inline constexpr OSStatus kAudioUnitErr_FailedInitialization = -10875;
inline constexpr OSStatus kAudioUnitErr_TooManyFramesToProcess = -10874;
inline constexpr OSStatus kAudioUnitErr_FormatNotSupported = -10868;
inline constexpr OSStatus kAudioUnitErr_Uninitialized = -10867;
inline constexpr OSStatus kAudioUnitErr_InvalidScope = -10866;
inline constexpr OSStatus kAudioUnitErr_PropertyNotWritable = -10865;
inline constexpr OSStatus kAudioUnitErr_InvalidPropertyValue = -10851;
inline constexpr OSStatus kAudioUnitErr_Initialized = -10849;
