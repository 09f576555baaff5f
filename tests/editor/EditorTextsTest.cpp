// SPDX-License-Identifier: ISC
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>

#include "editor/EditorLanguage.h"
#include "editor/EditorTexts.h"
#include "editor/FaderScale.h"
#include "editor/NumberTexts.h"
#include "platform/gui/gui/MacRoman.h"

namespace {

struct LocaleCase {
  const char* identifier;
  int32_t language;
};

TEST(EditorLanguage, ChosenFromTheFirstTwoLettersOfTheLocale) {
  // Both letters are needed and their case does not matter: "FR" is French, while "f", "d" and the
  // empty identifier give English. "ef_FR" shows that neither a later letter nor the region after
  // the underscore counts.
  const LocaleCase cases[] = {
      {"fr", kFrench},   {"fr_FR", kFrench},  {"fr_CA", kFrench}, {"fr_BE", kFrench},
      {"FR", kFrench},   {"de_DE", kGerman},  {"de_CH", kGerman}, {"DE", kGerman},
      {"en_US", kEnglish}, {"es_ES", kEnglish}, {"ja_JP", kEnglish}, {"f", kEnglish},
      {"", kEnglish},    {"d", kEnglish},     {"ef_FR", kEnglish},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(languageFromLocaleIdentifier(c.identifier), c.language) << '"' << c.identifier << '"';
  }
}

TEST(EditorTexts, FrenchPanelTextsAreMacRomanAndGermanShowsEnglish) {
  // The literal is split because a hex escape takes in each hex digit that follows: unsplit, the
  // "e" of the ending would join \x8E and make one escape, \x8Ee.
  EXPECT_STREQ(panelText(3, kFrench), "Dur\x8E" "e");
  EXPECT_STREQ(panelText(5, kFrench), "Centi\x8F" "me");
  EXPECT_STREQ(panelText(6, kFrench), "Dixi\x8F" "me");
  // Read as the panel draws them, the bytes spell the French words.
  EXPECT_EQ(macRomanToUTF8(panelText(3, kFrench)), "Dur\u00e9e");
  EXPECT_EQ(macRomanToUTF8(panelText(5, kFrench)), "Centi\u00e8me");
  EXPECT_EQ(macRomanToUTF8(panelText(6, kFrench)), "Dixi\u00e8me");
  EXPECT_STREQ(panelText(2, kFrench), "A Propos");
  // Entry 0 is left out, as its text does not come from this table.
  for (int32_t entry = 1; entry < kPanelTextCount; ++entry) {
    EXPECT_STREQ(panelText(entry, kGerman), panelText(entry, kEnglish)) << entry;
  }
  EXPECT_STREQ(panelText(1, kFrench), "\xA9 2026 Ovnr");
  EXPECT_STREQ(panelText(1, kEnglish), "\xA9 2026 Ovnr");
}

TEST(EditorTexts, EntriesAndLanguagesOutsideTheTablesAreSafe) {
  EXPECT_STREQ(panelText(0, kEnglish), "");  // the version comes from the engine
  EXPECT_STREQ(panelText(14, kFrench), "");
  EXPECT_STREQ(panelText(-1, kEnglish), "");
  // Prompts 0 to 4 belong to one string each and 5 to all the strings, so 6 is the first index
  // past the end.
  EXPECT_STREQ(dialogPrompt(6, kEnglish), "");
  EXPECT_STREQ(dialogPrompt(-1, kFrench), "");
  // A language index the tables do not know shows English.
  EXPECT_STREQ(panelText(4, 7), "Semi tone");
  EXPECT_STREQ(dialogPrompt(0, -3), "Select the sound file for the first string");
}

TEST(EditorTexts, DialogPromptsAreUtf8) {
  EXPECT_STREQ(dialogPrompt(5, kFrench),
               "S\xC3\xA9lectionnez le fichier son pour toutes les cordes");
  EXPECT_STREQ(dialogPrompt(0, kFrench),
               "S\xC3\xA9lectionnez le fichier son pour la premi\xC3\xA8re corde");
  EXPECT_STREQ(dialogPrompt(4, kEnglish), "Select the sound file for the fifth string");
  EXPECT_STREQ(dialogPrompt(5, kGerman), "Select the sound file for all the strings");
}

struct LevelCase {
  float level;
  const char* text;
};

TEST(NumberTexts, LevelTextIsTheFirstThreeCharactersOfTheTruncatedDecibels) {
  // The expected texts fit 6 dB per doubling, 6 * log2(level), rather than 20 * log10(level): 0.1
  // gives about -19.93, cut to "-19", and 0.000001 about -119.59, cut to "-11". The cut counts the
  // sign and the point as characters, hence "-6." for 0.5.
  const LevelCase cases[] = {
      {2.0f, "6.0"},  {1.5f, "3.5"},   {1.0f, "0.0"},       {0.5f, "-6."},
      {0.25f, "-12"}, {0.1f, "-19"},   {0.000001f, "-11"},  {0.0f, "-oo"},
      {-1.0f, "-oo"}, {0.9f, "-0."},   {1.1f, "0.8"},
  };
  for (const auto& c : cases) EXPECT_EQ(levelText(c.level), c.text) << c.level;
}

TEST(NumberTexts, LevelTextOfValuesThatAreNotLevelsStaysThreeCharacters) {
  EXPECT_EQ(levelText(std::numeric_limits<float>::quiet_NaN()), "-oo");
  // The largest float lies just under 2 to the 128th, and 6 * 128 is 768. The smallest denormal is
  // 2 to the -149th, so -894 is cut to "-89".
  EXPECT_EQ(levelText(std::numeric_limits<float>::max()), "768");
  EXPECT_EQ(levelText(std::numeric_limits<float>::denorm_min()), "-89");
  EXPECT_EQ(levelText(std::numeric_limits<float>::infinity()), "oo");
}

TEST(NumberTexts, SecondsAndDecimalTexts) {
  // Unlike the level texts, seconds are rounded to one decimal: 1350 ms is 1.35 s and shows "1.4".
  const std::pair<int32_t, const char*> seconds[] = {
      {400, "0.4"}, {1000, "1.0"}, {20000, "20.0"}, {1350, "1.4"}, {0, "0.0"},
      {-500, "-0.5"},
  };
  for (const auto& [ms, text] : seconds) EXPECT_EQ(secondsText(ms), text) << ms;
  EXPECT_EQ(decimalText(-24), "-24");
  EXPECT_EQ(decimalText(0), "0");
  EXPECT_EQ(decimalText(300), "300");
}

TEST(FaderScale, UnityGainSitsAt31Of39AndBothEndsMeetTheirLevels) {
  EXPECT_FLOAT_EQ(levelPosition(0.0f), 0.0f);
  EXPECT_NEAR(levelPosition(1.0f), 31.0f / 39.0f, 1e-6f);
  EXPECT_FLOAT_EQ(levelPosition(2.0f), 1.0f);
  EXPECT_FLOAT_EQ(levelOfPosition(0.0f), 0.0f);
  EXPECT_FLOAT_EQ(levelOfPosition(1.0f), 2.0f);
  // This also guards against a level slightly under 1 at the unity position, since a negative
  // decibel value would bring in a minus sign, as 0.9 does with "-0.".
  EXPECT_EQ(levelText(levelOfPosition(kUnityPosition)), "0.0");
  // The levels lie on both sides of unity and close to it, so the two functions must undo each
  // other below and above that point.
  for (float level : {0.1f, 0.5f, 0.99f, 1.0f, 1.3f, 1.9f}) {
    EXPECT_NEAR(levelOfPosition(levelPosition(level)), level, 1e-5f) << level;
  }
}

}  // namespace
