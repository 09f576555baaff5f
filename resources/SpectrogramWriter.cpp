// SPDX-License-Identifier: ISC
#include "resources/SpectrogramWriter.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>

#include "resources/FFT.h"

namespace {

// Draws a spectrogram as a PNG. columns() runs one FFT per pixel column and reduces it to one
// power per pixel row; writeSpectrogramPng() finds the loudest of these, maps each to a colour
// relative to it and stores the pixels straight into the Cairo surface. Text, ticks and markers
// are then drawn by Cairo on top. Direct pixel access has to sit between the surface's flush and
// mark-dirty calls.
constexpr size_t kWindow = 4096;
constexpr double kRangeDb = 72.0;
// Margins around the plot in pixels, which hold the title and the axis labels.
constexpr int kLeft = 64, kRight = 20, kTop = 34, kBottom = 44;

struct Rgb {
  double r, g, b;
};

// Dark to bright through violet, red and yellow, so level reads as brightness.
Rgb colourOf(double x) {
  static constexpr Rgb stops[] = {{0.00, 0.00, 0.02}, {0.22, 0.05, 0.45}, {0.60, 0.10, 0.45},
                                  {0.92, 0.35, 0.12}, {0.99, 0.75, 0.20}, {1.00, 1.00, 0.85}};
  constexpr int last = static_cast<int>(std::size(stops)) - 1;
  x = std::clamp(x, 0.0, 1.0) * last;
  // Keeps x = 1 in the last segment with f = 1, rather than reading past the final stop. For x =
  // 0.5 the scaled value is 2.5: halfway between stops 2 and 3.
  const int i = std::min(static_cast<int>(x), last - 1);
  const double f = x - i;
  return {stops[i].r + f * (stops[i + 1].r - stops[i].r),
          stops[i].g + f * (stops[i + 1].g - stops[i].g),
          stops[i].b + f * (stops[i + 1].b - stops[i].b)};
}

// Power per pixel row for each column: the loudest bin within the row.
std::vector<std::vector<double>> columns(const std::vector<double>& signal, double rate,
                                         const SpectrogramView& view, double seconds) {
  FFT fft(kWindow);
  std::vector<double> window(kWindow);
  for (size_t i = 0; i < kWindow; ++i) {
    window[i] = 0.5 * (1.0 - std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / kWindow));
  }
  const double binHz = rate / kWindow;
  std::vector<std::vector<double>> out(static_cast<size_t>(view.width),
                                       std::vector<double>(static_cast<size_t>(view.height)));
  FFT::Spectrum s(kWindow);
  for (int c = 0; c < view.width; ++c) {
    // The window is centred on the middle of the pixel's time span. For 12 s over 1200 pixels at
    // 44100 Hz, column 0 is centred at sample 220.5 and starts at -1827; positions outside the
    // signal count as zero.
    const double centre = (c + 0.5) / view.width * seconds * rate;
    const long first = std::lround(centre) - static_cast<long>(kWindow / 2);
    // The transform overwrites s, so each column refills it completely.
    for (size_t i = 0; i < kWindow; ++i) {
      const long n = first + static_cast<long>(i);
      s[i] = n >= 0 && n < static_cast<long>(signal.size())
                 ? window[i] * signal[static_cast<size_t>(n)]
                 : 0.0;
    }
    fft.forward(s);
    for (int row = 0; row < view.height; ++row) {
      const double lo = view.maxHz * row / view.height, hi = view.maxHz * (row + 1) / view.height;
      auto k = static_cast<size_t>(lo / binHz);
      // kEnd is inclusive, so a row narrower than a bin still reads one and no empty stripes
      // appear. At 44100 Hz a bin is 10.8 Hz: with 12 Hz rows, row 0 reads bins 0 and 1, and row 1
      // starts at bin 1 again.
      const auto kEnd = std::max(k, static_cast<size_t>(hi / binHz));
      double p = 0.0;
      // Rows above the Nyquist frequency find no bin to read and keep power 0, the darkest colour.
      for (; k <= kEnd && k < kWindow / 2; ++k) p = std::max(p, std::norm(s[k]));
      out[static_cast<size_t>(c)][static_cast<size_t>(row)] = p;
    }
  }
  return out;
}

void label(cairo_t* cr, double x, double y, const char* text, double alignX) {
  cairo_text_extents_t e;
  cairo_text_extents(cr, text, &e);
  cairo_move_to(cr, x - alignX * e.width - e.x_bearing, y);
  cairo_show_text(cr, text);
}

}  // namespace

