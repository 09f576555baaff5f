// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>

// Resource ids of the panel's pictures. Two-state button pictures hold both images, one above
// the other.
inline constexpr int32_t kKelvaroBackgroundPicture = 10000;
inline constexpr int32_t kMiravelBackgroundPicture = 10200;
inline constexpr int32_t kSoundFileButtonPicture = 10001;  // up, down
inline constexpr int32_t kStringSwitchPicture = 10002;     // off, on
inline constexpr int32_t kFaderTrackPicture = 10004;
inline constexpr int32_t kFaderHandlePicture = 10203;
inline constexpr int32_t kIncrementPicture = 10005;  // up, down
inline constexpr int32_t kDecrementPicture = 10006;  // up, down
inline constexpr int32_t kFuzzTrackPicture = 10030;
inline constexpr int32_t kFuzzHandlePicture = 10031;
inline constexpr int32_t kResetButtonPicture = 10051;  // up, down
inline constexpr int32_t kAboutPicture = 10107;
