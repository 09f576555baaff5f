// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "params/SaTuning.h"

// Strings and reeds named as musicians tune them: a swara (Sa, komal Re, ... Ni) in an octave
// (mandra, madhya, taar) and an intonation for the whole instrument. One table for both engines.
// A swara only ever becomes a string's semitones, cents and tenths of a cent (the numbers the
// engines, programs and saved states keep); a string set by numbers is named by the nearest
// swara and its offset. Sa madhya is a string tuned 0 semitones from its sample.
namespace swara {

enum class Intonation : uint8_t { Equal, Just, Pythagorean, Shruti };

enum class Octave : int8_t { Mandra = -1, Madhya = 0, Taar = 1 };

inline constexpr int32_t kSwaraCount = 12;  // Sa ... Ni
inline constexpr int32_t kShrutiCount = 22;

struct Ratio {
  int32_t numerator;
  int32_t denominator;
};

// One of the 22 shrutis: its name, its ratio to Sa and the swara (0 ... 11) it is a form of.
struct Shruti {
  const char* name;
  Ratio ratio;
  int32_t swara;
};
std::span<const Shruti, kShrutiCount> shrutis();

// "Sa", "komal Re", ... "Ni"; "tivra Ma" for 6.
const char* swaraName(int32_t swara);
const char* octaveName(Octave octave);
// "equal", "just", "pythagorean", "shruti".
const char* intonationName(Intonation intonation);
std::optional<Intonation> intonationFromName(std::string_view name);

// A degree of the intonation's scale in an octave. The scale has the twelve swaras, and in the
// shruti intonation the 22 shrutis (degree = index into shrutis()).
struct Note {
  int32_t degree = 0;
  Octave octave = Octave::Madhya;
  bool operator==(const Note&) const = default;
};
int32_t degreeCount(Intonation intonation);
// The degree a swara (0 ... 11) is in the intonation's scale: itself, or its just shruti.
int32_t degreeOfSwara(Intonation intonation, int32_t swara);
// The degree's ratio to Sa: 2^(k/12) in equal temperament, the table's fraction otherwise.
double degreeRatio(Intonation intonation, int32_t degree);
// Cents above Sa madhya.
double noteCents(Intonation intonation, const Note& note);
// "Pa,mandra", "komal Ni", "Ni (Ramya),taar": the name `parseNote` reads back.
std::string noteName(Intonation intonation, const Note& note);

// A swara name and an optional octave after a comma ("Pa,mandra", "komal ni", "TIVRA MA,
// taar"), in any case, with spaces around the words; madhya when no octave is given. In the
// shruti intonation a swara names the shruti of its just ratio (komal Re Kumudvati, Re
// Chandovati ...) and a shruti's own name (with or without its swara, "Ni Ugra") names it.
// Nothing for anything else.
std::optional<Note> parseNote(std::string_view text, Intonation intonation);

// The string's semitones, cents and tenths for the note, to the nearest tenth of a cent.
sa_tuning::TuningParts noteTuning(Intonation intonation, const Note& note);
// Cents of a string's semitones, cents and tenths.
double partsCents(const sa_tuning::TuningParts& parts);

// The note nearest to `cents` among the three octaves, and how far above it the cents are.
struct Nearest {
  Note note;
  double offsetCents = 0.0;
};
Nearest nearestNote(Intonation intonation, double cents);
// "Pa,mandra +0.0 cents": the nearest note and the offset to a tenth of a cent.
std::string describeCents(Intonation intonation, double cents);

}  // namespace swara
