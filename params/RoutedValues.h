// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>

#include "params/ParameterTable.h"
#include "params/ParameterTableRow.h"
#include "listeners/TampuraEditorReflectChangeListener.h"

// What every front end asks of a parameter row besides its description: the integer its value
// reaches the engine operation as, and which editor reflect operation tells of a change of it.

// The integer a float value becomes under the row's conversion (IntegerRule.h); a gap beyond
// the engine's signed milliseconds saturates there.
int32_t routedInteger(ValueConversion conversion, float value);

// Tells the editor of a change of the row's parameter: the voice's or the engine's reflect
// operation of its route; a quality change is told to no one.
void reflectParameterChange(const ParameterTableRow& row,
                            TampuraEditorReflectChangeListener& editor);

// The row with this route (and voice, -1 for the engine-wide routes); null when the table has
// none.
const ParameterTableRow* rowOfRoute(const ParameterTable& table, ParameterRoute route,
                                    int32_t voice = -1);
