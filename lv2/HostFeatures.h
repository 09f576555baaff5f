// SPDX-License-Identifier: ISC
#pragma once

#include <lv2/core/lv2.h>
#include <lv2/log/log.h>
#include <lv2/urid/urid.h>
#include <lv2/worker/worker.h>

#include <cstdint>
#include <optional>

#include "lv2/LV2Logger.h"

// What the plug-in takes from the host's features at instantiation: the URID map (the plug-ins'
// own when the host has none), the log, the worker and the block lengths of the options.
struct HostFeatures {
  // The engine's block when the host names none: the maximum frames per slice hosts commonly use.
  static constexpr uint32_t kDefaultBlock = 512;
  static constexpr uint32_t kMinBlock = 16;
  static constexpr uint32_t kMaxBlock = 1024;

  LV2_URID_Map* map = nullptr;
  LV2_URID_Unmap* unmap = nullptr;
  LV2_Worker_Schedule* schedule = nullptr;  // null: the host has no worker
  LV2Logger log;
  uint32_t nominalBlockLength = 0;  // 0 when the host did not say
  uint32_t maxBlockLength = 0;

  // Nothing, after a message to the log, when a required feature is missing (none is: a host
  // without a URID map gets the plug-ins' own).
  static std::optional<HostFeatures> from(const LV2_Feature* const* features);

  // The frames the engine renders at a time, whatever the host's block lengths: the nominal
  // length, else the maximum, within kMinBlock .. kMaxBlock.
  uint32_t engineBlock() const;
};

// The data of the feature with this URI, or null (also for a null list).
const void* findFeature(const LV2_Feature* const* features, const char* uri);
