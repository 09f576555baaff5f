// SPDX-License-Identifier: ISC
#include "plugin/KelvaroAbstractAU.h"

// Makes the plug-in findable by its component instance from construction until destruction,
// through the family's registry.
KelvaroAbstractAU::KelvaroAbstractAU(ComponentInstance instance) : AbstractDroneAU(instance) {
  KelvaroInstanceRegistry::append(instance, this);
}

KelvaroAbstractAU::~KelvaroAbstractAU() { KelvaroInstanceRegistry::remove(componentInstance); }
