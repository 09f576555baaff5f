// SPDX-License-Identifier: ISC
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "params/ProgramTextParser.h"
#include "tests/params/RecordingParameterHandler.h"
#include "params/ShrutiParameterTable.h"
#include "params/TampuraParameterTable.h"

namespace {

using Calls = std::vector<HandlerCall>;

// Parses a copy of the text in a heap block of exactly its size, so that the address sanitizer
// sees any read past the end.
Calls parse(const ParameterTable& table, const std::string& text) {
  // A new handler for each parse, so the returned calls come from this text alone.
  RecordingParameterHandler handler(table);
  // The block has no terminating NUL, unlike the string's own buffer, so a parser that relied on
  // one would run off the end. An empty text still gets a valid, non-null pointer to zero bytes.
  const std::unique_ptr<char[]> bytes(new char[text.size()]);
  std::copy(text.begin(), text.end(), bytes.get());
  parseProgramText(handler, bytes.get(), static_cast<std::ptrdiff_t>(text.size()));
  return handler.calls;
}

Calls parseTampura(const std::string& text) { return parse(tampuraParameterTable(), text); }

// One text with the calls it must cause. The description is printed when a case fails, and the
// expected list is compared whole: number, order, indices, values and names.
struct ParseCase {
  const char* what;
  std::string text;
  Calls expected;
};

// The cases follow the layout of a program text: a FLOAT_COUNT line, that many parameter lines, a
// STRING_COUNT line, that many sound-file lines. Counts are in lines, not in known keys. With
// FLOAT_COUNT=2, an unknown key uses up the second line, so a third parameter line stands where
// STRING_COUNT is expected and ends the parse.
TEST(ProgramTextParser, AppliesTheLinesItCounts) {
  // Longer than the 1023 characters a value may keep, so the case that uses it shows both the cut
  // and that the rest of the line is passed over.
  const std::string longName(1500, 'n');
  // A first line is consumed whatever it says. When STRING_COUNT=1 comes first, it is used up in
  // place of FLOAT_COUNT, and the file line after it is no count line, so nothing is applied.
  // Where a text is built with an explicit size of 29, that is 13 characters, a NUL and 15
  // characters, which leaves out the literal's own NUL.
  const ParseCase cases[] = {
      {"the counted parameter lines, then the sound files",
       programText({"FLOAT_COUNT=3", "PR_S_1_SEMI=-5", "PR_S_1_FADER=0.3", "PR_S_GAP_5=1500",
                    "STRING_COUNT=2", "STRING_FILE_1=::Pancham-20040724-Sa",
                    "STRING_FILE_5=/tmp/a.wav"}),
       {parameterCall(20, -5.0f), parameterCall(10, 0.3f), parameterCall(19, 1500.0f),
        fileCall(0, "::Pancham-20040724-Sa"), fileCall(4, "/tmp/a.wav")}},
      {"an unknown key consumes a counted line, so the next is no STRING_COUNT line",
       programText({"FLOAT_COUNT=2", "PR_QUALITY=1", "PR_UNKNOWN=7", "PR_S_1_ON=1"}),
       {parameterCall(0, 1.0f)}},
      {"a first line other than FLOAT_COUNT is skipped",
       programText({"STRING_COUNT=1", "STRING_FILE_1=::Pancham-20040724-Sa"}),
       {}},
      {"a first line other than FLOAT_COUNT, then the sound-file section",
       programText({"PR_QUALITY=1", "STRING_COUNT=1", "STRING_FILE_2=x.wav"}),
       {fileCall(1, "x.wav")}},
      {"no parameter lines",
       programText({"FLOAT_COUNT=0", "STRING_COUNT=1", "STRING_FILE_2=::Pancham-20040724-Sa"}),
       {fileCall(1, "::Pancham-20040724-Sa")}},
      {"a negative count counts no line",
       programText({"FLOAT_COUNT=-3", "STRING_COUNT=1", "STRING_FILE_3=y.aif"}),
       {fileCall(2, "y.aif")}},
      {"signs and malformed numbers",
       programText({"FLOAT_COUNT=4", "PR_S_1_TENTH=+1", "PR_S_1_CENT=abc", "PR_S_2_CENT=-16",
                    "PR_S_3_CENT="}),
       {parameterCall(22, 1.0f), parameterCall(21, 0.0f), parameterCall(24, -16.0f),
        parameterCall(27, 0.0f)}},
      {"a malformed count reads as 0",
       programText({"FLOAT_COUNT=many", "STRING_COUNT=x", "STRING_FILE_1=a.wav",
                    "STRING_FILE_2=b.wav"}),
       {}},
      {"a parameter key twice: both applied, in order",
       programText({"FLOAT_COUNT=2", "PR_QUALITY=0", "PR_QUALITY=2"}),
       {parameterCall(0, 0.0f), parameterCall(0, 2.0f)}},
      {"a slot named many times: only its last name is applied, where it stands",
       programText({"FLOAT_COUNT=0", "STRING_COUNT=5", "STRING_FILE_1=a.wav",
                    "STRING_FILE_2=b.wav", "STRING_FILE_1=c.wav", "STRING_FILE_1=",
                    "STRING_FILE_3=d.wav"}),
       {fileCall(1, "b.wav"), fileCall(0, ""), fileCall(2, "d.wav")}},
      {"a later line for the slot beyond the count does not hide its last counted one",
       programText({"FLOAT_COUNT=0", "STRING_COUNT=2", "STRING_FILE_1=a.wav",
                    "STRING_FILE_2=b.wav", "STRING_FILE_1=c.wav"}),
       {fileCall(0, "a.wav"), fileCall(1, "b.wav")}},
      {"unknown sound-file keys are consumed and count",
       programText({"FLOAT_COUNT=0", "STRING_COUNT=2", "MV_STRING_FILE_1=a.wav",
                    "STRING_FILE_4=b.wav", "STRING_FILE_5=c.wav"}),
       {fileCall(3, "b.wav")}},
      {"whatever follows the last counted sound-file line is ignored",
       programText({"FLOAT_COUNT=1", "PR_QUALITY=1", "STRING_COUNT=0", "STRING_FILE_1=a.wav",
                    "FLOAT_COUNT=1", "PR_QUALITY=2"}),
       {parameterCall(0, 1.0f)}},
      {"a second count line other than STRING_COUNT ends the parse",
       programText({"FLOAT_COUNT=0", "STRING_COUNTS=1", "STRING_FILE_1=a.wav"}),
       {}},
      {"counts larger than the lines present end at the end of the text",
       programText({"FLOAT_COUNT=1000000", "PR_QUALITY=1", "PR_S_2_ON=1"}),
       {parameterCall(0, 1.0f), parameterCall(6, 1.0f)}},
      {"a sound-file count larger than the lines present",
       programText({"FLOAT_COUNT=0", "STRING_COUNT=2147483647", "STRING_FILE_1=a.wav"}),
       {fileCall(0, "a.wav")}},
      {"a line without '=' is a key with an empty value",
       programText({"FLOAT_COUNT=2", "PR_S_1_ON", "PR_G_FADER=0.25", "STRING_COUNT=1",
                    "STRING_FILE_1"}),
       {parameterCall(5, 0.0f), parameterCall(1, 0.25f), fileCall(0, "")}},
      {"the value runs from the first '=' to the NUL",
       programText({"FLOAT_COUNT=0", "STRING_COUNT=1", "STRING_FILE_1=/music/a=b.wav"}),
       {fileCall(0, "/music/a=b.wav")}},
      {"a value is cut to 1023 characters and the next line still follows",
       programText({"FLOAT_COUNT=0", "STRING_COUNT=2", "STRING_FILE_1=" + longName,
                    "STRING_FILE_2=b.wav"}),
       {fileCall(0, longName.substr(0, 1023)), fileCall(1, "b.wav")}},
      {"a key longer than 511 characters matches nothing, and the next line still follows",
       programText({"FLOAT_COUNT=2", std::string(600, 'K') + "=1", "PR_QUALITY=1"}),
       {parameterCall(0, 1.0f)}},
      {"the last line needs no NUL",
       std::string("FLOAT_COUNT=1\0PR_S_GAP_1=1200", 29),
       {parameterCall(15, 1200.0f)}},
      {"a text that ends inside the count line", "FLOAT_COU", {}},
      {"a text that ends after the parameter lines",
       programText({"FLOAT_COUNT=1", "PR_QUALITY=1"}),
       {parameterCall(0, 1.0f)}},
      {"empty lines", std::string(64, '\0'), {}},
  };
  for (const ParseCase& c : cases) {
    EXPECT_EQ(parseTampura(c.text), c.expected) << c.what;
  }
}

TEST(ProgramTextParser, ReadsNoByteBeyondTheSize) {
  // The first line takes 14 bytes with its NUL. Another 13 cover PR_S_GAP_1= and the digits 12, so
  // the value reads as 12 although 34 follows in the full text. Dropping two bytes at the end
  // removes the last NUL and the c, leaving the name ab.
  const std::string text = programText({"FLOAT_COUNT=1", "PR_S_GAP_1=1234", "STRING_COUNT=1",
                                        "STRING_FILE_1=abc"});
  // Cut inside the number: the value ends where the bytes end.
  EXPECT_EQ(parseTampura(text.substr(0, 14 + 13)), Calls({parameterCall(15, 12.0f)}));
  // Cut inside the name.
  EXPECT_EQ(parseTampura(text.substr(0, text.size() - 2)),
            Calls({parameterCall(15, 1234.0f), fileCall(0, "ab")}));

  // Sizes of zero and below, and a null pointer with a positive size, must all return without a
  // call. One handler serves the three, since a call from any of them would leave its list
  // non-empty.
  RecordingParameterHandler handler(tampuraParameterTable());
  parseProgramText(handler, text.data(), 0);
  parseProgramText(handler, text.data(), -5);
  parseProgramText(handler, nullptr, 100);
  EXPECT_TRUE(handler.calls.empty());
}

// This entry point expects STRING_COUNT at once, while parseProgramText first consumes one line
// for FLOAT_COUNT. A text that begins with FLOAT_COUNT therefore applies nothing here, even though
// a valid section follows. Parameter keys inside the section are unknown but still use up a
// counted line.
TEST(ProgramTextParser, SoundFileSectionStartsAtTheFirstLine) {
  const ParseCase cases[] = {
      {"the section alone",
       programText({"STRING_COUNT=2", "STRING_FILE_2=::Pancham-20040724-SaSoft",
                    "STRING_FILE_5="}),
       {fileCall(1, "::Pancham-20040724-SaSoft"), fileCall(4, "")}},
      {"a first line other than STRING_COUNT touches no file",
       programText({"FLOAT_COUNT=0", "STRING_COUNT=1", "STRING_FILE_1=a.wav"}),
       {}},
      {"parameter lines are not read here",
       programText({"STRING_COUNT=2", "PR_QUALITY=1", "STRING_FILE_1=a.wav"}),
       {fileCall(0, "a.wav")}},
      {"no bytes", "", {}},
  };
  for (const ParseCase& c : cases) {
    // Created inside the loop because the handler keeps adding to its list, and the comparison
    // expects this case's calls alone.
    RecordingParameterHandler handler(tampuraParameterTable());
    parseSoundFileSection(handler, c.text.data(), static_cast<std::ptrdiff_t>(c.text.size()));
    EXPECT_EQ(handler.calls, c.expected) << c.what;
  }
}

TEST(ProgramTextParser, TampuraTextChangesNothingOnTheShrutiEngine) {
  // All three parameter lines and the file line are well formed and counted, so it is only the
  // shruti table's refusal of their keys that keeps the handler untouched.
  const std::string text = programText(
      {"FLOAT_COUNT=3", "PR_S_1_SEMI=-5", "PR_QUALITY=1", "PR_GT_SEMI=12", "STRING_COUNT=1",
       "STRING_FILE_1=::Pancham-20040724-Sa"});
  EXPECT_TRUE(parse(shrutiParameterTable(), text).empty());
  // The counterpart with the engine's own keys shows that the empty result above does not come
  // from a parser that applies nothing. The expected indices are the shruti's: 15 for the first
  // string's semitones, 30 for the transposition, and slot 2 for file 3.
  const std::string shruti = programText(
      {"FLOAT_COUNT=2", "PR_MV_S_1_SEMI=-7", "PR_MV_GT_SEMI=12", "STRING_COUNT=1",
       "MV_STRING_FILE_3=::Note-Acc-3-G-440"});
  EXPECT_EQ(parse(shrutiParameterTable(), shruti),
            Calls({parameterCall(15, -7.0f), parameterCall(30, 12.0f),
                   fileCall(2, "::Note-Acc-3-G-440")}));
}

// Any bytes, of any length: only indices and slots of the table reach the handler, values and
// names stay within their limits, and no read leaves the block.
TEST(ProgramTextParser, ArbitraryBytesAreReadSafely) {
  // Whole keys and separators are among the pieces because purely random bytes would hardly ever
  // form a line that gets past the count checks. The equals sign and the NUL are listed twice to
  // be drawn twice as often.
  const std::string pieces[] = {"FLOAT_COUNT", "STRING_COUNT", "PR_QUALITY", "STRING_FILE_2",
                                "=", "=", "\0", "\0", "1", "9", "-", "+", ".", "e", "x", " "};
  // A fixed seed makes mt19937 give the same texts on each run, so a failure can be repeated.
  std::mt19937 random(20040724);
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    // From 0 to 39 pieces, so empty texts occur too.
    const size_t pieceCount = random() % 40;
    for (size_t i = 0; i < pieceCount; ++i) {
      // About one piece in eight is a single byte of any value, including those outside ASCII.
      if (random() % 8 == 0) {
        text.push_back(static_cast<char>(random() % 256));
      } else {
        const std::string& piece = pieces[random() % std::size(pieces)];
        // A std::string made from the literal "\0" is empty, since construction stops at the NUL.
        // Empty pieces are therefore turned into a real NUL byte here; without this the texts
        // would have almost no line ends.
        text += piece.empty() ? std::string(1, '\0') : piece;
      }
    }
    for (const HandlerCall& call : parseTampura(text)) {
      if (call.kind == HandlerCall::Kind::Parameter) {
        // PR_QUALITY, index 0, is the one parameter key among the pieces, and STRING_FILE_2, slot
        // 1, the one file key, so other numbers would mean a wrong match.
        EXPECT_EQ(call.index, 0);
      } else {
        EXPECT_EQ(call.index, 1);
        // A name is cut out of the text, so a longer one would hold bytes from elsewhere.
        EXPECT_LE(call.name.size(), text.size());
      }
    }
  }
}

}  // namespace
