// SPDX-License-Identifier: ISC
#pragma once

#include "plugin/AbstractDroneAU.h"
#include "plugin/InstanceRegistry.h"
#include "engine/Kelvaro.h"

class KelvaroAbstractAU;
using KelvaroInstanceRegistry = InstanceRegistry<KelvaroAbstractAU>;

// The Kelvaro family's plug-in part of a component: its engine, entered in the family's instance
// registry for as long as the component lives.
class KelvaroAbstractAU : public AbstractDroneAU<Kelvaro> {
public:
  explicit KelvaroAbstractAU(ComponentInstance instance);
  ~KelvaroAbstractAU() override;
};
