// SPDX-License-Identifier: ISC
#include "engine/ParameterRouting.h"

#include "params/IntegerRule.h"
#include "params/RoutedValues.h"

// The switch has no default, so a compiler's switch warning can point out a route added to the
// enum but not handled here.
void setRoutedParameter(const ParameterTableRow& row, float value, const ParameterTargets& to) {
  const int32_t v = row.voice;
  // Converted once for every row, though the two level routes and the speed variation pass on the
  // unconverted float and leave n unused.
  const int32_t n = routedInteger(row.conversion, value);
  switch (row.route) {
    case ParameterRoute::Quality: to.option.setQuality(n); break;
    case ParameterRoute::GeneralLevel: to.fader.setGeneralLevel(value); break;
    case ParameterRoute::GeneralSemitones: to.pitch.setGeneralSemitones(n); break;
    case ParameterRoute::GeneralCents: to.pitch.setGeneralCents(n); break;
    case ParameterRoute::GeneralTenths: to.pitch.setGeneralTenths(n); break;
    case ParameterRoute::TranspositionSemitones:
      to.tuning.setTranspositionSemitones(static_cast<int16_t>(n));
      break;
    case ParameterRoute::TranspositionCents:
      // The tuning keeps its cents as a float, but only whole numbers arrive through this route.
      to.tuning.setTranspositionCents(static_cast<float>(n));
      break;
    case ParameterRoute::TranspositionTenths:
      to.tuning.setTranspositionTenths(static_cast<int16_t>(n));
      break;
    // Any non-zero integer switches the voice on, so the row's conversion decides where between 0
    // and 1 the switch flips.
    case ParameterRoute::Switch: to.onOff.setOn(v, n != 0); break;
    case ParameterRoute::Level: to.fader.setFader(v, value); break;
    case ParameterRoute::Semitones: to.pitch.setSemitones(v, n); break;
    case ParameterRoute::Cents: to.pitch.setCents(v, n); break;
    case ParameterRoute::Tenths: to.pitch.setTenths(v, n); break;
    case ParameterRoute::Gap:
      // Returning, rather than breaking, skips the editor call below: without a schedule nothing
      // was changed, so there is nothing to reflect. The two speed routes do the same.
      if (to.schedule == nullptr) return;
      to.schedule->setNoteLength(v, n);
      break;
    case ParameterRoute::Speed:
      if (to.schedule == nullptr) return;
      to.schedule->setSpeed(n);
      break;
    case ParameterRoute::SpeedVariation:
      if (to.schedule == nullptr) return;
      to.schedule->setFuzz(value);
      break;
  }
  // Comes after the setter, so an editor that reads the engine back in response finds the new
  // value.
  if (to.editor != nullptr) reflectParameterChange(row, *to.editor);
}

// Values come back in the engine's own units; the row's conversion is not undone. A switch set
// with n = 1 reads back as 1.0.
float getRoutedParameter(const ParameterTableRow& row, const ParameterTargets& from) {
  const int32_t v = row.voice;
  const Tuning& t = from.tuning.transposition;
  switch (row.route) {
    case ParameterRoute::Quality: return static_cast<float>(from.option.getQuality());
    case ParameterRoute::GeneralLevel: return from.fader.getGeneralLevel();
    case ParameterRoute::GeneralSemitones:
      return static_cast<float>(from.pitch.getGeneralSemitones());
    case ParameterRoute::GeneralCents: return static_cast<float>(from.pitch.getGeneralCents());
    case ParameterRoute::GeneralTenths: return static_cast<float>(from.pitch.getGeneralTenths());
    case ParameterRoute::TranspositionSemitones: return static_cast<float>(t.semitones);
    // The cents are held as a float that may carry a fraction, so they pass through the integer
    // rule to read as a whole number like the other integer routes.
    case ParameterRoute::TranspositionCents: return static_cast<float>(integerRule(t.cents));
    case ParameterRoute::TranspositionTenths: return static_cast<float>(t.tenths);
    case ParameterRoute::Switch: return from.onOff.isOn(v) ? 1.0f : 0.0f;
    case ParameterRoute::Level: return from.fader.getFader(v);
    case ParameterRoute::Semitones: return static_cast<float>(from.pitch.getSemitones(v));
    case ParameterRoute::Cents: return static_cast<float>(from.pitch.getCents(v));
    case ParameterRoute::Tenths: return static_cast<float>(from.pitch.getTenths(v));
    case ParameterRoute::Gap:
      // An engine without a schedule reads 0 here and for both speed routes, matching the setter,
      // which ignores them.
      return from.schedule ? static_cast<float>(from.schedule->getNoteLength(v)) : 0.0f;
    case ParameterRoute::Speed:
      return from.schedule ? static_cast<float>(from.schedule->getSpeed()) : 0.0f;
    case ParameterRoute::SpeedVariation: return from.schedule ? from.schedule->getFuzz() : 0.0f;
  }
  // Reached only by a route value that matches no case, since each case returns by itself.
  return 0.0f;
}
