// SPDX-License-Identifier: ISC
#pragma once

#include "params/ParameterTable.h"

// The shruti engine's 33 parameters and its sound-file slots "MV_STRING_FILE_1" ...
// "MV_STRING_FILE_5". It has no gaps, no speed and no speed variation.
const ParameterTable& shrutiParameterTable();
