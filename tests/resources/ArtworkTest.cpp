// SPDX-License-Identifier: ISC
// The editor's pictures as the build writes them into the bundle's resources: the sizes the
// layout depends on, two distinct states per button, opaque panels that leave the texts
// readable, and the same bytes on every run of the generator.

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "tests/support/TempDir.h"

namespace {

// unique_ptr calls this only for a non-null pointer, so the empty Surface that load() returns on
// failure destroys nothing.
struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

std::string pictureFile(const std::string& dir, int id) {
  return dir + "/bmp" + std::to_string(id) + ".png";
}

// The picture read as 32-bit ARGB, or null when it is missing or not a PNG.
Surface load(int id, const std::string& dir = DRONES_BUNDLE_RESOURCES) {
  // Cairo reports a failed read through the status of the surface it returns, not through a null
  // pointer, so the status has to be checked before anything else is read from it. The error
  // surface is still owned by `s` and released on return.
  Surface s(cairo_image_surface_create_from_png(pictureFile(dir, id).c_str()));
  if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  // Cairo wants pending drawing flushed before the pixel memory is read directly, as pixel() does.
  cairo_surface_flush(s.get());
  // pixel() reads four bytes per pixel, so a picture in another layout, such as 8-bit alpha,
  // counts as unreadable.
  return cairo_image_surface_get_format(s.get()) == CAIRO_FORMAT_ARGB32 ||
                 cairo_image_surface_get_format(s.get()) == CAIRO_FORMAT_RGB24
             ? std::move(s)
             : nullptr;
}

int width(cairo_surface_t* s) { return cairo_image_surface_get_width(s); }
int height(cairo_surface_t* s) { return cairo_image_surface_get_height(s); }

uint32_t pixel(cairo_surface_t* s, int x, int y) {
  // The stride is in bytes and may exceed four times the width, so the row is found in bytes first
  // and `x` then counts 32-bit pixels. Nothing checks the coordinates; callers stay inside the
  // picture.
  const unsigned char* row = cairo_image_surface_get_data(s) +
                             static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(s);
  const uint32_t p = reinterpret_cast<const uint32_t*>(row)[x];
  // RGB24 leaves the top byte undefined. Setting it to 255 makes such pixels opaque and keeps
  // stray bits out of comparisons.
  return cairo_image_surface_get_format(s) == CAIRO_FORMAT_RGB24 ? (p | 0xff000000U) : p;
}

// A file that cannot be opened gives an empty string, not an error.
std::string bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Size {
  int id, width, height;
};

constexpr Size kSizes[] = {
    {10000, 337, 267}, {10200, 337, 267}, {10001, 14, 24}, {10002, 24, 30},
    {10004, 23, 136},  {10203, 23, 12},   {10005, 14, 14}, {10006, 14, 14},
    {10030, 40, 12},   {10031, 8, 12},    {10051, 12, 28}, {10107, 240, 160},
};

// The two states are stacked, one above the other, so these heights must be even: 10001 is 24 rows
// high and holds two states of 12.
constexpr int kTwoStateIds[] = {10001, 10002, 10005, 10006, 10051};

TEST(Artwork, EveryPictureExistsWithTheSizeTheLayoutNeeds) {
  for (const Size& size : kSizes) {
    SCOPED_TRACE(size.id);
    const Surface s = load(size.id);
    ASSERT_TRUE(s) << "missing or unreadable";
    EXPECT_EQ(width(s.get()), size.width);
    EXPECT_EQ(height(s.get()), size.height);
  }
}

TEST(Artwork, TwoStatePicturesShowDifferentHalves) {
  for (int id : kTwoStateIds) {
    SCOPED_TRACE(id);
    const Surface s = load(id);
    ASSERT_TRUE(s);
    // For 10001 a half is 14 by 12, or 168 pixels; the limit is 168 / 10 = 16, so at least 17 must
    // differ.
    const int half = height(s.get()) / 2;
    int differing = 0;
    for (int y = 0; y < half; ++y)
      for (int x = 0; x < width(s.get()); ++x)
        differing += pixel(s.get(), x, y) != pixel(s.get(), x, y + half);
    // More than a stray pixel: the pressed or lit state must be visible.
    EXPECT_GT(differing, width(s.get()) * half / 10);
  }
}

// Relative luminance of a pixel, as contrast ratios use it.
double luminance(uint32_t p) {
  // Undoes the sRGB curve, since the weights below apply to linear light; they add up to 1, so
  // white gives 1 and black 0.
  auto channel = [](uint32_t v) {
    const double c = v / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel((p >> 16) & 0xff) + 0.7152 * channel((p >> 8) & 0xff) +
         0.0722 * channel(p & 0xff);
}

struct Area {
  int left, top, width, height;
};

// Where the editor draws texts straight onto the panel, in ink (51, 23, 25).
constexpr Area kTextAreas[] = {
    {106, 5, 36, 12}, {146, 5, 31, 12}, {186, 5, 31, 12}, {225, 5, 31, 12}, {264, 5, 31, 12},
    {303, 5, 31, 12}, {3, 205, 80, 12}, {3, 219, 80, 12}, {3, 233, 80, 12}, {88, 174, 12, 12},
    {4, 253, 54, 12}, {65, 253, 180, 12}, {150, 253, 150, 12}, {113, 204, 24, 12},
    {308, 232, 24, 12}, {3, 190, 55, 12}, {152, 190, 22, 12},
};

TEST(Artwork, BackgroundsAreOpaqueAndLightWhereTextsGo) {
  // 0x33, 0x17, 0x19 is the ink (51, 23, 25); luminance() ignores the alpha byte.
  const double ink = luminance(0xff331719U);
  for (int id : {10000, 10200}) {
    SCOPED_TRACE(id);
    const Surface s = load(id);
    ASSERT_TRUE(s);
    int translucent = 0;
    for (int y = 0; y < height(s.get()); ++y)
      for (int x = 0; x < width(s.get()); ++x) translucent += (pixel(s.get(), x, y) >> 24) != 0xff;
    EXPECT_EQ(translucent, 0);
    for (const Area& a : kTextAreas) {
      // The contrast is taken from the mean over the area, so a few dark pixels of texture do not
      // fail it. The ink's luminance is about 0.014, so a ratio of 4.5 needs a mean of about 0.24.
      double sum = 0;
      for (int y = a.top; y < a.top + a.height; ++y)
        for (int x = a.left; x < a.left + a.width; ++x) sum += luminance(pixel(s.get(), x, y));
      const double mean = sum / (a.width * a.height);
      EXPECT_GE((mean + 0.05) / (ink + 0.05), 4.5) << "text at " << a.left << "," << a.top;
    }
  }
}

TEST(Artwork, MiravelPanelDiffersOnlyInTheGapRowAndTheName) {
  const Surface kelvaro = load(10000), miravel = load(10200);
  ASSERT_TRUE(kelvaro && miravel);
  int inGapRow = 0, elsewhere = 0;
  // These bounds are the size kSizes gives both panels and must change along with it.
  for (int y = 0; y < 267; ++y)
    for (int x = 0; x < 337; ++x) {
      const bool differs = pixel(kelvaro.get(), x, y) != pixel(miravel.get(), x, y);
      const bool gapRow = y >= 186 && y <= 203;
      const bool nameArea = x <= 100 && y >= 20 && y <= 185;
      // Differences in the name area are left out of both counts. Its last row is 185, just above
      // the gap row, so the two regions never overlap.
      if (gapRow) inGapRow += differs;
      else if (!nameArea) elsewhere += differs;
    }
  EXPECT_GT(inGapRow, 1000);  // the wells of the gap boxes, speed box and fuzz slider
  EXPECT_EQ(elsewhere, 0);
}

TEST(Artwork, GeneratorWritesTheSameBytesEveryRun) {
  const fixtures::TempDir dir;
  const std::string command =
      std::string("\"") + DRONES_ARTWORK_GENERATOR + "\" \"" + dir.path.string() + "\"";
  // Without a successful run there is nothing to compare, so the test stops here.
  ASSERT_EQ(std::system(command.c_str()), 0);
  for (const Size& size : kSizes) {
    SCOPED_TRACE(size.id);
    const std::string fresh = bytesOf(pictureFile(dir.path.string(), size.id));
    // Two missing files would compare equal as empty strings, so emptiness is checked separately.
    EXPECT_FALSE(fresh.empty());
    // Comparing inside EXPECT_TRUE keeps a failure from printing the binary contents of both
    // files.
    EXPECT_TRUE(fresh == bytesOf(pictureFile(DRONES_BUNDLE_RESOURCES, size.id)));
  }
}

}  // namespace
