// SPDX-License-Identifier: ISC
#include "platform/gui/gui/CBitmap.h"

#include <cairo.h>

#include "platform/corefoundation/cf/Bundle.h"

namespace {

const cf::Bundle* resourceBundle = nullptr;

const cf::Bundle& currentBundle() { return resourceBundle ? *resourceBundle : cf::Bundle::main(); }

// The PNG resource of this name in `bundle`, "" when the bundle has none.
std::string pngResourcePath(const cf::Bundle& bundle, const std::string& stem) {
  const auto name = cf::String::fromASCII(stem.c_str());
  const auto type = cf::String::fromASCII("png");
  if (!name || !type) return {};
  const auto url = bundle.resourceURL(*name, *type);
  if (!url) return {};
  return url->fileSystemPath(true);
}

// The decoded PNG, or null.
cairo_surface_t* loadPng(const std::string& path) {
  if (path.empty()) return nullptr;
  cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) return surface;
  cairo_surface_destroy(surface);
  return nullptr;
}

}  // namespace

CBitmap::CBitmap(int32_t resourceId) : resourceId_(resourceId), bundle_(&currentBundle()) {
  surface_ = loadPng(pngResourcePath(*bundle_, "bmp" + std::to_string(resourceId)));
  if (!surface_) return;
  width_ = cairo_image_surface_get_width(surface_);
  height_ = cairo_image_surface_get_height(surface_);
}

cairo_surface_t* CBitmap::doubleDensity() {
  // Decoded on the first draw that wants it, not with the picture: it holds four times the
  // pixels, and a panel drawn at single density (every host view) never needs it.
  if (doubleLooked_ || bundle_ == nullptr) return double2x_;
  doubleLooked_ = true;
  // Only a picture of exactly twice the size is taken.
  double2x_ = loadPng(pngResourcePath(*bundle_, "bmp" + std::to_string(resourceId_) + "@2x"));
  if (double2x_ && (cairo_image_surface_get_width(double2x_) != 2 * width_ ||
                    cairo_image_surface_get_height(double2x_) != 2 * height_)) {
    cairo_surface_destroy(double2x_);
    double2x_ = nullptr;
  }
  return double2x_;
}

CBitmap::CBitmap(CCoord width, CCoord height) {
  if (width <= 0 || height <= 0) return;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return;
  }
  surface_ = surface;
  width_ = width;
  height_ = height;
}

CBitmap::~CBitmap() {
  if (surface_) cairo_surface_destroy(surface_);
  if (double2x_) cairo_surface_destroy(double2x_);
}

void CBitmap::forget() {
  if (--references_ <= 0) delete this;
}

void CBitmap::draw(CDrawContext* context, const CRect& destination, const CPoint& offset) {
  if (!surface_ || !context || destination.isEmpty()) return;
  cairo_t* cr = context->cairo();
  const CPoint& origin = context->getOffset();
  const double x = destination.left + origin.h;
  const double y = destination.top + origin.v;
  cairo_save(cr);
  cairo_matrix_t device;
  cairo_get_matrix(cr, &device);
  cairo_surface_t* doubled = device.xx >= 1.5 ? doubleDensity() : nullptr;
  if (doubled) {
    // Two picture pixels to each panel pixel, so each lands on its own screen pixel.
    cairo_pattern_t* picture = cairo_pattern_create_for_surface(doubled);
    cairo_matrix_t toPicture;
    cairo_matrix_init_scale(&toPicture, 2.0, 2.0);
    cairo_matrix_translate(&toPicture, -(x - offset.h), -(y - offset.v));
    cairo_pattern_set_matrix(picture, &toPicture);
    cairo_set_source(cr, picture);
    cairo_pattern_destroy(picture);
  } else {
    cairo_set_source_surface(cr, surface_, x - offset.h, y - offset.v);
  }
  cairo_rectangle(cr, x, y, destination.width(), destination.height());
  cairo_fill(cr);
  cairo_restore(cr);
}

void CBitmap::setResourceBundle(const cf::Bundle* bundle) { resourceBundle = bundle; }

std::string CBitmap::resourcePath(int32_t resourceId) {
  return pngResourcePath(currentBundle(), "bmp" + std::to_string(resourceId));
}
