// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "params/ParameterTableRow.h"

class VstProgram;

// Sa by note name and a reference pitch: the general tuning that makes Sa, a string tuned 0
// semitones from its sample, sound at a chosen note, with A4 at a chosen frequency. Notes are
// MIDI note numbers (C4 = 60, so C2 = 36 and B3 = 59).
namespace sa_tuning {

inline constexpr int32_t kLowestNote = 36;   // C2
inline constexpr int32_t kHighestNote = 59;  // B3
inline constexpr float kLowestA4 = 415.0f;
inline constexpr float kHighestA4 = 466.0f;
inline constexpr float kStandardA4 = 440.0f;

// A general tuning in the engines' parts: cents within -50 ... 50, tenths of a cent within
// -9 ... 9.
struct TuningParts {
  int32_t semitones = 0;
  int32_t cents = 0;
  int32_t tenths = 0;
  bool operator==(const TuningParts&) const = default;
};

// A pitch offset in tenths of a cent as the engines' parts: the nearest semitone (halves away
// from zero), then the cents truncated toward zero and the remaining tenths.
TuningParts partsOfTenths(int64_t tenthsOfCent);

// The tuning that moves a sample sounding `referenceNote` at A4 = 440 Hz to `saNote` at A4 =
// `a4Hz`, to the nearest tenth of a cent. The A4 is clamped to 415 ... 466 Hz (440 for NaN).
TuningParts tuningForSa(int32_t saNote, float a4Hz, int32_t referenceNote);

// The part of `parts` that a general tuning row (semitones, cents or tenths) takes; 0 for any
// other row.
int32_t partOfRoute(const TuningParts& parts, ParameterRoute route);

// A note moved by octaves into C2 ... B3.
int32_t foldIntoSaRange(int32_t note);

// "C2", "C#2" ... "B3": the note's name with sharps; the octave of C4 = 60 is 4.
std::string noteName(int32_t note);
// "Sa = C#3 +12 cents": a fractional note as the nearest note's name and the cents from it.
std::string saText(double note);
// A note from its name: a letter A-G (either case), an optional '#' or 'b', an octave -1 ... 9;
// nothing for anything else or a note outside 0 ... 127.
std::optional<int32_t> noteFromName(std::string_view name);

// The note Sa sounds at, untuned, in a built-in sample (its name with the leading "::"); nothing
// for a name that is no built-in sample.
std::optional<int32_t> builtInSampleNote(std::string_view name);

// The note Sa sounds at in a program's samples: that of the first built-in sample its sound-file
// lines name; nothing when it names none.
std::optional<int32_t> programSaNote(const VstProgram& program);

// The Sa of each family when no built-in sample tells it: the tampura's samples' C3, the shruti
// box's first program's E3.
inline constexpr int32_t kTampuraReferenceNote = 48;
inline constexpr int32_t kShrutiReferenceNote = 52;

}  // namespace sa_tuning
