// SPDX-License-Identifier: ISC
#include "params/SaTuning.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "params/VstProgram.h"

namespace sa_tuning {

namespace {

// Works out the general tuning that puts Sa on a chosen note at a chosen A4, and converts between
// MIDI notes and their names. programSaNote or builtInSampleNote tells which note the samples
// sound at; tuningForSa takes such a note as its reference and adds the semitone distance and the
// A4 shift as one total in tenths of a cent. partsOfTenths splits that total, and partOfRoute
// picks the part that one parameter row takes. The only shared data are constant tables.
constexpr std::array<const char*, 12> kNames = {"C",  "C#", "D",  "D#", "E",  "F",
                                                "F#", "G",  "G#", "A",  "A#", "B"};

// The built-in samples and the notes they sound at (A4 = 440 Hz).
struct BuiltInSample {
  std::string_view name;
  int32_t note;
};
constexpr std::array<BuiltInSample, 5> kBuiltInSamples = {{
    {"::Pancham-20040724-Sa", 48},
    {"::Pancham-20040724-SaSoft", 48},
    {"::Note-Acc-3-E-440", 52},
    {"::Note-Acc-3-F-440", 53},
    {"::Note-Acc-3-G-440", 55},
}};

}  // namespace

TuningParts tuningForSa(int32_t saNote, float a4Hz, int32_t referenceNote) {
  // NaN is replaced before the clamp because fmax and fmin return their other operand for NaN,
  // which would give 415 instead of 440.
  double a4 = std::isnan(a4Hz) ? kStandardA4 : a4Hz;
  a4 = std::fmin(std::fmax(a4, kLowestA4), kHighestA4);
  const double cents = 1200.0 * std::log2(a4 / kStandardA4);
  // In tenths of a cent, with the reference's offset in whole semitones added exactly.
  const auto tenthsOfA4 = static_cast<int64_t>(std::llround(cents * 10.0));
  // One semitone is 1000 tenths. Sa 49 over reference 48 at A4 = 415 gives 1000 - 1013 = -13,
  // which splits into 0 semitones, -1 cent and -3 tenths.
  return partsOfTenths(static_cast<int64_t>(saNote - referenceNote) * 1000 + tenthsOfA4);
}

TuningParts partsOfTenths(int64_t total) {
  TuningParts parts;
  // Integer division truncates toward zero, so the 500 is added on the side of the sign: 1500
  // gives 2 semitones and a rest of -500, that is -50 cents.
  const int64_t semitones = (total >= 0 ? total + 500 : total - 500) / 1000;
  const int64_t rest = total - semitones * 1000;  // -500 ... 500
  parts.semitones = static_cast<int32_t>(semitones);
  parts.cents = static_cast<int32_t>(rest / 10);
  parts.tenths = static_cast<int32_t>(rest % 10);
  return parts;
}

int32_t partOfRoute(const TuningParts& parts, ParameterRoute route) {
  switch (route) {
    case ParameterRoute::GeneralSemitones: return parts.semitones;
    case ParameterRoute::GeneralCents: return parts.cents;
    case ParameterRoute::GeneralTenths: return parts.tenths;
    default: return 0;
  }
}

int32_t foldIntoSaRange(int32_t note) {
  // The + 11 rounds the distance up to whole octaves, which keeps the pitch class: 35 becomes 47
  // and 60 becomes 48.
  if (note < kLowestNote) note += (kLowestNote - note + 11) / 12 * 12;
  if (note > kHighestNote) note -= (note - kHighestNote + 11) / 12 * 12;
  return note;
}

std::string noteName(int32_t note) {
  // Plain division would turn -1 into octave 0 and pitch -1, an index outside kNames; the - 11
  // gives octave -1 and pitch 11.
  const int32_t octave = (note >= 0 ? note : note - 11) / 12;  // floor division
  const int32_t pitch = note - octave * 12;
  return kNames[static_cast<size_t>(pitch)] + std::to_string(octave - 1);
}

std::string saText(double note) {
  const auto whole = static_cast<int32_t>(std::lround(note));
  const auto cents = static_cast<int>(std::lround((note - whole) * 100.0));
  return "Sa = " + noteName(whole) + " " + (cents < 0 ? "-" : "+") +
         std::to_string(std::abs(cents)) + " cents";
}

std::optional<int32_t> noteFromName(std::string_view name) {
  if (name.empty()) return std::nullopt;
  static constexpr int32_t kLetterPitch[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  const char letter = static_cast<char>(name[0] | 0x20);
  if (letter < 'a' || letter > 'g') return std::nullopt;
  int32_t pitch = kLetterPitch[letter - 'a'];
  size_t at = 1;
  if (at < name.size() && (name[at] == '#' || name[at] == 'b')) {
    // The pitch may become -1 or 12 here; the octave stays the letter's, so "Cb4" is 59 and "B#3"
    // is 60.
    pitch += name[at] == '#' ? 1 : -1;
    ++at;
  }
  const std::string_view octaveText = name.substr(at);
  int32_t octave = 0;
  if (octaveText == "-1") {
    octave = -1;
  } else if (octaveText.size() == 1 && octaveText[0] >= '0' && octaveText[0] <= '9') {
    octave = octaveText[0] - '0';
  } else {
    return std::nullopt;
  }
  const int32_t note = (octave + 1) * 12 + pitch;
  if (note < 0 || note > 127) return std::nullopt;
  return note;
}

std::optional<int32_t> builtInSampleNote(std::string_view name) {
  for (const BuiltInSample& sample : kBuiltInSamples) {
    if (sample.name == name) return sample.note;
  }
  return std::nullopt;
}

std::optional<int32_t> programSaNote(const VstProgram& program) {
  const std::string_view text(program.getText(), static_cast<size_t>(program.getSize()));
  for (size_t at = 0; at < text.size();) {
    const size_t end = std::min(text.find('\0', at), text.size());
    const std::string_view line = text.substr(at, end - at);
    // Advances before the continues below, so that a skipped line cannot repeat forever.
    at = end + 1;
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    // A substring search, so that both "STRING_FILE_1" and "MV_STRING_FILE_1" match while
    // "STRING_COUNT" does not.
    if (line.substr(0, equals).find("STRING_FILE_") == std::string_view::npos) continue;
    if (const std::optional<int32_t> note = builtInSampleNote(line.substr(equals + 1))) return note;
  }
  return std::nullopt;
}

}  // namespace sa_tuning
