#include "ParameterRouting.h"

#include <algorithm>
#include <limits>

#include "IntegerRule.h"

namespace {

// The integer a converted value reaches its engine operation as.
int32_t asInteger(ValueConversion conversion, float value) {
  switch (conversion) {
    case ValueConversion::IntegerRule: return integerRule(value);
    case ValueConversion::Truncate: return truncateToInt32(value);
    case ValueConversion::Gap:
      // Gaps beyond the engine's signed milliseconds saturate there.
      return static_cast<int32_t>(std::min<uint32_t>(gapMilliseconds(value),
                                                     std::numeric_limits<int32_t>::max()));
    case ValueConversion::Switch: return value > 0.5f ? 1 : 0;
    case ValueConversion::Unchanged: break;
  }
  return truncateToInt32(value);
}

}  // namespace

void setRoutedParameter(const ParameterTableRow& row, float value, const ParameterTargets& to) {
  using R = TampuraEditorReflectChangeListener;
  const int32_t v = row.voice;
  const int32_t n = asInteger(row.conversion, value);
  void (R::*changed)() = nullptr;           // a change of the whole engine
  void (R::*voiceChanged)(int32_t) = nullptr;  // a change of voice v
  switch (row.route) {
    case ParameterRoute::Quality: to.option.setQuality(n); break;
    case ParameterRoute::GeneralLevel:
      to.fader.setGeneralLevel(value);
      changed = &R::generalLevelChanged;
      break;
    case ParameterRoute::GeneralSemitones:
      to.pitch.setGeneralSemitones(n);
      changed = &R::generalPitchChanged;
      break;
    case ParameterRoute::GeneralCents:
      to.pitch.setGeneralCents(n);
      changed = &R::generalPitchChanged;
      break;
    case ParameterRoute::GeneralTenths:
      to.pitch.setGeneralTenths(n);
      changed = &R::generalPitchChanged;
      break;
    case ParameterRoute::TranspositionSemitones:
      to.tuning.setTranspositionSemitones(static_cast<int16_t>(n));
      changed = &R::generalPitchChanged;
      break;
    case ParameterRoute::TranspositionCents:
      to.tuning.setTranspositionCents(static_cast<float>(n));
      changed = &R::generalPitchChanged;
      break;
    case ParameterRoute::TranspositionTenths:
      to.tuning.setTranspositionTenths(static_cast<int16_t>(n));
      changed = &R::generalPitchChanged;
      break;
    case ParameterRoute::Switch:
      to.onOff.setOn(v, n != 0);
      voiceChanged = &R::onOffChanged;
      break;
    case ParameterRoute::Level:
      to.fader.setFader(v, value);
      voiceChanged = &R::faderChanged;
      break;
    case ParameterRoute::Semitones:
      to.pitch.setSemitones(v, n);
      voiceChanged = &R::pitchChanged;
      break;
    case ParameterRoute::Cents:
      to.pitch.setCents(v, n);
      voiceChanged = &R::pitchChanged;
      break;
    case ParameterRoute::Tenths:
      to.pitch.setTenths(v, n);
      voiceChanged = &R::pitchChanged;
      break;
    case ParameterRoute::Gap:
      if (to.schedule == nullptr) return;
      to.schedule->setNoteLength(v, n);
      voiceChanged = &R::noteLengthChanged;
      break;
    case ParameterRoute::Speed:
      if (to.schedule == nullptr) return;
      to.schedule->setSpeed(n);
      changed = &R::speedChanged;
      break;
    case ParameterRoute::SpeedVariation:
      if (to.schedule == nullptr) return;
      to.schedule->setFuzz(value);
      changed = &R::fuzzChanged;
      break;
  }
  if (to.editor == nullptr) return;
  if (changed != nullptr) (to.editor->*changed)();
  if (voiceChanged != nullptr) (to.editor->*voiceChanged)(v);
}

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
    case ParameterRoute::TranspositionCents: return static_cast<float>(integerRule(t.cents));
    case ParameterRoute::TranspositionTenths: return static_cast<float>(t.tenths);
    case ParameterRoute::Switch: return from.onOff.isOn(v) ? 1.0f : 0.0f;
    case ParameterRoute::Level: return from.fader.getFader(v);
    case ParameterRoute::Semitones: return static_cast<float>(from.pitch.getSemitones(v));
    case ParameterRoute::Cents: return static_cast<float>(from.pitch.getCents(v));
    case ParameterRoute::Tenths: return static_cast<float>(from.pitch.getTenths(v));
    case ParameterRoute::Gap:
      return from.schedule ? static_cast<float>(from.schedule->getNoteLength(v)) : 0.0f;
    case ParameterRoute::Speed:
      return from.schedule ? static_cast<float>(from.schedule->getSpeed()) : 0.0f;
    case ParameterRoute::SpeedVariation: return from.schedule ? from.schedule->getFuzz() : 0.0f;
  }
  return 0.0f;
}
