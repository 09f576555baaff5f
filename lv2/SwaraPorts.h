// SPDX-License-Identifier: ISC
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "lv2/PortRanges.h"
#include "params/Swara.h"

// The swara port of each string and the intonation port: enumerations over the shared swara
// table. A swara port at 0 leaves the string to its semitone, cent and tenth ports; 1 ... 36 are
// the twelve swaras in mandra, then madhya, then taar, which replace those ports' values by the
// note's in the intonation the intonation port chooses (in the shruti intonation a swara is its
// just shruti). The values are identities hosts store: never renumber them.
inline constexpr int32_t kSwaraPortNotes = 3 * swara::kSwaraCount;
inline constexpr PortRange kSwaraPortRange{0.0f, static_cast<float>(kSwaraPortNotes)};
inline constexpr PortRange kIntonationPortRange{0.0f, 3.0f};

// A port's value held to its range and rounded; a non-number is 0.
inline int32_t choiceOfPort(const PortRange& range, float value) {
  return std::isnan(value) ? 0 : static_cast<int32_t>(std::lround(range.hold(value)));
}

// The note a swara port value stands for in the intonation; nothing for 0.
inline std::optional<swara::Note> noteOfSwaraPort(float value, swara::Intonation intonation) {
  const int32_t n = choiceOfPort(kSwaraPortRange, value);
  if (!(n >= 1 && n <= kSwaraPortNotes)) return std::nullopt;
  return swara::Note{swara::degreeOfSwara(intonation, (n - 1) % swara::kSwaraCount),
                     static_cast<swara::Octave>((n - 1) / swara::kSwaraCount - 1)};
}

inline swara::Intonation intonationOfPort(float value) {
  const int32_t n = choiceOfPort(kIntonationPortRange, value);
  return n >= 1 && n <= 3 ? static_cast<swara::Intonation>(n) : swara::Intonation::Equal;
}
