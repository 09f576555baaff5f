// SPDX-License-Identifier: ISC
#pragma once

class Canvas;

// Two-state button pictures: the upper half is the up (or off) image, the lower half the down
// (or on) image, each half the height of the picture.
void drawSoundFileButton(Canvas& canvas);  // 14 x 24
void drawStringSwitch(Canvas& canvas);     // 24 x 30, off above on
void drawResetButton(Canvas& canvas);      // 12 x 28
