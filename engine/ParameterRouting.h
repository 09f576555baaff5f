#pragma once

#include "EngineTuning.h"
#include "FaderListener.h"
#include "NoteLengthListener.h"
#include "NotePitchListener.h"
#include "OnOffListener.h"
#include "OptionChangeListener.h"
#include "ParameterTableRow.h"
#include "TampuraEditorReflectChangeListener.h"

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
