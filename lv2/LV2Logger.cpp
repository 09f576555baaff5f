// SPDX-License-Identifier: ISC
#include "lv2/LV2Logger.h"

#include <cstdarg>
#include <cstdio>

// Formats printf-style messages and sends them to the host's log, or to stderr when the
// constructor got no log or no URID map. error and warning differ only in the URID and the level
// word they pass to write.
LV2Logger::LV2Logger(LV2_Log_Log* log, LV2_URID_Map* map) {
  if (log == nullptr || map == nullptr) return;
  log_ = log;
  errorType = map->map(map->handle, LV2_LOG__Error);
  warningType = map->map(map->handle, LV2_LOG__Warning);
}

void LV2Logger::error(const char* format, ...) const {
  va_list args;
  va_start(args, format);
  write(errorType, "error", format, args);
  va_end(args);
}

void LV2Logger::warning(const char* format, ...) const {
  va_list args;
  va_start(args, format);
  write(warningType, "warning", format, args);
  va_end(args);
}

void LV2Logger::write(LV2_URID type, const char* level, const char* format,
                      va_list args) const {
  // vsnprintf cuts longer text to 1199 characters plus the terminator.
  char message[1200];
  std::vsnprintf(message, sizeof message, format, args);
  if (log_ != nullptr) {
    log_->printf(log_->handle, type, "Drones: %s\n", message);
  } else {
    std::fprintf(stderr, "Drones: %s: %s\n", level, message);
  }
}
