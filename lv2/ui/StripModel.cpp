// SPDX-License-Identifier: ISC
#include "lv2/ui/StripModel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "lv2/FactoryPresets.h"
#include "lv2/OwnControls.h"
#include "lv2/PortRanges.h"
#include "params/LevelDecibels.h"
#include "params/RoutedValues.h"
#include "params/SaTuning.h"

// Keeps the strip's picture of the ports and works out from it what each control shows, what a
// step writes and which factory program is current. Symbols are mapped to port indices, controls
// carry their range and step sizes, and one array holds the values by index. Host reports and the
// user's steps both update that array. A note or program chosen over MIDI is kept beside it and
// takes precedence when read, until a step of Sa drops the note or a negative report clears
// either.
std::optional<uint32_t> ownPortIndex(const DronePluginKind& kind, const char* symbol) {
  const DronePortLayout layout = DronePortLayout::of(kind);
  if (std::strcmp(symbol, kSaNoteSymbol) == 0) return layout.saNote();
  if (std::strcmp(symbol, kA4Symbol) == 0) return layout.a4();
  if (std::strcmp(symbol, kTempoSyncSymbol) == 0 && layout.tampura) return layout.tempoSync();
  if (std::strcmp(symbol, kPluckVariationSymbol) == 0 && layout.tampura) {
    return layout.pluckVariation();
  }
  for (const ParameterTableRow& row : parameterTableOf(kind.family).rows()) {
    if (std::strcmp(row.key, symbol) == 0) return static_cast<uint32_t>(row.index);
  }
  return std::nullopt;
}

StripModel::StripModel(const DronePluginKind& kind,
                       const std::function<std::optional<uint32_t>(const char*)>& indexOf,
                       const float* initial, std::function<void(uint32_t, float)> writePort,
                       std::function<void()> releaseMidiSa)
    : family_(kind.family),
      layout(DronePortLayout::of(kind)),
      writePort_(std::move(writePort)),
      releaseMidiSa_(std::move(releaseMidiSa)) {
  const ParameterTable& table = parameterTableOf(kind.family);
  const ParameterTableRow* quality = rowOfRoute(table, ParameterRoute::Quality, -1);
  const auto range = [](const PortRange& r) { return std::pair(r.minimum, r.maximum); };
  const auto [saLow, saHigh] = range(kSaNotePortRange);
  const auto [a4Low, a4High] = range(kA4PortRange);
  // Each entry is index, minimum, maximum, step and fine step. Entries not filled in, such as the
  // two tampura ones for other kinds, keep an empty index, which makes has() false and step() do
  // nothing.
  ports[static_cast<size_t>(StripControl::SaNote)] = {indexOf(kSaNoteSymbol), saLow, saHigh, 1, 1};
  ports[static_cast<size_t>(StripControl::A4)] = {indexOf(kA4Symbol), a4Low, a4High, 1, 0.1f};
  ports[static_cast<size_t>(StripControl::Quality)] = {
      quality ? indexOf(quality->key) : std::nullopt, 0, 2, 1, 1};
  if (layout.tampura) {
    ports[static_cast<size_t>(StripControl::TempoSync)] = {indexOf(kTempoSyncSymbol), 0, 1, 1, 1};
    const auto [low, high] = range(kPluckVariationPortRange);
    ports[static_cast<size_t>(StripControl::Variation)] = {indexOf(kPluckVariationSymbol), low,
                                                           high, 5, 1};
  }
  // Room for every port the strip may be told of, wherever the host has it.
  size_t count = layout.portCount();
  // For example, a layout of 60 ports with a control at host index 63 gives 64 values, so step()
  // can store without a bounds check.
  for (const Port& p : ports) {
    if (p.index) count = std::max<size_t>(count, *p.index + 1);
  }
  values.assign(count, 0.0f);
  // The parameters come first in the array, in table order; the defaults below fill the plug-in's
  // own ports, and the rest stay 0.
  std::copy(initial, initial + table.parameterCount(), values.begin());
  const FactoryPreset& first = factoryPresets(family_).front();
  values[layout.saNote()] = static_cast<float>(first.saNote);
  values[layout.a4()] = sa_tuning::kStandardA4;
  // The variation port's default: the plucks' natural variation.
  if (layout.tampura) values[layout.pluckVariation()] = kPluckVariationPortRange.maximum;
}

