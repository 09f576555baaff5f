// SPDX-License-Identifier: ISC
#pragma once

#include <lv2/log/log.h>
#include <lv2/urid/urid.h>

// Messages to the host's log, or to the standard error stream when the host offers none. Every
// message starts with "Drones: " so a user can tell whose it is.
class LV2Logger {
public:
  LV2Logger() = default;
  // Either may be null; without both the host's log is not used.
  LV2Logger(LV2_Log_Log* log, LV2_URID_Map* map);

  void error(const char* format, ...) const __attribute__((format(printf, 2, 3)));
  void warning(const char* format, ...) const __attribute__((format(printf, 2, 3)));

  // True when messages go to the host's log, which may be used on the render thread.
  bool hostLog() const { return log_ != nullptr; }

private:
  void write(LV2_URID type, const char* level, const char* format, va_list args) const;

  LV2_Log_Log* log_ = nullptr;
  LV2_URID errorType = 0;
  LV2_URID warningType = 0;
};
