// SPDX-License-Identifier: ISC
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "tests/support/TempDir.h"
#include "platform/gui/gui/CFileSelector.h"

namespace {

// AIFF and AIFC share the extension aif, and Wave names wav twice. The dialog filters expected
// below hold each pattern once all the same: "*.aif *.aiff *.aifc *.wav" for the three types
// together and "*.wav" for Wave.
const CFileType kTypes[] = {
    {"AIFF File", "AIFF", "aif", "aiff", "audio/aiff", "audio/x-aiff"},
    {"AIFC File", "AIFC", "aif", "aifc", "audio/x-aifc", nullptr},
    {"Wave File", "WAVE", "wav", "wav", "audio/wav", "audio/x-wav"},
};

class FileSelector : public ::testing::Test {
protected:
  // setDialog is static, so a dialog left in place would outlast its test, and the lambdas set
  // below capture locals by reference that are gone by then.
  void TearDown() override { CFileSelector::setDialog(nullptr); }

  // The size is only what the request claims; buffer_ keeps its 32 bytes, so a caller must pass 32
  // or less.
  CFileSelectRequest request(size_t size) {
    CFileSelectRequest r;
    r.title = "Choose a sound file";
    r.fileTypes = kTypes;
    r.fileTypeCount = 3;
    r.returnPath = buffer_;
    r.returnSize = size;
    return r;
  }

  char buffer_[32];
};

}  // namespace

TEST_F(FileSelector, TheChosenPathReachesTheBuffer) {
  const CFileSelectRequest* seen = nullptr;
  CFileSelector::setDialog([&](const CFileSelectRequest& r) -> std::optional<std::string> {
    seen = &r;
    return "/home/sa/Tampura.wav";
  });
  int effect = 0;
  CFileSelector selector(&effect);
  EXPECT_EQ(selector.getEffect(), &effect);
  CFileSelectRequest r = request(sizeof buffer_);
  EXPECT_EQ(selector.run(&r), 1);
  EXPECT_STREQ(buffer_, "/home/sa/Tampura.wav");
  // Compares addresses: the dialog is handed the caller's own request, not a copy of it.
  ASSERT_EQ(seen, &r);
}

TEST_F(FileSelector, CancelTooLongAndEmptyAnswersGiveZero) {
  struct Case {
    std::optional<std::string> answer;
    size_t size;
  };
  // In the first row of text, 32 letters need 33 bytes with the terminator, one more than the
  // buffer has.
  const Case cases[] = {
      {std::nullopt, 32},
      {std::string(32, 'a'), 32},         // no room for the terminator
      {std::string("/a") + '\0' + "b", 32},  // would be cut to another name
      {std::string(), 32},
      {std::string("/x.wav"), 0},
  };
  CFileSelector selector(nullptr);
  for (const Case& c : cases) {
    CFileSelector::setDialog([&](const CFileSelectRequest&) { return c.answer; });
    // Without the refill, the '\0' left by the round before would pass for an emptied buffer, and
    // the case of size 0 could not show that nothing was written.
    std::memset(buffer_, 'z', sizeof buffer_);
    CFileSelectRequest r = request(c.size);
    EXPECT_EQ(selector.run(&r), 0) << c.answer.value_or("(cancel)");
    if (c.size > 0) {
      EXPECT_EQ(buffer_[0], '\0');
    } else {
      EXPECT_EQ(buffer_[0], 'z');  // a buffer of no size is not touched
    }
  }
  // The longest path that fits.
  CFileSelector::setDialog([](const CFileSelectRequest&) { return std::string(30, 'a'); });
  // 30 letters and the terminator fill the 31 bytes exactly.
  CFileSelectRequest r = request(31);
  EXPECT_EQ(selector.run(&r), 1);
  EXPECT_EQ(std::strlen(buffer_), 30u);
  EXPECT_EQ(selector.run(nullptr), 0);
}

namespace {

// Stand-ins for the desktop's dialog programs in a folder that becomes the whole PATH: each
// writes the arguments it got, one a line, beside itself and answers as it is told.
class DesktopDialog : public FileSelector {
protected:
  // With the temporary folder as the whole PATH, only programs put there by install() can be
  // found, whatever the machine has. The scripts still run, since /bin/sh is named in full and
  // printf is built into the usual shells.
  void SetUp() override {
    const char* path = std::getenv("PATH");
    savedPath_ = path ? path : "";
    setenv("PATH", dir_.path.c_str(), 1);
  }
  void TearDown() override {
    // PATH belongs to the whole process, so it has to be put back for the tests that follow. This
    // override hides the base version, which must be called to clear the dialog.
    setenv("PATH", savedPath_.c_str(), 1);
    FileSelector::TearDown();
  }

