// SPDX-License-Identifier: ISC
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/params/RecordingParameterHandler.h"
#include "params/ShrutiParameterTable.h"
#include "params/SoundFileStateText.h"
#include "params/TampuraParameterTable.h"

namespace {

using Calls = std::vector<HandlerCall>;

// The length goes along with the pointer, so a text that holds NUL bytes is handed over whole
// instead of ending at the first one.
void read(RecordingParameterHandler& handler, const std::string& text) {
  readSoundFileStateText(handler, text.data(), static_cast<std::ptrdiff_t>(text.size()));
}

// The two engines share the count line but not the key prefix: STRING_FILE_ for the tampura table,
// MV_STRING_FILE_ for the shruti table. A slot without a name still gets its line, so the count
// stays 5 on a fresh engine.
TEST(SoundFileStateText, FreshEngineWritesFiveEmptyNames) {
  const RecordingParameterHandler tampura(tampuraParameterTable());
  EXPECT_EQ(writeSoundFileStateText(tampura),
            programText({"STRING_COUNT=5", "STRING_FILE_1=", "STRING_FILE_2=", "STRING_FILE_3=",
                         "STRING_FILE_4=", "STRING_FILE_5="}));
  const RecordingParameterHandler shruti(shrutiParameterTable());
  EXPECT_EQ(writeSoundFileStateText(shruti),
            programText({"STRING_COUNT=5", "MV_STRING_FILE_1=", "MV_STRING_FILE_2=",
                         "MV_STRING_FILE_3=", "MV_STRING_FILE_4=", "MV_STRING_FILE_5="}));
}

// Slots count from 0 in the handler and from 1 in the keys, so slot 2 is written as STRING_FILE_3.
// Reading back calls the handler for the empty slots too, which lets a loaded state replace a name
// that was set there before.
TEST(SoundFileStateText, WritesEachSlotsNameAndReadsItBack) {
  RecordingParameterHandler saved(tampuraParameterTable());
  saved.setStringFileName(0, "::Pancham-20040724-Sa");
  saved.setStringFileName(2, "/home/me/Tampura Sa.wav");
  saved.setStringFileName(4, std::string(511, 'z'));
  const std::string text = writeSoundFileStateText(saved);
  EXPECT_EQ(text, programText({"STRING_COUNT=5", "STRING_FILE_1=::Pancham-20040724-Sa",
                               "STRING_FILE_2=", "STRING_FILE_3=/home/me/Tampura Sa.wav",
                               "STRING_FILE_4=", "STRING_FILE_5=" + std::string(511, 'z')}));

  RecordingParameterHandler restored(tampuraParameterTable());
  read(restored, text);
  EXPECT_EQ(restored.calls,
            Calls({fileCall(0, "::Pancham-20040724-Sa"), fileCall(1, ""),
                   fileCall(2, "/home/me/Tampura Sa.wav"), fileCall(3, ""),
                   fileCall(4, std::string(511, 'z'))}));
}

// The name is 25 bytes: 5 for a.wav, the NUL, and 19 that look like a file line of their own. If
// that tail reached the text, it could be read as a line setting slot 1 to b.wav; slot 1 has to
// come back empty.
TEST(SoundFileStateText, NameHoldingANulIsWrittenUpToIt) {
  RecordingParameterHandler saved(tampuraParameterTable());
  saved.setStringFileName(0, std::string("a.wav\0STRING_FILE_2=b.wav", 25));
  RecordingParameterHandler restored(tampuraParameterTable());
  read(restored, writeSoundFileStateText(saved));
  ASSERT_EQ(restored.calls.size(), 5u);
  EXPECT_EQ(restored.calls[0], fileCall(0, "a.wav"));
  EXPECT_EQ(restored.calls[1], fileCall(1, ""));
}

TEST(SoundFileStateText, ReadingTouchesOnlyTheNamedSlots) {
  struct Case {
    const char* what;
    std::string text;
    Calls expected;
  };
  // Traced for the first case: the keys ending in 2 and 5 give calls for slots 1 and 4, and slots
  // 0, 2 and 3 get no call. In the second, the foreign line does not stop the reading, so
  // STRING_FILE_3 still arrives. Without STRING_COUNT on the first line nothing is read, even when
  // the count follows later. A count of 9 with one line present ends quietly with the text.
  const Case cases[] = {
      {"two lines, one with an empty name",
       programText({"STRING_COUNT=2", "STRING_FILE_2=::Pancham-20040724-SaSoft",
                    "STRING_FILE_5="}),
       {fileCall(1, "::Pancham-20040724-SaSoft"), fileCall(4, "")}},
      {"keys of the other engine are skipped",
       programText({"STRING_COUNT=2", "MV_STRING_FILE_1=::Note-Acc-3-E-440", "STRING_FILE_3=c"}),
       {fileCall(2, "c")}},
      {"a first line other than STRING_COUNT", programText({"STRING_FILE_1=a", "STRING_COUNT=1"}),
       {}},
      {"an empty block", "", {}},
      {"a count beyond the lines present", programText({"STRING_COUNT=9", "STRING_FILE_4=d"}),
       {fileCall(3, "d")}},
  };
  for (const Case& c : cases) {
    // A new handler for each case keeps the recorded calls of one case out of the next comparison.
    RecordingParameterHandler handler(tampuraParameterTable());
    read(handler, c.text);
    EXPECT_EQ(handler.calls, c.expected) << c.what;
  }
}

}  // namespace
