// SPDX-License-Identifier: ISC
#pragma once

#include <cairo.h>

#include <cstdint>

class Canvas;

// The colours and surface finishes that every picture of the panel shares.
struct Colour {
  double r, g, b;
};

namespace palette {
inline constexpr Colour kWoodLight{0.86, 0.72, 0.52};
inline constexpr Colour kWoodDark{0.70, 0.52, 0.33};
inline constexpr Colour kIvory{0.95, 0.91, 0.82};
inline constexpr Colour kIvoryShade{0.84, 0.78, 0.66};
inline constexpr Colour kBrassLight{0.98, 0.88, 0.58};
inline constexpr Colour kBrass{0.80, 0.62, 0.28};
inline constexpr Colour kBrassDark{0.50, 0.35, 0.12};
inline constexpr Colour kEbony{0.16, 0.10, 0.08};
inline constexpr Colour kInk{51.0 / 255, 23.0 / 255, 25.0 / 255};
inline constexpr Colour kAmber{1.00, 0.68, 0.16};
inline constexpr Colour kAmberGlow{1.00, 0.92, 0.60};
}  // namespace palette

void setColour(cairo_t* cr, Colour c, double alpha = 1.0);
Colour mix(Colour a, Colour b, double t);

// Lacquered light wood over the rectangle, grain running left to right, drawn pixel by pixel
// straight into the canvas so that it stays opaque and the same on every build.
void paintWood(Canvas& canvas, int x, int y, int width, int height, uint32_t seed);

// A sunken well: a one-pixel shadow along the top and left, a highlight along the bottom and
// right, and a faint inner shade under the top edge. Its floor is laid over what is there with
// the given opacity, so a translucent floor lets the grain show through.
void insetWell(cairo_t* cr, int x, int y, int width, int height, Colour floor = palette::kIvory,
               double floorOpacity = 1.0);

// Corner radii of a rounded rectangle: the two upper corners and the two lower ones.
struct Corners {
  Corners(double radius) : top(radius), bottom(radius) {}  // NOLINT: one radius for all four
  Corners(double upper, double lower) : top(upper), bottom(lower) {}
  double top, bottom;
};

// A raised brass plate over the rectangle; pressed plates are lit from below instead.
void brassPlate(cairo_t* cr, double x, double y, double width, double height, Corners corners,
                bool pressed);

// A line cut into the surface: dark along the given pixel row or column, light just after it.
void engraveHorizontal(cairo_t* cr, int x0, int x1, int y);
void engraveVertical(cairo_t* cr, int x, int y0, int y1);

// A rounded rectangle path.
void roundedRectangle(cairo_t* cr, double x, double y, double width, double height,
                      Corners corners);
