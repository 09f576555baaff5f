// SPDX-License-Identifier: ISC
#include "host/Progress.h"

#include <unistd.h>

#include <algorithm>
#include <string>

namespace dronehost {
namespace {

constexpr int kWidth = 40;  // characters of the bar

}  // namespace

// A null stream_ switches all drawing off. A total of at least 1 keeps update() from dividing by
// zero.
Progress::Progress(std::FILE* stream, int64_t totalFrames, bool quiet)
    : stream_(!quiet && stream && isatty(fileno(stream)) ? stream : nullptr),
      total_(std::max<int64_t>(totalFrames, 1)) {}

Progress::~Progress() {
  // A percent_ of -1 means nothing was drawn, and finish() clears stream_, so neither case gets a
  // stray newline.
  if (stream_ && percent_ >= 0) std::fputc('\n', stream_);
}

void Progress::update(int64_t framesDone) {
  if (!stream_) return;
  const auto done = std::clamp<int64_t>(framesDone, 0, total_);
  const int percent = static_cast<int>(done * 100 / total_);
  if (percent != percent_) draw(percent);
}

void Progress::finish() {
  if (!stream_) return;
  if (percent_ != 100) draw(100);
  std::fputc('\n', stream_);
  stream_ = nullptr;
}

void Progress::draw(int percent) {
  percent_ = percent;
  // Rounded down: 33% fills 13 of 40 characters, and 99% fills 39, so only 100% looks full.
  const int filled = percent * kWidth / 100;
  const std::string bar = std::string(static_cast<size_t>(filled), '#') +
                          std::string(static_cast<size_t>(kWidth - filled), '-');
  std::fprintf(stream_, "\r[%s] %3d%%", bar.c_str(), percent);
  // Without a newline the text could sit in the stream's buffer.
  std::fflush(stream_);
}

}  // namespace dronehost
