#pragma once

#include <cstdint>

#include "au/AudioUnitStatus.h"
#include "au/AudioUnitTypes.h"
#include "au/ComponentInstance.h"
#include "cf/Value.h"

// One of the four components opened through its entry point inside the fuzz target and driven
// through the host calls only, as a host drives it: 48 kHz stereo, 512 frames per slice, an
// effect fed a quiet ramp on two input channels; initialized when made, closed when destroyed.
class InProcessUnit {
public:
  static constexpr int kKinds = 4;  // Kelvaro, Kelvaro Effect, Miravel, Miravel Effect
  static constexpr uint32_t kMaxFrames = 512;

  explicit InProcessUnit(int kind);
  ~InProcessUnit();
  InProcessUnit(const InProcessUnit&) = delete;
  InProcessUnit& operator=(const InProcessUnit&) = delete;

  const ComponentDescription& description() const { return description_; }

  // The present-preset property: factory preset `number` (the status).
  OSStatus selectPreset(int32_t number);

  // The class-info property, set (the status) and got.
  OSStatus restore(const cf::Value& state);
  cf::Value state();

  // Renders `frames` (at most kMaxFrames) through the render call; aborts with a message when
  // the call fails or a sample is not a finite number.
  void renderChecked(uint32_t frames);

private:
  ComponentDescription description_;
  ComponentInstance unit_ = nullptr;
  double sampleTime_ = 0.0;
};
