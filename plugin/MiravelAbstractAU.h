// SPDX-License-Identifier: ISC
#pragma once

#include "plugin/AbstractDroneAU.h"
#include "plugin/InstanceRegistry.h"
#include "engine/Miravel.h"

class MiravelAbstractAU;
using MiravelInstanceRegistry = InstanceRegistry<MiravelAbstractAU>;

// The Miravel family's plug-in part of a component: its engine, entered in the family's instance
// registry for as long as the component lives.
class MiravelAbstractAU : public AbstractDroneAU<Miravel> {
public:
  explicit MiravelAbstractAU(ComponentInstance instance);
  ~MiravelAbstractAU() override;
};
