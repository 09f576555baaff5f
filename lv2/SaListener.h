// SPDX-License-Identifier: ISC
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/SaFinder.h"

// An effect's Find Sa trigger: while the trigger port is on, the input (its two channels mixed)
// is kept, for at most the finder's 15 s; when the trigger goes off or the 15 s are full, what
// was heard waits for the worker, which finds its tonic. The room for 15 s is taken at
// instantiation, so the render thread never allocates.
class SaListener {
public:
  explicit SaListener(double rate);

  // Render thread, each run: the trigger port and the run's input. True once the listening has
  // ended and what was heard is to go to the worker; it stays untouched until `finished`.
  bool take(float trigger, const float* left, const float* right, uint32_t frames);
  // Worker: the tonic of what was heard.
  std::optional<sa_finder::Tonic> analyse() const;
  // Render thread: the worker's answer has come; a new trigger may listen again.
  void finished() { waiting = false; }

private:
  std::vector<float> heard;
  size_t count = 0;
  double rate;
  bool listening = false;
  bool waiting = false;
  bool triggerOn = false;  // the port, as last seen
};
