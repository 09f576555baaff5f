// SPDX-License-Identifier: ISC
// Strings named by swara: the ratio tables against their published cents, the names as
// musicians write them, and the numbers a swara becomes and is read back from.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "params/Swara.h"

namespace {

using swara::Intonation;
using swara::Note;
using swara::Octave;

// The round trip test loops over this list, so an intonation added to the enum is covered there
// once it is added here as well.
constexpr Intonation kIntonations[] = {Intonation::Equal, Intonation::Just,
                                       Intonation::Pythagorean, Intonation::Shruti};

TEST(Swara, EveryRatioSoundsItsPublishedCents) {
  struct Scale {
    Intonation intonation;
    std::vector<double> cents;  // Sa madhya upwards, as the tables print them
  };
  // A degree is an index into the scale of its own intonation and means nothing without it: 702.0
  // cents is degree 7 in the twelve-note scales but degree 13 among the 22 shrutis.
  const Scale scales[] = {
      {Intonation::Equal, {0, 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 1100}},
      {Intonation::Just,
       {0, 111.7, 203.9, 315.6, 386.3, 498.0, 590.2, 702.0, 813.7, 884.4, 1017.6, 1088.3}},
      {Intonation::Pythagorean,
       {0, 90.2, 203.9, 294.1, 407.8, 498.0, 611.7, 702.0, 792.2, 905.9, 996.1, 1109.8}},
      {Intonation::Shruti,
       {0, 90.2, 111.7, 182.4, 203.9, 294.1, 315.6, 386.3, 407.8, 498.0, 519.6,
        590.2, 611.7, 702.0, 792.2, 813.7, 884.4, 905.9, 996.1, 1017.6, 1088.3, 1109.8}},
  };
  for (const Scale& scale : scales) {
    SCOPED_TRACE(swara::intonationName(scale.intonation));
    // This has to stop the test on a mismatch, because the loop below indexes the printed cents by
    // degree.
    ASSERT_EQ(static_cast<size_t>(swara::degreeCount(scale.intonation)), scale.cents.size());
    for (int32_t degree = 0; degree < swara::degreeCount(scale.intonation); ++degree) {
      const double expected = scale.cents[static_cast<size_t>(degree)];
      for (const Octave octave : {Octave::Mandra, Octave::Madhya, Octave::Taar}) {
        const Note note{degree, octave};
        // The enum's values serve as the number of octaves to move: -1 for Mandra, 0 for Madhya, 1
        // for Taar. Just Pa in Mandra is therefore expected at 702.0 - 1200 = -498.0 cents.
        const double shifted = expected + 1200.0 * static_cast<int>(octave);
        EXPECT_NEAR(swara::noteCents(scale.intonation, note), shifted, 0.05) << degree;
        // The string's numbers: within a twentieth of a cent, in the parts' ranges.
        const sa_tuning::TuningParts parts = swara::noteTuning(scale.intonation, note);
        // The printed cents and the parts both come in whole tenths, so this tolerance in effect
        // asks for the same tenth: being off by 0.1 fails.
        EXPECT_NEAR(swara::partsCents(parts), shifted, 0.051) << degree;
        // The three parts are signed and add up: {-5, 2, -1} stands for -500 + 2 - 0.1 = -498.1
        // cents. Their limits are checked one by one because a sum can be right while a part is
        // out of range.
        EXPECT_LE(std::abs(parts.semitones), 24);
        EXPECT_LE(std::abs(parts.cents), 50);
        EXPECT_LE(std::abs(parts.tenths), 9);
      }
    }
  }
  // Every shruti is a form of its swara: within a comma and a half of the tempered note.
  for (const swara::Shruti& shruti : swara::shrutis()) {
    // A ratio becomes cents as 1200 times its base-2 logarithm, so 3/2 gives 702.0, which is 2.0
    // away from Pa at 7 * 100. The cast makes the division a floating-point one.
    const double cents = 1200.0 * std::log2(static_cast<double>(shruti.ratio.numerator) /
                                            shruti.ratio.denominator);
    EXPECT_LT(std::fabs(cents - 100.0 * shruti.swara), 33.0) << shruti.name;
  }
}

TEST(Swara, NamesReadInAnyCaseWithTheOctaveAfterAComma) {
  struct Case {
    const char* text;
    Intonation intonation;
    std::optional<Note> note;
  };
  // Without a comma the octave is Madhya; with one, a known octave name has to follow, and just
  // one. Spaces around words and around the comma do not count, but the space between komal or
  // tivra and its swara is required. In Shruti a plain Ni gives degree 20, the just one at 1088.3
  // cents, while Ugra picks degree 21 at 1109.8.
  const Case cases[] = {
      {"Pa,mandra", Intonation::Just, Note{7, Octave::Mandra}},
      {"sa", Intonation::Equal, Note{0, Octave::Madhya}},
      {"SA,TAAR", Intonation::Equal, Note{0, Octave::Taar}},
      {"komal Ni", Intonation::Pythagorean, Note{10, Octave::Madhya}},
      {"  tivra  MA , madhya ", Intonation::Just, Note{6, Octave::Madhya}},
      {"komal dha,mandra", Intonation::Just, Note{8, Octave::Mandra}},
      // The shrutis: a swara chooses its just one, a shruti's name its own.
      {"Ni", Intonation::Shruti, Note{20, Octave::Madhya}},
      {"Re", Intonation::Shruti, Note{4, Octave::Madhya}},
      {"ugra,mandra", Intonation::Shruti, Note{21, Octave::Mandra}},
      {"Ni (Ugra)", Intonation::Shruti, Note{21, Octave::Madhya}},
      {"komal Re Tivra", Intonation::Shruti, Note{1, Octave::Madhya}},
      // Not a note.
      {"Ugra", Intonation::Just, std::nullopt},
      {"Re Ugra", Intonation::Shruti, std::nullopt},  // Ugra is a Ni
      {"", Intonation::Equal, std::nullopt},
      {"Pa,", Intonation::Equal, std::nullopt},
      {",mandra", Intonation::Equal, std::nullopt},
      {"Pa,low", Intonation::Equal, std::nullopt},
      {"Pa,mandra,taar", Intonation::Equal, std::nullopt},
      {"komalNi", Intonation::Equal, std::nullopt},
      {"tivra Pa", Intonation::Equal, std::nullopt},
      {"Do", Intonation::Equal, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(swara::parseNote(c.text, c.intonation), c.note);
  }
  // Intonation names are matched in any case as well, and an unknown or empty name gives nullopt
  // rather than some default intonation.
  EXPECT_EQ(swara::intonationFromName("Just"), Intonation::Just);
  EXPECT_EQ(swara::intonationFromName("PYTHAGOREAN"), Intonation::Pythagorean);
  EXPECT_EQ(swara::intonationFromName("shruti"), Intonation::Shruti);
  EXPECT_EQ(swara::intonationFromName("5-limit"), std::nullopt);
  EXPECT_EQ(swara::intonationFromName(""), std::nullopt);
}

TEST(Swara, EveryNoteComesBackFromItsNumbersAndItsName) {
  for (const Intonation intonation : kIntonations) {
    SCOPED_TRACE(swara::intonationName(intonation));
    for (const Octave octave : {Octave::Mandra, Octave::Madhya, Octave::Taar}) {
      for (int32_t degree = 0; degree < swara::degreeCount(intonation); ++degree) {
        const Note note{degree, octave};
        // Going through the parts rounds a note to a tenth of a cent. The closest neighbours in
        // the tables are two shrutis about 21.5 cents apart, so an error of 0.05 cannot carry a
        // note over to the next degree.
        const swara::Nearest nearest =
            swara::nearestNote(intonation, swara::partsCents(swara::noteTuning(intonation, note)));
        EXPECT_EQ(nearest.note, note) << degree;
        EXPECT_LE(std::fabs(nearest.offsetCents), 0.05) << degree;
        // Whatever noteName writes, parseNote has to accept under the same intonation, including
        // the octave after the comma and a shruti's name in parentheses. A change to one spelling
        // needs the matching change in the other.
        EXPECT_EQ(swara::parseNote(swara::noteName(intonation, note), intonation), note)
            << swara::noteName(intonation, note);
      }
    }
  }
}

TEST(Swara, AStringSetByNumbersShowsTheNearestSwaraAndItsOffset) {
  struct Case {
    sa_tuning::TuningParts parts;
    Intonation intonation;
    const char* shown;
  };
  // The same numbers read differently by intonation: {-5, 2, -1} is -498.1 cents, 0.1 below just
  // Pa but 1.9 above the tempered one at -500. The offset carries its sign even when it is zero,
  // and the Madhya octave goes unnamed. In the last case 2400 cents lies past the highest note
  // there is, just Ni in Taar at 2288.3, so the offset grows to 111.7 instead of a further octave
  // being named.
  const Case cases[] = {
      {{-5, 2, -1}, Intonation::Just, "Pa,mandra -0.1 cents"},  // the Pancham preset's Pa
      {{-5, 2, -1}, Intonation::Equal, "Pa,mandra +1.9 cents"},
      {{-1, -4, -1}, Intonation::Just, "Ni,mandra +7.6 cents"},  // the Nichad preset's Ni
      {{-1, -4, -1}, Intonation::Shruti, "Ni (Ramya),mandra +7.6 cents"},
      {{-12, 0, 0}, Intonation::Pythagorean, "Sa,mandra +0.0 cents"},
      {{0, 0, 0}, Intonation::Equal, "Sa +0.0 cents"},
      {{10, -4, -4}, Intonation::Pythagorean, "komal Ni -0.5 cents"},
      {{24, 0, 0}, Intonation::Just, "Ni,taar +111.7 cents"},  // above the three octaves
  };
  for (const Case& c : cases) {
    EXPECT_EQ(swara::describeCents(c.intonation, swara::partsCents(c.parts)), c.shown);
  }
}

}  // namespace
