// SPDX-License-Identifier: ISC
#include "fuzz/InProcessUnit.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Drives one in-process component and ends the process when a step that has to work does not. The
// constructor opens the unit, then state and renderChecked use it; each passes a bad status to
// fail, which never returns, so the code after a check can rely on success.
[[noreturn]] void fail(const char* what, OSStatus status) {
  std::fprintf(stderr, "in-process unit: %s (status %d)\n", what, static_cast<int>(status));
  std::abort();
}

}  // namespace

// `kind` indexes the table unchecked, so it must be 0 to 3.
InProcessUnit::InProcessUnit(int kind)
    : unit_(inprocess::kKinds[static_cast<size_t>(kind)], 48000.0, kMaxFrames) {
  if (unit_.status != noErr) fail("open and initialize", unit_.status);
}

ComponentDescription InProcessUnit::description() const {
  return {unit_.kind.type, unit_.kind.subtype, fourCharCode("Ovnr"), 0, 0};
}

cf::Value InProcessUnit::state() {
  cf::Value value;
  const OSStatus status =
      unit_.get(kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0, value);
  if (status != noErr) fail("state", status);
  return value;
}

void InProcessUnit::renderChecked(uint32_t frames) {
  AudioBufferList output;
  const OSStatus status = unit_.render(frames, output);
  if (status != noErr) fail("render", status);
  for (uint32_t c = 0; c < 2; ++c) {
    const float* samples = output.channel(c);
    // The call itself succeeded, hence noErr in the message.
    if (samples == nullptr) fail("no output buffer", noErr);
    for (uint32_t i = 0; i < frames; ++i) {
      if (!std::isfinite(samples[i])) fail("sample not finite", noErr);
    }
  }
}
