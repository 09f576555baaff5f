// SPDX-License-Identifier: ISC
#include "plugin/MiravelAbstractAU.h"

// Appends this plug-in to its family's registry when constructed and removes its instance's entry
// when destroyed.
MiravelAbstractAU::MiravelAbstractAU(ComponentInstance instance) : AbstractDroneAU(instance) {
  MiravelInstanceRegistry::append(instance, this);
}

MiravelAbstractAU::~MiravelAbstractAU() { MiravelInstanceRegistry::remove(componentInstance); }
