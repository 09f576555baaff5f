// SPDX-License-Identifier: ISC
#pragma once

class Canvas;

// The 240 x 160 picture the editor shows over the panel when "About" is clicked.
void drawAboutPicture(Canvas& canvas);