float StripModel::value(StripControl control) const {
  // A MIDI note hides the port's value without overwriting it, so the port's note shows again once
  // the MIDI note is cleared.
  if (control == StripControl::SaNote && midiSaNote >= 0) return static_cast<float>(midiSaNote);
  const Port& p = port(control);
  return p.index ? portValue(*p.index) : 0.0f;
}

void StripModel::step(StripControl control, int32_t direction, bool fine) {
  const Port& p = port(control);
  if (!p.index) return;
  float next;
  if (control == StripControl::TempoSync) {
    next = value(control) > 0.5f ? 0.0f : 1.0f;
  } else {
    const float size = fine ? p.fineStep : p.step;
    // From the nearest step, so that a value between steps lands on one.
    next = std::round(value(control) / size + static_cast<float>(direction)) * size;
  }
  next = std::clamp(next, p.minimum, p.maximum);
  // The user's choice rules from here on, as the plug-in takes it; the plug-in is told first, as
  // the note stepped to may be the one its port holds.
  if (control == StripControl::SaNote && midiSaNote >= 0) {
    // `next` was computed from the MIDI note above, so stepping up from a sounding 62 writes 63
    // whatever the port held. Clearing the note earlier would step from the port's value instead.
    midiSaNote = -1;
    if (releaseMidiSa_) releaseMidiSa_();
  }
  values[*p.index] = next;
  writePort_(*p.index, next);
}

void StripModel::portChanged(uint32_t index, float value) {
  if (index < values.size()) values[index] = value;
}

void StripModel::soundFileChanged(int32_t slot, const std::string& name) {
  if (slot >= 0 && slot < kSoundFileSlots) files[static_cast<size_t>(slot)] = name;
}

bool StripModel::matches(const FactoryPreset& preset) const {
  const auto same = [](float a, float b) {
    // The tolerance is relative above 1 and absolute below: 0.044 around 440, 0.0001 around 0. It
    // absorbs rounding in the decibel conversion yet still notices a fine A4 step of 0.1.
    return std::fabs(a - b) <= 1.0e-4f * std::max(1.0f, std::fabs(b));
  };
  for (const ParameterTableRow& row : parameterTableOf(family_).rows()) {
    const auto i = static_cast<size_t>(row.index);
    if (!same(values[i], decibelValueOfParameter(row, preset.values[i]))) return false;
  }
  for (size_t slot = 0; slot < files.size(); ++slot) {
    // A slot counts against the program only when both names are known and differ; a slot the
    // program leaves open, or one not yet reported, is passed over.
    if (preset.files[slot] && files[slot] && *preset.files[slot] != *files[slot]) return false;
  }
  return same(values[layout.saNote()], static_cast<float>(preset.saNote)) &&
         same(values[layout.a4()], sa_tuning::kStandardA4);
}

std::optional<size_t> StripModel::currentPreset() const {
  const std::vector<FactoryPreset>& all = factoryPresets(family_);
  // A program chosen over MIDI is current without comparing values; a negative or out-of-range
  // number falls through to the comparison.
  if (midiProgram >= 0 && static_cast<size_t>(midiProgram) < all.size()) {
    return static_cast<size_t>(midiProgram);
  }
  // Of the programs that match, the one naming the most of the slots' files: a program with
  // samples over its twin without, when the slots hold its samples.
  std::optional<size_t> best;
  long bestFiles = -1;
  for (size_t n = 0; n < all.size(); ++n) {
    if (!matches(all[n])) continue;
    const long named = std::count_if(all[n].files.begin(), all[n].files.end(),
                                     [](const auto& file) { return file.has_value(); });
    // Starting from -1 lets a match naming no files win over no match, and the strict comparison
    // keeps the earlier program on a tie.
    if (named > bestFiles) {
      best = n;
      bestFiles = named;
    }
  }
  return best;
}
