// SPDX-License-Identifier: ISC
#pragma once

class Canvas;

// The two halves of a number box's stepping buttons, each 14 x 14 holding up and down images
// of 14 x 7: the increment with an up-pointing triangle, the decrement with a down-pointing one.
void drawIncrementButton(Canvas& canvas);
void drawDecrementButton(Canvas& canvas);
