// SPDX-License-Identifier: ISC
#include <cairo.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/platform/gui/GuiFixtures.h"
#include "tests/support/TempDir.h"
#include "platform/corefoundation/cf/Bundle.h"
#include "platform/gui/gui/CBitmap.h"

using gui_fixtures::pixelAt;

namespace {

// A bundle folder holding bmp42.png: 6 × 8 pixels, the upper half red, the lower half blue.
class BitmapBundle : public ::testing::Test {
protected:
  void SetUp() override {
    std::filesystem::create_directories(dir_.path / "Resources");
    cairo_surface_t* png = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 6, 8);
    cairo_t* cr = cairo_create(png);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_rectangle(cr, 0, 0, 6, 4);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_rectangle(cr, 0, 4, 6, 4);
    cairo_fill(cr);
    cairo_destroy(cr);
    ASSERT_EQ(cairo_surface_write_to_png(png, (dir_.path / "Resources/bmp42.png").c_str()),
              CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(png);
    // Not a PNG at all.
    FILE* junk = fopen((dir_.path / "Resources/bmp43.png").c_str(), "wb");
    ASSERT_NE(junk, nullptr);
    fputs("not a picture", junk);
    fclose(junk);

    const cf::Bundle* bundle = cf::Bundle::open(dir_.path.string());
    ASSERT_NE(bundle, nullptr);
    CBitmap::setResourceBundle(bundle);
  }
  void TearDown() override { CBitmap::setResourceBundle(nullptr); }

  fixtures::TempDir dir_;
};

}  // namespace

TEST_F(BitmapBundle, LoadsTheResourceOfItsId) {
  EXPECT_EQ(CBitmap::resourcePath(42), (dir_.path / "Resources/bmp42.png").string());
  CBitmap* bitmap = new CBitmap(42);
  EXPECT_TRUE(bitmap->isLoaded());
  EXPECT_EQ(bitmap->getResourceId(), 42);
  EXPECT_EQ(bitmap->getWidth(), 6);
  EXPECT_EQ(bitmap->getHeight(), 8);
  bitmap->forget();
}

TEST_F(BitmapBundle, MissingOrBrokenResourceGivesAnEmptyBitmap) {
  EXPECT_EQ(CBitmap::resourcePath(7), "");
  for (int32_t id : {7, 43}) {
    CBitmap* bitmap = new CBitmap(id);
    EXPECT_FALSE(bitmap->isLoaded()) << id;
    EXPECT_EQ(bitmap->getWidth(), 0) << id;
    EXPECT_EQ(bitmap->getHeight(), 0) << id;
    // Drawing it is harmless.
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
    cairo_t* cr = cairo_create(target);
    CDrawContext context(cr);
    bitmap->draw(&context, CRect(0, 0, 4, 4));
    EXPECT_EQ(pixelAt(target, 1, 1).a, 0);
    cairo_destroy(cr);
    cairo_surface_destroy(target);
    bitmap->forget();
  }
}

TEST_F(BitmapBundle, DrawsThePartAtTheOffset) {
  CBitmap* bitmap = new CBitmap(42);
  cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 20, 20);
  cairo_t* cr = cairo_create(target);
  CDrawContext context(cr);
  context.setOffset(CPoint(2, 3));
  // The lower image (blue) at (10, 10) of the context, i.e. (12, 13) of the target.
  bitmap->draw(&context, CRect(10, 10, 16, 14), CPoint(0, 4));
  cairo_destroy(cr);
  const auto inside = pixelAt(target, 12, 13);
  EXPECT_EQ(inside.a, 255);
  EXPECT_EQ(inside.b, 255);
  EXPECT_EQ(inside.r, 0);
  EXPECT_EQ(pixelAt(target, 17, 16).b, 255);
  EXPECT_EQ(pixelAt(target, 18, 16).a, 0);  // right of the destination
  EXPECT_EQ(pixelAt(target, 12, 17).a, 0);  // below it: the destination is four rows tall
  cairo_surface_destroy(target);
  bitmap->forget();
}

// The picture's colour at the middle of a 12 x 16 target drawn at the given scale, after the
// file `doubled` (the whole picture green, at `doubledWidth` x 16) was put in place.
struct ScaledDraw {
  float scale;
  int doubledWidth;  // 0: no doubled picture at all
  uint8_t red, green, blue;
};

TEST_F(BitmapBundle, TheDoubledPictureIsReadAtTheFirstDrawThatWantsIt) {
  const ScaledDraw cases[] = {
      {2.0f, 12, 0, 255, 0},   // drawn from the doubled picture
      {1.0f, 12, 255, 0, 0},   // a single-density context keeps the picture itself
      {2.0f, 10, 255, 0, 0},   // not exactly twice the size: not taken
      {2.0f, 0, 255, 0, 0},    // none: the picture scaled up
  };
  for (const ScaledDraw& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.scale << ", doubled width " << c.doubledWidth);
    const std::filesystem::path doubled = dir_.path / "Resources/bmp42@2x.png";
    std::filesystem::remove(doubled);
    CBitmap* bitmap = new CBitmap(42);
    // Only now does the doubled picture appear: making the bitmap read nothing of it.
    if (c.doubledWidth > 0) {
      cairo_surface_t* png = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, c.doubledWidth, 16);
      cairo_t* cr = cairo_create(png);
      cairo_set_source_rgb(cr, 0, 1, 0);
      cairo_paint(cr);
      cairo_destroy(cr);
      ASSERT_EQ(cairo_surface_write_to_png(png, doubled.c_str()), CAIRO_STATUS_SUCCESS);
      cairo_surface_destroy(png);
    }
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 12, 16);
    cairo_t* cr = cairo_create(target);
    cairo_scale(cr, c.scale, c.scale);
    CDrawContext context(cr);
    bitmap->draw(&context, CRect(0, 0, 6, 8));
    cairo_destroy(cr);
    const auto top = pixelAt(target, 2, 2);
    EXPECT_EQ(top.r, c.red);
    EXPECT_EQ(top.g, c.green);
    EXPECT_EQ(top.b, c.blue);
    cairo_surface_destroy(target);
    bitmap->forget();
  }
}

TEST(Bitmap, CountsItsHolders) {
  CBitmap* bitmap = new CBitmap(3, 2);
  EXPECT_TRUE(bitmap->isLoaded());
  EXPECT_EQ(bitmap->getResourceId(), -1);
  EXPECT_EQ(bitmap->references(), 1);
  bitmap->remember();
  EXPECT_EQ(bitmap->references(), 2);
  bitmap->forget();
  EXPECT_EQ(bitmap->references(), 1);
  bitmap->forget();  // deleted here; the sanitizer build checks that it is
}
