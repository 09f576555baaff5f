// SPDX-License-Identifier: ISC
#include "params/RoutedValues.h"

#include <algorithm>
#include <limits>

#include "params/IntegerRule.h"

// Carries out what a parameter row's routing data asks for: a conversion turns a float into an
// integer, a route becomes one call on the editor, and a route with a voice leads back to its row.
int32_t routedInteger(ValueConversion conversion, float value) {
  switch (conversion) {
    case ValueConversion::IntegerRule: return integerRule(value);
    case ValueConversion::Truncate: return truncateToInt32(value);
    case ValueConversion::Gap:
      // The limit is applied while the number is still unsigned: 3000000000 ms becomes 2147483647,
      // where the cast alone would give a negative gap.
      return static_cast<int32_t>(std::min<uint32_t>(gapMilliseconds(value),
                                                     std::numeric_limits<int32_t>::max()));
    case ValueConversion::Switch: return value > 0.5f ? 1 : 0;
    // Leaves the switch to be truncated below: 2.95 becomes 2, while IntegerRule makes it 3.
    case ValueConversion::Unchanged: break;
  }
  return truncateToInt32(value);
}

void reflectParameterChange(const ParameterTableRow& row,
                            TampuraEditorReflectChangeListener& editor) {
  using R = ParameterRoute;
  switch (row.route) {
    case R::Quality: break;
    case R::GeneralLevel: editor.generalLevelChanged(); break;
    // General and transposition parts share one call, which does not say which part changed.
    case R::GeneralSemitones:
    case R::GeneralCents:
    case R::GeneralTenths:
    case R::TranspositionSemitones:
    case R::TranspositionCents:
    case R::TranspositionTenths: editor.generalPitchChanged(); break;
    // The per-voice calls pass the row's voice on unchecked, so such rows must carry a real one,
    // not -1.
    case R::Switch: editor.onOffChanged(row.voice); break;
    case R::Level: editor.faderChanged(row.voice); break;
    case R::Semitones:
    case R::Cents:
    case R::Tenths: editor.pitchChanged(row.voice); break;
    case R::Gap: editor.noteLengthChanged(row.voice); break;
    case R::Speed: editor.speedChanged(); break;
    case R::SpeedVariation: editor.fuzzChanged(); break;
  }
}

const ParameterTableRow* rowOfRoute(const ParameterTable& table, ParameterRoute route,
                                    int32_t voice) {
  for (const ParameterTableRow& row : table.rows()) {
    // The pointer leads into the rows that the table merely views and is valid as long as they
    // are.
    if (row.route == route && row.voice == voice) return &row;
  }
  return nullptr;
}
