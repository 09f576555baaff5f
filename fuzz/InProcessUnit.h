// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>

#include "tests/realtime/InProcessComponent.h"

// One of the four components opened in process (InProcessComponent.h) at 48 kHz with 512 frames
// per slice, for the fuzz targets: what a host cannot do with it aborts the target with a
// message, since the target set it up as any host would.
class InProcessUnit {
public:
  static constexpr int kKinds = 4;  // the order of inprocess::kKinds
  static constexpr uint32_t kMaxFrames = 512;

  explicit InProcessUnit(int kind);

  ComponentDescription description() const;

  // The present-preset property: factory preset `number` (the status).
  OSStatus selectPreset(int32_t number) { return unit_.selectPreset(number); }

  // The class-info property, set (the status) and got.
  OSStatus restore(const cf::Value& state) { return unit_.restore(state); }
  cf::Value state();
  // The state with `files` in the five sound-file slots.
  cf::Value stateWithFiles(const std::string (&files)[5]) { return unit_.stateWithFiles(files); }

  // Renders `frames` (at most kMaxFrames) through the render call; aborts with a message when
  // the call fails or a sample is not a finite number.
  void renderChecked(uint32_t frames);

private:
  inprocess::Component unit_;
};
