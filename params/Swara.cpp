// SPDX-License-Identifier: ISC
#include "params/Swara.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace swara {

namespace {

// Names pitches as swaras and converts them to string tunings and back. parseNote turns text into
// a degree and an octave, noteCents gives their distance from Sa madhya, and noteTuning splits
// that into the engines' parts. The other way, partsCents adds the parts up, and describeCents has
// nearestNote find the closest note before it prints name and offset. A degree is a swara index,
// except in the shruti intonation, where it is an index into kShrutis, so a Note must stay with
// the intonation it was made for.
constexpr std::array<const char*, kSwaraCount> kSwaraNames = {
    "Sa", "komal Re", "Re", "komal Ga", "Ga", "Ma", "tivra Ma", "Pa", "komal Dha", "Dha",
    "komal Ni", "Ni"};

// The just (5-limit) and Pythagorean ratios of the twelve swaras.
constexpr std::array<Ratio, kSwaraCount> kJust = {{{1, 1}, {16, 15}, {9, 8}, {6, 5}, {5, 4},
                                                   {4, 3}, {45, 32}, {3, 2}, {8, 5}, {5, 3},
                                                   {9, 5}, {15, 8}}};
constexpr std::array<Ratio, kSwaraCount> kPythagorean = {
    {{1, 1}, {256, 243}, {9, 8}, {32, 27}, {81, 64}, {4, 3}, {729, 512}, {3, 2}, {128, 81},
     {27, 16}, {16, 9}, {243, 128}}};

// The 22 shrutis with the names and ratios of the table in the English Wikipedia article
// "Shruti (music)" (Sa as Kshobhini at 1/1, two forms of every swara but Sa and Pa). The shruti
// of each swara's just ratio is the one a plain swara name chooses.
constexpr std::array<Shruti, kShrutiCount> kShrutis = {{
    {"Kshobhini", {1, 1}, 0},     {"Tivra", {256, 243}, 1},    {"Kumudvati", {16, 15}, 1},
    {"Manda", {10, 9}, 2},        {"Chandovati", {9, 8}, 2},   {"Dayavati", {32, 27}, 3},
    {"Ranjani", {6, 5}, 3},       {"Raktika", {5, 4}, 4},      {"Raudri", {81, 64}, 4},
    {"Krodha", {4, 3}, 5},        {"Vajrika", {27, 20}, 5},    {"Prasarini", {45, 32}, 6},
    {"Priti", {729, 512}, 6},     {"Marjani", {3, 2}, 7},      {"Kshiti", {128, 81}, 8},
    {"Rakta", {8, 5}, 8},         {"Sandipani", {5, 3}, 9},    {"Alapini", {27, 16}, 9},
    {"Madanti", {16, 9}, 10},     {"Rohini", {9, 5}, 10},      {"Ramya", {15, 8}, 11},
    {"Ugra", {243, 128}, 11},
}};

// Lowest octave first; nearestNote relies on this order when two notes are equally near.
constexpr std::array<Octave, 3> kOctaves = {Octave::Mandra, Octave::Madhya, Octave::Taar};
// In the order of the Intonation values, since intonationName indexes by the value and
// intonationFromName casts the index back. The names must be lower case, as they are compared with
// normalized text.
constexpr std::array<const char*, 4> kIntonationNames = {"equal", "just", "pythagorean", "shruti"};

double ratioOf(const Ratio& r) { return static_cast<double>(r.numerator) / r.denominator; }

bool sameRatio(const Ratio& a, const Ratio& b) {
  // Cross-multiplying compares the fractions exactly, without rounding, and 64 bits hold any
  // product of two 32-bit values.
  return static_cast<int64_t>(a.numerator) * b.denominator ==
         static_cast<int64_t>(b.numerator) * a.denominator;
}

// The shruti a plain swara name chooses: the one at the swara's just ratio.
int32_t shrutiOfSwara(int32_t swara) {
  for (int32_t i = 0; i < kShrutiCount; ++i) {
    // The swara is compared first, so kJust is never indexed with a swara outside 0 to 11. For
    // komal Re (1), Tivra at 256/243 fails and Kumudvati at 16/15 matches, giving 2.
    if (kShrutis[static_cast<size_t>(i)].swara == swara &&
        sameRatio(kShrutis[static_cast<size_t>(i)].ratio, kJust[static_cast<size_t>(swara)]))
      return i;
  }
  // Reached only for a swara outside 0 to 11, because each of the twelve just ratios occurs in
  // kShrutis.
  return 0;
}

// Lower case, parentheses as spaces, runs of spaces as one, none at either end.
std::string normalized(std::string_view text) {
  std::string out;
  bool space = false;
  for (char c : text) {
    if (c == '(' || c == ')' || c == ' ' || c == '\t') {
      // The space is only remembered here and written before the next visible character, so none
      // is left at the end: "Ni (Ramya)" becomes "ni ramya".
      space = !out.empty();
      continue;
    }
    if (space) out += ' ';
    space = false;
    out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return out;
}

std::optional<int32_t> swaraFromName(const std::string& name) {
  for (int32_t s = 0; s < kSwaraCount; ++s)
    if (normalized(kSwaraNames[static_cast<size_t>(s)]) == name) return s;
  return std::nullopt;
}

// A degree of the intonation's scale from its name (normalized).
std::optional<int32_t> degreeFromName(const std::string& name, Intonation intonation) {
  // Full swara names go first, so in the shruti intonation "tivra ma" is Prasarini, the shruti at
  // 45/32, while "tivra" alone falls through to the shruti of that name.
  if (const std::optional<int32_t> s = swaraFromName(name)) return degreeOfSwara(intonation, *s);
  if (intonation != Intonation::Shruti) return std::nullopt;
  for (int32_t i = 0; i < kShrutiCount; ++i) {
    const Shruti& shruti = kShrutis[static_cast<size_t>(i)];
    const std::string own = normalized(shruti.name);
    const std::string withSwara = normalized(kSwaraNames[static_cast<size_t>(shruti.swara)]);
    // Accepts "ugra" as well as "ni ugra"; a shruti's name behind the wrong swara matches nothing.
    if (name == own || name == withSwara + " " + own) return i;
  }
  return std::nullopt;
}

}  // namespace

std::span<const Shruti, kShrutiCount> shrutis() { return kShrutis; }

const char* swaraName(int32_t swara) {
  return swara >= 0 && swara < kSwaraCount ? kSwaraNames[static_cast<size_t>(swara)] : "";
}

const char* octaveName(Octave octave) {
  switch (octave) {
    case Octave::Mandra: return "mandra";
    case Octave::Madhya: return "madhya";
    case Octave::Taar: return "taar";
  }
  return "";
}

const char* intonationName(Intonation intonation) {
  return kIntonationNames[static_cast<size_t>(intonation)];
}

std::optional<Intonation> intonationFromName(std::string_view name) {
  const std::string wanted = normalized(name);
  for (size_t i = 0; i < kIntonationNames.size(); ++i)
    if (wanted == kIntonationNames[i]) return static_cast<Intonation>(i);
  return std::nullopt;
}

int32_t degreeCount(Intonation intonation) {
  return intonation == Intonation::Shruti ? kShrutiCount : kSwaraCount;
}

int32_t degreeOfSwara(Intonation intonation, int32_t swara) {
  return intonation == Intonation::Shruti ? shrutiOfSwara(swara) : swara;
}

double degreeRatio(Intonation intonation, int32_t degree) {
  // A degree outside the scale counts as Sa, so noteCents still takes the logarithm of a positive
  // number.
  if (degree < 0 || degree >= degreeCount(intonation)) return 1.0;
  const auto d = static_cast<size_t>(degree);
  switch (intonation) {
    case Intonation::Equal: return std::pow(2.0, degree / 12.0);
    case Intonation::Just: return ratioOf(kJust[d]);
    case Intonation::Pythagorean: return ratioOf(kPythagorean[d]);
    case Intonation::Shruti: return ratioOf(kShrutis[d].ratio);
  }
  return 1.0;
}

double noteCents(Intonation intonation, const Note& note) {
  // The octave's value, -1, 0 or 1, counts octaves directly: just Pa mandra is 701.955 - 1200 =
  // -498.045 cents.
  return 1200.0 * std::log2(degreeRatio(intonation, note.degree)) +
         1200.0 * static_cast<int32_t>(note.octave);
}

std::string noteName(Intonation intonation, const Note& note) {
  std::string name;
  if (intonation == Intonation::Shruti) {
    const Shruti& shruti = kShrutis[static_cast<size_t>(note.degree % kShrutiCount)];
    name = std::string(swaraName(shruti.swara)) + " (" + shruti.name + ")";
  } else {
    name = swaraName(note.degree);
  }
  // Madhya is left out because parseNote assumes it when there is no comma.
  if (note.octave != Octave::Madhya) name += std::string(",") + octaveName(note.octave);
  return name;
}

std::optional<Note> parseNote(std::string_view text, Intonation intonation) {
  const size_t comma = text.find(',');
  Note note;
  if (comma != std::string_view::npos) {
    // Everything after the first comma must be one octave name, so "Pa," and "Pa,mandra,taar" are
    // both refused.
    const std::string octave = normalized(text.substr(comma + 1));
    bool found = false;
    for (const Octave o : kOctaves) {
      if (octave == octaveName(o)) {
        note.octave = o;
        found = true;
      }
    }
    if (!found) return std::nullopt;
  }
  // Without a comma the length is npos and substr takes the whole text.
  const std::optional<int32_t> degree =
      degreeFromName(normalized(text.substr(0, comma)), intonation);
  if (!degree) return std::nullopt;
  note.degree = *degree;
  return note;
}

sa_tuning::TuningParts noteTuning(Intonation intonation, const Note& note) {
  // Just Pa mandra, -498.045 cents, rounds to -4980 tenths and becomes -5 semitones, 2 cents and 0
  // tenths.
  return sa_tuning::partsOfTenths(std::llround(noteCents(intonation, note) * 10.0));
}

double partsCents(const sa_tuning::TuningParts& parts) {
  return parts.semitones * 100.0 + parts.cents + parts.tenths * 0.1;
}

Nearest nearestNote(Intonation intonation, double cents) {
  Nearest best;
  // Lets the first candidate win for finite cents. With NaN no comparison succeeds, and the
  // default result, Sa madhya with offset 0, is returned.
  double bestDistance = INFINITY;
  for (const Octave octave : kOctaves) {
    for (int32_t degree = 0; degree < degreeCount(intonation); ++degree) {
      const Note note{degree, octave};
      const double offset = cents - noteCents(intonation, note);
      // The strict comparison keeps the earlier, lower note on an exact tie. Cents beyond the
      // three octaves still get the outermost note, with a large offset: 3000 cents in equal
      // temperament is Ni taar and about +700.
      if (std::fabs(offset) < bestDistance) {
        bestDistance = std::fabs(offset);
        best = {note, offset};
      }
    }
  }
  return best;
}

std::string describeCents(Intonation intonation, double cents) {
  const Nearest nearest = nearestNote(intonation, cents);
  // To the tenth, and never "-0.0".
  const double tenths = std::round(nearest.offsetCents * 10.0) / 10.0;
  char offset[32];
  std::snprintf(offset, sizeof offset, " %+.1f cents", tenths == 0.0 ? 0.0 : tenths);
  return noteName(intonation, nearest.note) + offset;
}

}  // namespace swara
