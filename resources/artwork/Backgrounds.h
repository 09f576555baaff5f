// SPDX-License-Identifier: ISC
#pragma once

class Canvas;

// The two 337 x 267 panels. Both carry the fader columns and pitch rows; only the tampura's has
// the gap row (gap boxes, speed box, fuzz slider). The editor draws every text itself, so the
// panel leaves light, quiet surface wherever a text goes.
void drawKelvaroBackground(Canvas& canvas);
void drawMiravelBackground(Canvas& canvas);
