// SPDX-License-Identifier: ISC
#include "editor/NumberTexts.h"

#include <cmath>
#include <cstdio>

std::string decimalText(int32_t value) { return std::to_string(value); }

std::string secondsText(int32_t milliseconds) {
  // Single precision, as the value has always been shown; the formatter rounds.
  const float seconds = static_cast<float>(milliseconds) * 0.001f;
  char text[32];
  std::snprintf(text, sizeof text, "%1.1lf", static_cast<double>(seconds));
  return text;
}

std::string levelText(float level) {
  if (!(level > 0.0f)) return "-oo";  // silence, and a level that is not a number
  const float decibels = 19.931568f * std::log10(level);  // 6 / log10(2)
  if (!std::isfinite(decibels)) return "oo";
  const double magnitude = std::fabs(static_cast<double>(decibels));
  const double whole = std::trunc(magnitude);
  char text[64];
  // Two fraction digits are more than three characters can show; both truncated.
  const int fraction = static_cast<int>((magnitude - whole) * 100.0);
  std::snprintf(text, sizeof text, "%s%.0f.%02d", decibels < 0.0f ? "-" : "", whole, fraction);
  return std::string(text, 3);
}
