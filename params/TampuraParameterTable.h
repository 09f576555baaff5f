// SPDX-License-Identifier: ISC
#pragma once

#include "params/ParameterTable.h"

// The tampura engine's 40 parameters and its sound-file slots "STRING_FILE_1" ... "STRING_FILE_5".
const ParameterTable& tampuraParameterTable();
