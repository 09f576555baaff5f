// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>

#include "plugin/BundleResourceLocator.h"
#include "PluginVersion.h"
#include "engine/RenderPath.h"
#include "platform/audiounit/au/AudioUnitTypes.h"
#include "platform/audiounit/au/ComponentInstance.h"

// What the abstract plug-in part of both engine families holds: the engine by value, the
// component instance that keys the family's instance registry, the sample rate and maximum
// frames last given to the engine, and the render path with its drone buffers. Engine is
// Kelvaro or Miravel.
template <class Engine>
class AbstractDroneAU {
public:
  // The bundle's version, also the engine's version text.
  static constexpr int32_t kVersion = kPluginVersion;

  virtual ~AbstractDroneAU() = default;
  AbstractDroneAU(const AbstractDroneAU&) = delete;
  AbstractDroneAU& operator=(const AbstractDroneAU&) = delete;

  // Publishes a value in the host's parameter store: the instruments also set the engine, the
  // effects only store it. Control thread (presets, the view).
  virtual void SetParameter(AudioUnitParameterID inID, AudioUnitParameterValue inValue) = 0;

  Engine engine{kVersion};
  ComponentInstance componentInstance;
  double sampleRate = 0.0;
  uint32_t maximumFrames = 0;
  RenderPath renderPath;

protected:
  explicit AbstractDroneAU(ComponentInstance instance) : componentInstance(instance) {
    engine.setResourceLocator(&bundleResourceLocator());
  }
};
