// SPDX-License-Identifier: ISC
// Find Sa on singing the test makes: phrases of a synthetic voice (a harmonic tone with
// vibrato, glides and grace notes, resting on Sa and Pa) at 20 tonics across the octave, under
// noise and some over the built-in tampura; and no Sa at all from noise or a voice that never
// holds a note.
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <random>
#include <vector>

#include "engine/SaFinder.h"
#include "tests/resources/BuiltInSampleFiles.h"

namespace {

constexpr double kRate = 16000.0;
constexpr double kPi = 3.14159265358979323846;

// The swaras of a few ragas in just intonation, cents above Sa.
const std::vector<std::vector<double>> kRagas = {
    {0, 204, 386, 590, 702, 884, 1088},  // Yaman
    {0, 112, 386, 498, 702, 814, 1088},  // Bhairav
    {0, 204, 316, 498, 702, 884, 1018},  // Kafi
    {0, 204, 386, 702, 884},             // Bhupali
};

// One pitch target of the melody: cents above Sa for `seconds`, with its ornaments.
struct Held {
  double cents;
  double seconds;
  double vibratoCents;  // depth, at about 5.5 Hz
  bool graceNote;       // a quick touch of the note above first (kan)
};

// Phrases of the raga wandering from mandra Pa to taar Sa and ending on a long Sa (now and then
// on Pa), until `seconds` are filled.
std::vector<Held> melody(const std::vector<double>& raga, double seconds, std::mt19937& random) {
  std::vector<double> notes;
  for (int octave = -1; octave <= 1; ++octave)
    for (double c : raga)
      if (c + 1200.0 * octave >= -500.0 && c + 1200.0 * octave <= 1200.0)
        notes.push_back(c + 1200.0 * octave);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const auto saAt = static_cast<int>(std::find(notes.begin(), notes.end(), 0.0) - notes.begin());
  std::vector<Held> out;
  double filled = 0.0;
  int at = saAt;
  while (filled < seconds) {
    const int length = 3 + static_cast<int>(unit(random) * 5);
    for (int i = 0; i < length; ++i) {
      at = std::clamp(at + static_cast<int>(unit(random) * 5) - 2, 0,
                      static_cast<int>(notes.size()) - 1);
      const double hold = 0.2 + 0.6 * unit(random);
      out.push_back({notes[static_cast<size_t>(at)], hold, hold > 0.5 ? 15.0 * unit(random) : 0.0,
                     unit(random) < 0.3});
      filled += hold;
    }
    const bool onPa = unit(random) < 0.25;
    const double rest = 1.2 + 1.2 * unit(random);
    out.push_back({onPa ? 702.0 : 0.0, rest, 8.0 + 20.0 * unit(random), false});
    out.push_back({NAN, 0.25 + 0.3 * unit(random), 0.0, false});  // a breath
    filled += rest + 0.4;
    at = onPa ? at : saAt;
  }
  return out;
}

// The voice singing the melody on Sa = saHz: twelve harmonics falling off, a glide of 80 ms
// into each note, vibrato, grace notes, and a soft start and end of each breath.
std::vector<float> sing(const std::vector<Held>& tune, double saHz, std::mt19937& random) {
  std::vector<float> out;
  double phase = 0.0, cents = 0.0, level = 0.0;
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (const Held& note : tune) {
    const auto frames = static_cast<size_t>(note.seconds * kRate);
    const double from = cents;
    const double vibratoRate = 5.0 + unit(random);
    for (size_t i = 0; i < frames; ++i) {
      const double t = static_cast<double>(i) / kRate;
      const bool silent = std::isnan(note.cents);
      double target = silent ? cents : note.cents;
      if (note.graceNote && t < 0.05) target += 200.0;
      const double glide = std::min(1.0, t / 0.08);
      cents = silent ? cents : from + (target - from) * (0.5 - 0.5 * std::cos(kPi * glide));
      if (glide >= 1.0 && !silent) cents = target;
      const double vibrato = note.vibratoCents * std::sin(2.0 * kPi * vibratoRate * t) *
                             std::min(1.0, t / 0.3);
      const double hz = saHz * std::pow(2.0, (cents + vibrato) / 1200.0);
      phase += 2.0 * kPi * hz / kRate;
      level += ((silent ? 0.0 : 0.3) - level) * 0.002;
      double s = 0.0;
      for (int h = 1; h <= 12; ++h) s += std::sin(h * phase) / (h * (h > 3 ? 1.5 : 1.0));
      out.push_back(static_cast<float>(level * s));
    }
  }
  return out;
}

double rms(const std::vector<float>& x) {
  double sum = 0.0;
  for (float s : x) sum += static_cast<double>(s) * s;
  return std::sqrt(sum / static_cast<double>(x.size()));
}

void addNoise(std::vector<float>& x, double decibelsBelow, std::mt19937& random) {
  std::normal_distribution<double> gauss(0.0, rms(x) * std::pow(10.0, -decibelsBelow / 20.0));
  for (float& s : x) s += static_cast<float>(gauss(random));
}

// The built-in tampura's Sa sample plucked as Pa sa sa SA on `saHz`, 6 dB below the voice.
void addTampura(std::vector<float>& x, double saHz) {
  const AudioData* sample = builtin::load("Pancham-20040724-Sa");
  ASSERT_NE(sample, nullptr) << builtin::resourceFolder();
  const double sampleSa = 130.81;
  const double strings[] = {0.75, 1.0, 1.0, 0.5};
  const double gaps[] = {1.2, 1.0, 1.0, 1.5};
  std::vector<float> drone(x.size(), 0.0f);
  double at = 0.0;
  for (int pluck = 0; at < static_cast<double>(x.size()) / kRate; ++pluck) {
    const double step = saHz * strings[pluck % 4] / sampleSa * sample->sampleRate / kRate;
    const auto start = static_cast<size_t>(at * kRate);
    for (size_t i = start; i < drone.size(); ++i) {
      const double p = static_cast<double>(i - start) * step;
      const auto k = static_cast<size_t>(p);
      if (k + 1 >= static_cast<size_t>(sample->frames)) break;
      const double f = p - static_cast<double>(k);
      drone[i] += static_cast<float>((1.0 - f) * sample->left[k] + f * sample->left[k + 1]);
    }
    at += gaps[pluck % 4];
  }
  const double gain = rms(x) / rms(drone) * 0.5;
  for (size_t i = 0; i < x.size(); ++i) x[i] += static_cast<float>(gain * drone[i]);
}

// Cents from a found note to the true Sa, moved by octaves into C2 ... B3 as the finder's is.
double centsOff(double foundNote, double saHz) {
  double trueNote = 69.0 + 12.0 * std::log2(saHz / 440.0);
  while (trueNote >= 59.5) trueNote -= 12.0;
  return (foundNote - trueNote) * 100.0;
}

TEST(SaFinder, NamesTheTonicOfSungPhrasesAtTwentyTonicsAcrossTheOctave) {
  int within = 0;
  for (int k = 0; k < 20; ++k) {
    std::mt19937 random(1000u + static_cast<unsigned>(k));
    const double saHz = 130.81 * std::pow(2.0, (k * 60.0 + 17.0) / 1200.0);  // C3 ... C4
    std::vector<float> song = sing(melody(kRagas[k % kRagas.size()], 12.0, random), saHz, random);
    if (k % 3 == 0) addTampura(song, saHz);
    addNoise(song, 25.0, random);
    const std::optional<sa_finder::Tonic> found = sa_finder::findSa(song, kRate);
    SCOPED_TRACE(testing::Message() << "Sa " << saHz << " Hz");
    ASSERT_TRUE(found.has_value());
    EXPECT_GE(found->note, 35.5);
    EXPECT_LT(found->note, 59.5);
    const double off = centsOff(found->note, saHz);
    if (std::fabs(off) <= 10.0) ++within;
    std::cout << "Sa " << saHz << " Hz" << (k % 3 == 0 ? " over the tampura" : "") << ": found "
              << found->note << ", " << off << " cents off, support " << found->support << "\n";
  }
  std::cout << "within 10 cents: " << within << " of 20\n";
  EXPECT_GE(within, 18);
}

TEST(SaFinder, FindsNoClearSaInNoiseSilenceOrEndlessGlides) {
  std::mt19937 random(7);
  const auto frames = static_cast<size_t>(15.0 * kRate);
  std::normal_distribution<double> gauss(0.0, 0.2);
  std::vector<float> white(frames), brown(frames), glides(frames);
  double walk = 0.0;
  for (size_t i = 0; i < frames; ++i) {
    white[i] = static_cast<float>(gauss(random));
    walk = 0.995 * walk + 0.05 * gauss(random);
    brown[i] = static_cast<float>(walk);
  }
  // A voice gliding up an octave a second from wherever it starts, never resting.
  std::uniform_real_distribution<double> startCents(0.0, 1200.0);
  double phase = 0.0, from = startCents(random);
  for (size_t i = 0; i < frames; ++i) {
    const double t = std::fmod(static_cast<double>(i) / kRate, 1.5);
    if (i > 0 && t < 1.0 / kRate) from = startCents(random);
    const double hz = 110.0 * std::pow(2.0, (from + 1200.0 * t) / 1200.0);
    phase += 2.0 * kPi * hz / kRate;
    glides[i] = static_cast<float>(0.3 * (std::sin(phase) + 0.5 * std::sin(2.0 * phase)));
  }
  const std::vector<float> silence(frames, 0.0f);
  const std::vector<float>* inputs[] = {&white, &brown, &glides, &silence};
  for (size_t i = 0; i < std::size(inputs); ++i) {
    EXPECT_EQ(sa_finder::findSa(*inputs[i], kRate), std::nullopt) << i;
  }
  EXPECT_EQ(sa_finder::findSa(std::vector<float>(10, 0.3f), kRate), std::nullopt);  // too short
  EXPECT_EQ(sa_finder::findSa(white, NAN), std::nullopt);
}

}  // namespace