  // The answer stands between single quotes in the script, so it must not hold one itself; a line
  // end in it is printed as it is. Installing the same program again replaces its script.
  void install(const std::string& program, const std::string& answer, int status = 0) {
    const std::string script = dir_.file(program);
    std::ofstream out(script);
    out << "#!/bin/sh\n"
        << "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << dir_.file(program + ".args")
        << "'\n"
        << "printf '%s' '" << answer << "'\n"
        << "exit " << status << "\n";
    // Closing writes out the buffered text before the script is run, and Linux can refuse to
    // execute a file that is still open for writing.
    out.close();
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  }
  // A program that never ran has left no file, so the stream fails to open and the list is empty.
  // The tests use that to show that a dialog was not started.
  std::vector<std::string> argumentsOf(const std::string& program) {
    std::ifstream in(dir_.file(program + ".args"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  fixtures::TempDir dir_;
  std::string savedPath_;
};

// Holds characters a shell would act on: a semicolon, quotes, a variable, backquotes and a star.
// Arriving unchanged as one argument shows that no shell has read it.
const char* const kAwkwardTitle = "Choose a file; rm -rf \"$HOME\" `id` *";

}  // namespace

TEST_F(DesktopDialog, ZenityGetsItsArgumentsAsTheyStandAndItsLineEndIsDropped) {
  install("zenity", "/home/sa/Tampura 1.wav\n");
  install("kdialog", "/wrong\n");
  CFileSelector selector(nullptr);
  CFileSelectRequest r = request(sizeof buffer_);
  r.title = kAwkwardTitle;
  EXPECT_EQ(selector.run(&r), 1);
  EXPECT_STREQ(buffer_, "/home/sa/Tampura 1.wav");
  EXPECT_EQ(argumentsOf("zenity"),
            (std::vector<std::string>{
                "--file-selection", std::string("--title=") + kAwkwardTitle,
                "--file-filter=AIFF File, AIFC File, Wave File | *.aif *.aiff *.aifc *.wav",
                "--file-filter=AIFF File | *.aif *.aiff", "--file-filter=AIFC File | *.aif *.aifc",
                "--file-filter=Wave File | *.wav"}));
  EXPECT_TRUE(argumentsOf("kdialog").empty());  // not run
}

TEST_F(DesktopDialog, CancelOrAnAnswerTooLongGivesZero) {
  CFileSelector selector(nullptr);
  // Exit status 1 with nothing printed is how a cancelled dialog answers.
  install("zenity", "", 1);
  install("kdialog", "/wrong\n");
  CFileSelectRequest r = request(sizeof buffer_);
  EXPECT_EQ(selector.run(&r), 0);
  EXPECT_EQ(buffer_[0], '\0');
  EXPECT_TRUE(argumentsOf("kdialog").empty());  // a cancel is not asked again elsewhere

  install("zenity", std::string(40, 'a') + "\n");
  EXPECT_EQ(selector.run(&r), 0);
  EXPECT_EQ(buffer_[0], '\0');
}

TEST_F(DesktopDialog, KdialogWhenThereIsNoZenityAndZeroWhenThereIsNeither) {
  CFileSelector selector(nullptr);
  CFileSelectRequest r = request(sizeof buffer_);
  testing::internal::CaptureStderr();
  EXPECT_EQ(selector.run(&r), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "no file dialog to choose a file with: install zenity (or kdialog)\n");

  // The selector that failed a moment ago finds kdialog now, so the search for a program is made
  // anew at each run.
  install("kdialog", "/home/sa/Sa.aif\n");
  r.title = kAwkwardTitle;
  EXPECT_EQ(selector.run(&r), 1);
  EXPECT_STREQ(buffer_, "/home/sa/Sa.aif");
  // kdialog takes the patterns before the bar and the name after it, the other way round from
  // zenity.
  EXPECT_EQ(argumentsOf("kdialog"),
            (std::vector<std::string>{"--title", kAwkwardTitle, "--getopenfilename", ".",
                                      "*.aif *.aiff *.aifc *.wav|AIFF File, AIFC File, Wave File",
                                      "*.aif *.aiff|AIFF File", "*.aif *.aifc|AIFC File",
                                      "*.wav|Wave File"}));
}
