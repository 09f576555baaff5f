// SPDX-License-Identifier: ISC
#include "lv2/SaListener.h"

#include <algorithm>
#include <span>

// Records the mono mix of the input into a buffer sized once, from the trigger's rising edge until
// release or a full buffer. take then returns true once, and waiting keeps heard and count
// unchanged for analyse until finished is called.
SaListener::SaListener(double sampleRate)
    : heard(static_cast<size_t>(sa_finder::kListenSeconds * std::max(sampleRate, 0.0))),
      rate(sampleRate) {}

bool SaListener::take(float trigger, const float* left, const float* right, uint32_t frames) {
  const bool on = trigger > 0.5f;
  const bool pressed = on && !triggerOn;
  triggerOn = on;
  // A press while waiting is dropped; the port must go off and on again.
  if (pressed && !waiting) {
    listening = true;
    count = 0;
  }
  if (!listening) return false;
  if (left != nullptr && right != nullptr) {
    const size_t n = std::min<size_t>(frames, heard.size() - count);
    for (size_t i = 0; i < n; ++i) heard[count + i] = 0.5f * (left[i] + right[i]);
    count += n;
  }
  if (on && count < heard.size()) return false;
  listening = false;
  waiting = true;
  return true;
}

std::optional<sa_finder::Tonic> SaListener::analyse() const {
  return sa_finder::findSa(std::span<const float>(heard.data(), count), rate);
}
