// SPDX-License-Identifier: ISC
#pragma once

#include "params/VstProgramManager.h"

// Adds the tampura engine's 14 factory programs, numbers 0 to 13, from "Pancham" to
// "Malkauns (no samples)". Called by the tampura engine's constructor.
void addTampuraFactoryPrograms(VstProgramManager& manager);
