// SPDX-License-Identifier: ISC
#pragma once

#include "engine/EngineTuning.h"
#include "listeners/FaderListener.h"
#include "listeners/NoteLengthListener.h"
#include "listeners/NotePitchListener.h"
#include "listeners/OnOffListener.h"
#include "listeners/OptionChangeListener.h"
#include "params/ParameterTableRow.h"
#include "listeners/TampuraEditorReflectChangeListener.h"

// The engine operations a parameter row is routed to. `schedule` is null for an engine without
// gaps, speed and speed variation; `editor` is null while no editor is open.
struct ParameterTargets {
  OnOffListener& onOff;
  FaderListener& fader;
  NotePitchListener& pitch;
  OptionChangeListener& option;
  NoteLengthListener* schedule;
  EngineTuning& tuning;
  TampuraEditorReflectChangeListener* editor;
};

// Control thread: converts the value as the row says, sets it through the row's engine operation
// and then tells the editor of the change (the quality excepted).
void setRoutedParameter(const ParameterTableRow& row, float value, const ParameterTargets& to);

// The current engine value of the row, as a float.
float getRoutedParameter(const ParameterTableRow& row, const ParameterTargets& from);
