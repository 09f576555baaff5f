// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>
#include <cstdio>

namespace dronehost {

// A progress bar of a render, drawn on `stream` only when that stream is a terminal and the
// user did not ask for quiet; otherwise every call does nothing, so logs and pipes stay clean.
class Progress {
public:
  Progress(std::FILE* stream, int64_t totalFrames, bool quiet);
  ~Progress();  // ends the bar's line if finish() was not called
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  bool shown() const { return stream_ != nullptr; }
  // Redraws the bar when its percentage has changed.
  void update(int64_t framesDone);
  // Draws the full bar and ends its line.
  void finish();

private:
  void draw(int percent);

  std::FILE* stream_;
  int64_t total_;
  int percent_ = -1;
};

}  // namespace dronehost
