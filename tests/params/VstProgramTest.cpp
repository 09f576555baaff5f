// SPDX-License-Identifier: ISC
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/params/RecordingParameterHandler.h"
#include "params/TampuraParameterTable.h"
#include "params/VstProgram.h"
#include "params/VstProgramManager.h"

namespace {

// The lines are split by NULs, so the string is built from getSize(); built from the pointer alone
// it would end after the first line.
std::string textOf(const VstProgram& program) {
  return std::string(program.getText(), static_cast<size_t>(program.getSize()));
}

TEST(VstProgram, LinesAreStoredNulTerminatedOneAfterTheOther) {
  // The lines are 13, 12 and 14 characters long, and the NUL after each, the last included, makes
  // 14 + 13 + 15 = 42 bytes.
  const VstProgram program("Pancham", {"FLOAT_COUNT=1", "PR_QUALITY=2", "STRING_COUNT=0"});
  EXPECT_STREQ(program.getName(), "Pancham");
  EXPECT_EQ(program.getSize(), 14 + 13 + 15);
  EXPECT_EQ(textOf(program), std::string("FLOAT_COUNT=1\0PR_QUALITY=2\0STRING_COUNT=0\0", 42));

  const VstProgram empty("Empty", {});
  EXPECT_EQ(empty.getSize(), 0);
  // An empty line still takes its NUL, so two of them give two bytes, unlike a program with no
  // lines at all.
  const VstProgram emptyLines("Empty lines", {"", ""});
  EXPECT_EQ(textOf(emptyLines), std::string(2, '\0'));
}

TEST(VstProgram, NamesAreCutTo23Bytes) {
  struct Case {
    std::string name;
    std::string expected;
  };
  // The limit counts bytes, not characters. With 22 digits before it, the é would take bytes 23
  // and 24, so it is dropped whole and 22 bytes remain; with 21 digits it ends exactly at byte 23
  // and stays.
  const Case cases[] = {
      {"Nichad-Pa, soft attack", "Nichad-Pa, soft attack"},
      {"12345678901234567890123", "12345678901234567890123"},
      {"123456789012345678901234567890", "12345678901234567890123"},
      {"", ""},
      {std::string("Sa\0Pa", 5), "Sa"},
      // "é" is two bytes in UTF-8; the cut does not keep its first byte alone.
      {"1234567890123456789012é", "1234567890123456789012"},
      {"123456789012345678901é", "123456789012345678901é"},
  };
  for (const Case& c : cases) {
    const VstProgram program(c.name, {});
    EXPECT_EQ(std::string(program.getName()), c.expected) << c.name;
  }
}

TEST(VstProgram, TextHoldsOnlyWholeLinesWithin16384Bytes) {
  // 15 lines of 1023 bytes and one of 1007, with their NULs, fill 16368 bytes.
  std::vector<std::string> lines(15, std::string(1023, 'a'));
  lines.push_back(std::string(1007, 'a'));
  const std::string lastThatFits(15, 'b');

  // 16 bytes are left at this point, and 15 characters with their NUL use them up exactly, so the
  // limit itself is still allowed.
  std::vector<std::string> full = lines;
  full.push_back(lastThatFits);
  const VstProgram fullProgram("Full", full);
  EXPECT_EQ(fullProgram.getSize(), 16384);
  EXPECT_EQ(textOf(fullProgram).substr(16368), lastThatFits + '\0');

  // A line that does not fit ends the text, even when a later one would fit.
  std::vector<std::string> over = lines;
  // 20 characters and a NUL need 21 bytes where 16 are left. The following line would fit in those
  // 16 but must not be taken, or the text would have a gap in its middle.
  over.push_back(std::string(20, 'c'));
  over.push_back(lastThatFits);
  const VstProgram overProgram("Over", over);
  EXPECT_EQ(overProgram.getSize(), 16368);

  // 16384 characters leave no room for the NUL, so the first line already fails and the text stays
  // empty.
  const VstProgram oneLineTooLong("Too long", {std::string(16384, 'x'), "PR_QUALITY=1"});
  EXPECT_EQ(oneLineTooLong.getSize(), 0);
}

TEST(VstProgram, LineWithANulEndsThere) {
  // The line is 24 bytes long and 13 are kept. The part behind the NUL would otherwise stand in
  // the text as a second line and be read as a parameter.
  const VstProgram program("Nul", {std::string("PR_QUALITY=1\0PR_S_1_ON=1", 24)});
  EXPECT_EQ(textOf(program), std::string("PR_QUALITY=1\0", 13));
}

TEST(VstProgram, ApplyRunsTheParserOnItsText) {
  const VstProgram program(
      "Two", {"FLOAT_COUNT=1", "PR_S_2_CENT=-16", "STRING_COUNT=1", "STRING_FILE_3=c.wav"});
  RecordingParameterHandler handler(tampuraParameterTable());
  program.apply(handler);
  // The float lines are applied before the string lines, in one pass over the stored text:
  // PR_S_2_CENT arrives as parameter 24, and STRING_FILE_3 as slot 2.
  EXPECT_EQ(handler.calls,
            std::vector<HandlerCall>({parameterCall(24, -16.0f), fileCall(2, "c.wav")}));
}

TEST(VstProgramManager, NumbersProgramsInTheOrderAdded) {
  VstProgramManager manager;
  EXPECT_EQ(manager.getProgramCount(), 0);
  EXPECT_EQ(manager.getProgram(0), nullptr);
  for (const char* name : {"zero", "one", "two"}) {
    manager.addProgram(std::make_unique<VstProgram>(name, std::vector<std::string>{}));
  }
  // A null program is ignored and takes no number, so the count stays at three and getProgram(3)
  // gives null, as any index outside 0 to 2 does here.
  manager.addProgram(nullptr);
  ASSERT_EQ(manager.getProgramCount(), 3);
  EXPECT_STREQ(manager.getProgram(0)->getName(), "zero");
  EXPECT_STREQ(manager.getProgram(1)->getName(), "one");
  EXPECT_STREQ(manager.getProgram(2)->getName(), "two");
  EXPECT_EQ(manager.getProgram(3), nullptr);
  EXPECT_EQ(manager.getProgram(-1), nullptr);
}

}  // namespace
