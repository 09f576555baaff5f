// SPDX-License-Identifier: ISC
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/params/RecordingParameterHandler.h"
#include "params/ShrutiFactoryPrograms.h"
#include "params/ShrutiParameterTable.h"
#include "params/TampuraFactoryPrograms.h"
#include "params/TampuraParameterTable.h"
#include "params/VstProgramManager.h"

namespace {

using Lines = std::vector<std::string>;

// The parameter lines of the value sets, written out from the published tables.
const Lines kTampuraPancham = {
    "FLOAT_COUNT=21",
    "PR_S_1_SEMI=-5",  "PR_S_1_CENT=2",  "PR_S_1_TENTH=-1",
    "PR_S_2_SEMI=0",   "PR_S_2_CENT=0",  "PR_S_2_TENTH=0",
    "PR_S_3_SEMI=0",   "PR_S_3_CENT=0",  "PR_S_3_TENTH=0",
    "PR_S_5_SEMI=-12", "PR_S_5_CENT=0",  "PR_S_5_TENTH=0",
    "PR_S_1_ON=1", "PR_S_2_ON=1", "PR_S_3_ON=1", "PR_S_4_ON=0", "PR_S_5_ON=1",
    "PR_S_GAP_1=1200", "PR_S_GAP_2=1000", "PR_S_GAP_3=1000", "PR_S_GAP_5=1500",
};
// Only string 1's tuning differs from Pancham's set. FLOAT_COUNT counts the lines after it: 12 for
// tuning, 5 switches and 4 gaps make 21. String 4 is off and has neither tuning nor gap. The plus
// in +1 matters, since the program's text is compared character for character.
const Lines kTampuraMadhyam = {
    "FLOAT_COUNT=21",
    "PR_S_1_SEMI=-7",  "PR_S_1_CENT=-2", "PR_S_1_TENTH=+1",
    "PR_S_2_SEMI=0",   "PR_S_2_CENT=0",  "PR_S_2_TENTH=0",
    "PR_S_3_SEMI=0",   "PR_S_3_CENT=0",  "PR_S_3_TENTH=0",
    "PR_S_5_SEMI=-12", "PR_S_5_CENT=0",  "PR_S_5_TENTH=0",
    "PR_S_1_ON=1", "PR_S_2_ON=1", "PR_S_3_ON=1", "PR_S_4_ON=0", "PR_S_5_ON=1",
    "PR_S_GAP_1=1200", "PR_S_GAP_2=1000", "PR_S_GAP_3=1000", "PR_S_GAP_5=1500",
};
// All five strings are on, so each has three tuning lines, a switch, a fader and a gap: 15 + 5 + 5
// + 5 = 30. FLOAT_COUNT is typed by hand and has to follow when a line is added or removed.
const Lines kTampuraNichadPa = {
    "FLOAT_COUNT=30",
    "PR_S_1_SEMI=-5",  "PR_S_1_CENT=2",  "PR_S_1_TENTH=-1",
    "PR_S_2_SEMI=-1",  "PR_S_2_CENT=-4", "PR_S_2_TENTH=-1",
    "PR_S_3_SEMI=0",   "PR_S_3_CENT=0",  "PR_S_3_TENTH=0",
    "PR_S_4_SEMI=0",   "PR_S_4_CENT=0",  "PR_S_4_TENTH=0",
    "PR_S_5_SEMI=-12", "PR_S_5_CENT=0",  "PR_S_5_TENTH=0",
    "PR_S_1_ON=1", "PR_S_2_ON=1", "PR_S_3_ON=1", "PR_S_4_ON=1", "PR_S_5_ON=1",
    "PR_S_1_FADER=0.5", "PR_S_2_FADER=0.38", "PR_S_3_FADER=0.43", "PR_S_4_FADER=0.5",
    "PR_S_5_FADER=0.62",
    "PR_S_GAP_1=1200", "PR_S_GAP_2=1000", "PR_S_GAP_3=1000", "PR_S_GAP_4=1000",
    "PR_S_GAP_5=1500",
};
// String 1 is off and keeps nothing but its switch, which leaves 12 + 5 + 4 + 4 = 25 lines. String
// 2 takes the gap of 1200 that string 1 has in Nichad-Pa.
const Lines kTampuraNichad = {
    "FLOAT_COUNT=25",
    "PR_S_2_SEMI=-1",  "PR_S_2_CENT=-4", "PR_S_2_TENTH=-1",
    "PR_S_3_SEMI=0",   "PR_S_3_CENT=0",  "PR_S_3_TENTH=0",
    "PR_S_4_SEMI=0",   "PR_S_4_CENT=0",  "PR_S_4_TENTH=0",
    "PR_S_5_SEMI=-12", "PR_S_5_CENT=0",  "PR_S_5_TENTH=0",
    "PR_S_1_ON=0", "PR_S_2_ON=1", "PR_S_3_ON=1", "PR_S_4_ON=1", "PR_S_5_ON=1",
    "PR_S_2_FADER=0.43", "PR_S_3_FADER=0.43", "PR_S_4_FADER=0.5", "PR_S_5_FADER=0.62",
    "PR_S_GAP_2=1200", "PR_S_GAP_3=1000", "PR_S_GAP_4=1000", "PR_S_GAP_5=1500",
};
// All five faders share one level, and the gaps are shorter: they add up to 4600, against 5700 in
// Nichad-Pa.
const Lines kTampuraMalkauns = {
    "FLOAT_COUNT=30",
    "PR_S_1_SEMI=5",   "PR_S_1_CENT=-2",  "PR_S_1_TENTH=1",
    "PR_S_2_SEMI=8",   "PR_S_2_CENT=-16", "PR_S_2_TENTH=1",
    "PR_S_3_SEMI=10",  "PR_S_3_CENT=-4",  "PR_S_3_TENTH=2",
    "PR_S_4_SEMI=12",  "PR_S_4_CENT=0",   "PR_S_4_TENTH=0",
    "PR_S_5_SEMI=0",   "PR_S_5_CENT=0",   "PR_S_5_TENTH=0",
    "PR_S_1_ON=1", "PR_S_2_ON=1", "PR_S_3_ON=1", "PR_S_4_ON=1", "PR_S_5_ON=1",
    "PR_S_1_FADER=0.3", "PR_S_2_FADER=0.3", "PR_S_3_FADER=0.3", "PR_S_4_FADER=0.3",
    "PR_S_5_FADER=0.3",
    "PR_S_GAP_1=1000", "PR_S_GAP_2=800", "PR_S_GAP_3=800", "PR_S_GAP_4=800",
    "PR_S_GAP_5=1200",
};
// No faders or gaps in the shruti box's sets: three tuned slots give 9 lines and the five switches
// bring the count to 14.
const Lines kShrutiPancham = {
    "FLOAT_COUNT=14",
    "PR_MV_S_1_SEMI=-5",  "PR_MV_S_1_CENT=2", "PR_MV_S_1_TENTH=-1",
    "PR_MV_S_2_SEMI=0",   "PR_MV_S_2_CENT=0", "PR_MV_S_2_TENTH=0",
    "PR_MV_S_3_SEMI=-12", "PR_MV_S_3_CENT=0", "PR_MV_S_3_TENTH=0",
    "PR_MV_S_1_ON=1", "PR_MV_S_2_ON=1", "PR_MV_S_3_ON=1", "PR_MV_S_4_ON=0", "PR_MV_S_5_ON=0",
};
// Slot 1's tuning is all that differs from the shruti box's Pancham set.
const Lines kShrutiMadhyam = {
    "FLOAT_COUNT=14",
    "PR_MV_S_1_SEMI=-7",  "PR_MV_S_1_CENT=-2", "PR_MV_S_1_TENTH=+1",
    "PR_MV_S_2_SEMI=0",   "PR_MV_S_2_CENT=0",  "PR_MV_S_2_TENTH=0",
    "PR_MV_S_3_SEMI=-12", "PR_MV_S_3_CENT=0",  "PR_MV_S_3_TENTH=0",
    "PR_MV_S_1_ON=1", "PR_MV_S_2_ON=1", "PR_MV_S_3_ON=1", "PR_MV_S_4_ON=0", "PR_MV_S_5_ON=0",
};

// What one program must hold: its name, then its text as parameter lines followed by file lines.
struct ExpectedProgram {
  const char* name;
  // A reference, as several programs share one value set. It has to be bound to one of the
  // constants above: a temporary list would be gone before the test reads it.
  const Lines& parameterLines;
  Lines fileLines;
};

// The same sound goes to all five slots, including those of strings that the value set switches
// off, such as string 4 in Pancham.
Lines fiveFiles(const std::string& name) {
  return {"STRING_COUNT=5", "STRING_FILE_1=" + name, "STRING_FILE_2=" + name,
          "STRING_FILE_3=" + name, "STRING_FILE_4=" + name, "STRING_FILE_5=" + name};
}

// The shruti box's slots carry the MV_ prefix, and just three of them get a file, though its value
// sets switch five.
Lines threeFiles(const std::string& name) {
  return {"STRING_COUNT=3", "MV_STRING_FILE_1=" + name, "MV_STRING_FILE_2=" + name,
          "MV_STRING_FILE_3=" + name};
}

// A program without samples still ends with a count line, so its text says zero files instead of
// leaving the section out.
const Lines kNoFiles = {"STRING_COUNT=0"};

// The position in this list is the program number: 0 to 8 have samples, 9 to 13 are the value sets
// again without files. Malkauns comes with the soft sound alone, so it has one entry among the
// first nine.
std::vector<ExpectedProgram> tampuraPrograms() {
  const std::string sa = "::Pancham-20040724-Sa";
  const std::string soft = "::Pancham-20040724-SaSoft";
  return {
      {"Pancham", kTampuraPancham, fiveFiles(sa)},
      {"Pancham, soft attack", kTampuraPancham, fiveFiles(soft)},
      {"Madhyam", kTampuraMadhyam, fiveFiles(sa)},
      {"Madhyam, soft attack", kTampuraMadhyam, fiveFiles(soft)},
      {"Nichad-Pa", kTampuraNichadPa, fiveFiles(sa)},
      {"Nichad-Pa, soft attack", kTampuraNichadPa, fiveFiles(soft)},
      {"Nichad", kTampuraNichad, fiveFiles(sa)},
      {"Nichad, soft attack", kTampuraNichad, fiveFiles(soft)},
      {"Malkauns", kTampuraMalkauns, fiveFiles(soft)},
      {"Pancham (no samples)", kTampuraPancham, kNoFiles},
      {"Madhyam (no samples)", kTampuraMadhyam, kNoFiles},
      {"Nichad-Pa (no samples)", kTampuraNichadPa, kNoFiles},
      {"Nichad (no samples)", kTampuraNichad, kNoFiles},
      {"Malkauns (no samples)", kTampuraMalkauns, kNoFiles},
  };
}

// Numbers 0 to 5 alternate Pancham and Madhyam over three sounds; 6 and 7 are the two value sets
// without files.
std::vector<ExpectedProgram> shrutiPrograms() {
  return {
      {"Pancham Accordeon E", kShrutiPancham, threeFiles("::Note-Acc-3-E-440")},
      {"Madhyam Accordeon E", kShrutiMadhyam, threeFiles("::Note-Acc-3-E-440")},
      {"Pancham Accordeon F", kShrutiPancham, threeFiles("::Note-Acc-3-F-440")},
      {"Madhyam Accordeon F", kShrutiMadhyam, threeFiles("::Note-Acc-3-F-440")},
      {"Pancham Accordeon G", kShrutiPancham, threeFiles("::Note-Acc-3-G-440")},
      {"Madhyam Accordeon G", kShrutiMadhyam, threeFiles("::Note-Acc-3-G-440")},
      {"Pancham (no samples)", kShrutiPancham, kNoFiles},
      {"Madhyam (no samples)", kShrutiMadhyam, kNoFiles},
  };
}

// Compares names and whole texts number by number, so a program that is right but out of place
// fails too. It returns void because the ASSERT macros leave the function with a plain return.
void expectPrograms(const VstProgramManager& manager,
                    const std::vector<ExpectedProgram>& expected) {
  // Checked first, so that the loop asks only for numbers the manager has.
  ASSERT_EQ(manager.getProgramCount(), static_cast<int32_t>(expected.size()));
  for (size_t number = 0; number < expected.size(); ++number) {
    const ExpectedProgram& want = expected[number];
    const VstProgram* program = manager.getProgram(static_cast<int32_t>(number));
    ASSERT_NE(program, nullptr);
    SCOPED_TRACE(want.name);
    EXPECT_STREQ(program->getName(), want.name);
    // A copy, because the file lines are appended and the shared value set must stay as it is for
    // the next program.
    Lines lines = want.parameterLines;
    lines.insert(lines.end(), want.fileLines.begin(), want.fileLines.end());
    const std::string text = programText(lines);
    // Built from pointer and size rather than up to a terminator, so a stray zero byte or a wrong
    // size shows up as a difference.
    EXPECT_EQ(std::string(program->getText(), static_cast<size_t>(program->getSize())), text);
    EXPECT_EQ(program->getSize(), static_cast<int32_t>(text.size()));
  }
}

TEST(FactoryPrograms, TampuraTextsInNumberOrder) {
  VstProgramManager manager;
  addTampuraFactoryPrograms(manager);
  expectPrograms(manager, tampuraPrograms());
}

TEST(FactoryPrograms, ShrutiTextsInNumberOrder) {
  VstProgramManager manager;
  addShrutiFactoryPrograms(manager);
  expectPrograms(manager, shrutiPrograms());
}

// Every counted line names a parameter or sound-file slot of its own engine.
TEST(FactoryPrograms, EveryLineReachesItsEngine) {
  // Pairs each engine's programs with its own parameter table, since the two engines use different
  // symbols.
  struct Engine {
    void (*add)(VstProgramManager&);
    const ParameterTable& table;
    std::vector<ExpectedProgram> programs;
  };
  const Engine engines[] = {
      {addTampuraFactoryPrograms, tampuraParameterTable(), tampuraPrograms()},
      {addShrutiFactoryPrograms, shrutiParameterTable(), shrutiPrograms()},
  };
  for (const Engine& engine : engines) {
    VstProgramManager manager;
    engine.add(manager);
    // One number picks both the program and its expectation, so the two lists need the same order
    // and length.
    for (int32_t number = 0; number < manager.getProgramCount(); ++number) {
      const ExpectedProgram& want = engine.programs[static_cast<size_t>(number)];
      SCOPED_TRACE(want.name);
      // A new handler for each program, so its calls start from none.
      RecordingParameterHandler handler(engine.table);
      manager.getProgram(number)->apply(handler);
      // The two count lines cause no call, hence the two subtractions. Pancham with samples gives
      // 21 + 5 = 26 calls, and without samples 21 + 0 = 21.
      EXPECT_EQ(handler.calls.size(),
                want.parameterLines.size() - 1 + want.fileLines.size() - 1);
    }
  }
}

}  // namespace
