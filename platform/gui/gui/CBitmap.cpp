#include "gui/CBitmap.h"

#include <cairo.h>

#include "cf/Bundle.h"

namespace {

const cf::Bundle* resourceBundle = nullptr;

}  // namespace

CBitmap::CBitmap(int32_t resourceId) : resourceId_(resourceId) {
  const std::string path = resourcePath(resourceId);
  if (path.empty()) return;
  cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return;
  }
  surface_ = surface;
  width_ = cairo_image_surface_get_width(surface);
  height_ = cairo_image_surface_get_height(surface);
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
  cairo_set_source_surface(cr, surface_, x - offset.h, y - offset.v);
  cairo_rectangle(cr, x, y, destination.width(), destination.height());
  cairo_fill(cr);
  cairo_restore(cr);
}

void CBitmap::setResourceBundle(const cf::Bundle* bundle) { resourceBundle = bundle; }

std::string CBitmap::resourcePath(int32_t resourceId) {
  const cf::Bundle& bundle = resourceBundle ? *resourceBundle : cf::Bundle::main();
  const auto name = cf::String::fromASCII(("bmp" + std::to_string(resourceId)).c_str());
  const auto type = cf::String::fromASCII("png");
  if (!name || !type) return {};
  const auto url = bundle.resourceURL(*name, *type);
  if (!url) return {};
  return url->fileSystemPath(true);
}
