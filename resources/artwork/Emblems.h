// SPDX-License-Identifier: ISC
#pragma once

#include <cairo.h>

// Small inlaid pictures of the two instruments, in brass and ebony, for the panels' free area
// and the About picture.

// A tampura standing upright: gourd at the bottom, neck and peg box above, its strings in ivory.
// The picture is centred on x and spans top .. top + height.
void drawTampuraEmblem(cairo_t* cr, double x, double top, double height);

// A shruti box seen from the front, bellows behind it, centred on (x, y), width wide.
void drawShrutiBoxEmblem(cairo_t* cr, double x, double y, double width);
