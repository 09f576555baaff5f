// SPDX-License-Identifier: ISC
#pragma once

#include <cairo.h>

#include <string_view>

// Lettering painted into the pictures (instrument names, the About picture). The face is found
// through fontconfig by family name; hinting is off so the outlines come out the same each build.
enum class Align { Left, Centre, Right };

struct Lettering {
  const char* family;
  double size;
  bool bold;
  bool italic;
};

// Sets the path of the text with its baseline at y, aligned on x; the caller fills or strokes it.
void textPath(cairo_t* cr, std::string_view text, const Lettering& style, double x, double y,
              Align align);

// Width of the text in the given style.
double textWidth(cairo_t* cr, std::string_view text, const Lettering& style);

// Releases the font library's caches so that leak checkers see a clean exit.
void releaseLettering();
