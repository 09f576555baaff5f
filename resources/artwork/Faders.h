// SPDX-License-Identifier: ISC
#pragma once

class Canvas;

// Slider pictures: the vertical level fader (track and handle) and the horizontal fuzz slider.
void drawLevelTrack(Canvas& canvas);   // 23 x 136
void drawLevelHandle(Canvas& canvas);  // 23 x 12
void drawFuzzTrack(Canvas& canvas);    // 40 x 12
void drawFuzzHandle(Canvas& canvas);   // 8 x 12
