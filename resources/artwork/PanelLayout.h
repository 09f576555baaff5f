// SPDX-License-Identifier: ISC
#pragma once

// Where the editor places its controls and texts on the 337 x 267 panel; the backgrounds draw
// their wells under these places and the preview puts the control pictures on them.
namespace layout {
inline constexpr int kWidth = 337;
inline constexpr int kHeight = 267;
inline constexpr int kColumns = 6;  // five strings, then the general column
inline constexpr int kStrings = 5;
inline constexpr int kColumnStep = 39;

inline constexpr int kHeadingTop = 5;
inline constexpr int kSwitchLeft = 107, kSwitchTop = 17;
inline constexpr int kFileButtonLefts[] = {131, 170, 209, 249, 287, 314};
inline constexpr int kFileButtonTop = 19;
inline constexpr int kFaderLeft = 113, kFaderTop = 34;
inline constexpr int kLevelTextTop = 173;
inline constexpr int kGapRowTop = 190;
inline constexpr int kBoxLeft = 99;
inline constexpr int kSpeedBoxLeft = 62;
inline constexpr int kFuzzLeft = 294;
inline constexpr int kPitchRowTops[] = {204, 218, 232};
inline constexpr int kRowHeight = 14;
inline constexpr int kResetLeft = 86;
inline constexpr int kBottomLineTop = 253;

inline constexpr int columnLeft(int start, int column) { return start + kColumnStep * column; }
}  // namespace layout
