// SPDX-License-Identifier: ISC
#pragma once

#include "params/VstProgramManager.h"

// Adds the shruti engine's 8 factory programs, numbers 0 to 7, from "Pancham Accordeon E" to
// "Madhyam (no samples)". Called by the shruti engine's constructor.
void addShrutiFactoryPrograms(VstProgramManager& manager);