bool writeSpectrogramPng(const std::string& path, const std::vector<double>& signal, double rate,
                         const SpectrogramView& view) {
  if (view.width <= 0 || view.height <= 0 || signal.empty()) return false;
  const double seconds =
      view.seconds > 0.0 ? view.seconds : static_cast<double>(signal.size()) / rate;
  const auto power = columns(signal, rate, view, seconds);
  // A tiny floor instead of 0, so that a silent signal does not divide by zero below.
  double loudest = 1e-300;
  for (const auto& col : power)
    loudest = std::max(loudest, *std::max_element(col.begin(), col.end()));

  const int w = kLeft + view.width + kRight, h = kTop + view.height + kBottom;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 0.12, 0.12, 0.13);
  cairo_paint(cr);
  // Cairo must finish pending drawing before its pixels are touched directly.
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int c = 0; c < view.width; ++c) {
    for (int row = 0; row < view.height; ++row) {
      // The values are powers, hence 10 and not 20. The added 1e-30 turns zero power into -300 dB
      // instead of minus infinity. The loudest point maps to 1, -36 dB to 0.5, and -72 dB or less
      // to 0.
      const double db =
          10.0 *
          std::log10(power[static_cast<size_t>(c)][static_cast<size_t>(row)] / loudest + 1e-30);
      const Rgb rgb = colourOf(1.0 + db / kRangeDb);
      // Image rows run downwards, so row 0, the lowest frequency, goes to the bottom.
      const int y = kTop + view.height - 1 - row;
      // The stride is in bytes and may include padding, so the row offset is added before the cast
      // to 32-bit pixels.
      auto* pixel = reinterpret_cast<uint32_t*>(data + y * stride) + kLeft + c;
      *pixel = (static_cast<uint32_t>(rgb.r * 255.0 + 0.5) << 16) |
               (static_cast<uint32_t>(rgb.g * 255.0 + 0.5) << 8) |
               static_cast<uint32_t>(rgb.b * 255.0 + 0.5);
    }
  }
  // Tells Cairo that the pixels changed behind its back, before it draws on them again.
  cairo_surface_mark_dirty(surface);

  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 13.0);
  cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
  label(cr, kLeft, 22, view.title.c_str(), 0.0);
  char text[32];
  const double hzStep = view.maxHz > 4000.0 ? 1000.0 : 500.0;
  // The small margin keeps the last tick when rounding puts f just above maxHz.
  for (double f = 0.0; f <= view.maxHz + 1e-9; f += hzStep) {
    const double y = kTop + view.height - f / view.maxHz * view.height;
    std::snprintf(text, sizeof text, "%g kHz", f / 1000.0);
    label(cr, kLeft - 6, y + 4, text, 1.0);
    // Only added to the path; the ticks of both axes are filled together after the loops, while
    // the text colour is still set.
    cairo_rectangle(cr, kLeft - 4, y - 0.5, 4, 1);
  }
  const double tStep = seconds > 12.0 ? 2.0 : seconds > 4.0 ? 1.0 : 0.5;
  for (double t = 0.0; t <= seconds + 1e-9; t += tStep) {
    const double x = kLeft + t / seconds * view.width;
    std::snprintf(text, sizeof text, "%g s", t);
    label(cr, x, kTop + view.height + 20, text, 0.5);
    cairo_rectangle(cr, x - 0.5, kTop + view.height, 1, 5);
  }
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0.3, 0.9, 1.0);
  cairo_set_line_width(cr, 1.0);
  const double dashes[] = {4.0, 4.0};
  cairo_set_dash(cr, dashes, 2, 0.0);
  for (double m : view.markers) {
    // The half pixel centres the one-pixel line on a pixel column; on a whole coordinate it would
    // smear over two.
    const double x = std::round(kLeft + m / seconds * view.width) + 0.5;
    cairo_move_to(cr, x, kTop);
    cairo_line_to(cr, x, kTop + view.height);
  }
  cairo_stroke(cr);
  cairo_destroy(cr);
  const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return ok;
}

void releaseSpectrogramResources() {
  // Cairo goes first, because its cached fonts can hold fontconfig objects. No Cairo object may
  // still be in use at this point.
  cairo_debug_reset_static_data();
  FcFini();
}
