// SPDX-License-Identifier: ISC
// The command lines of dronehost's editor subcommands, screenshot and edit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/CommandLine.h"
#include "host/HostFailure.h"

using namespace dronehost;

namespace {

// Puts the program name in front as argv[0], so each test lists just what follows it. The pointers
// borrow the characters of args, and no null pointer closes the array: argc is the parser's one
// bound.
CommandLineResult parseEditorLine(const std::vector<std::string>& args) {
  std::vector<const char*> argv{"dronehost"};
  for (const auto& a : args) argv.push_back(a.c_str());
  return CommandLine::parse(static_cast<int>(argv.size()), argv.data());
}

}  // namespace

TEST(EditorCommandLine, ScreenshotAndEditTakeTheComponentsSettingsAndALanguage) {
  const CommandLineResult shot =
      parseEditorLine({"screenshot", "-c", "shruti", "-p", "2", "--set", "PR_GAIN=0.5",
                       "--file", "1=a.wav", "--state", "s.aupreset", "--lang", "fr", "-o",
                       "editor.png"});
  // An assertion that ends the test, since the lines below dereference options, which is empty for
  // a refused line; text then gives the reason.
  ASSERT_TRUE(shot.options) << shot.text;
  EXPECT_EQ(shot.options->command, Command::Screenshot);
  EXPECT_EQ(shot.options->component, ComponentKind::Shruti);
  EXPECT_EQ(shot.options->preset->number, 2);
  EXPECT_EQ(shot.options->settings.size(), 1u);
  EXPECT_EQ(shot.options->files.size(), 1u);
  EXPECT_EQ(shot.options->stateFile, "s.aupreset");
  EXPECT_EQ(shot.options->language, "fr");
  EXPECT_EQ(shot.options->output, "editor.png");

  // An effect is edited over silence unless given an input; the language defaults to the
  // user's locale.
  const CommandLineResult edit = parseEditorLine({"edit", "-c", "tampura-effect", "-r", "44100"});
  ASSERT_TRUE(edit.options) << edit.text;
  EXPECT_EQ(edit.options->command, Command::Edit);
  EXPECT_EQ(edit.options->component, ComponentKind::TampuraEffect);
  // edit takes a rate, while the table of wrong lines below has screenshot refusing the same -r.
  EXPECT_EQ(edit.options->rate, 44100);
  EXPECT_TRUE(edit.options->input.empty());
  EXPECT_EQ(edit.options->language, "");
  EXPECT_FALSE(edit.options->screenshotAfter);

  // --screenshot-after consumes two arguments, the seconds, which may have a fraction, and then
  // the file to write.
  const CommandLineResult timed =
      parseEditorLine({"edit", "--lang", "en", "--screenshot-after", "2.5", "shot.png"});
  ASSERT_TRUE(timed.options) << timed.text;
  EXPECT_EQ(timed.options->screenshotAfter, 2.5);
  EXPECT_EQ(timed.options->screenshotPath, "shot.png");
}

TEST(EditorCommandLine, AWrongLineIsOneLineNamingTheBadInput) {
  struct Case {
    std::vector<std::string> args;
    const char* named;
  };
  // The -r and -o rows show that an option of one subcommand is unknown to the other. The
  // --screenshot-after rows fail in turn on a missing file name, seconds that are no number,
  // seconds out of range and an empty file name.
  const Case cases[] = {
      {{"screenshot"}, "--output"},
      {{"screenshot", "-o", "a.png", "--lang", "de"}, "--lang 'de': not en or fr"},
      {{"screenshot", "-o", "a.png", "-r", "44100"}, "no option '-r'"},
      {{"edit", "--screenshot-after", "2"}, "--screenshot-after"},
      {{"edit", "--screenshot-after", "soon", "a.png"}, "'soon': not a number of seconds"},
      {{"edit", "--screenshot-after", "-1", "a.png"}, "'-1': must be 0 to 3600 seconds"},
      {{"edit", "--screenshot-after", "1", ""}, "--screenshot-after '': empty file name"},
      {{"edit", "-o", "a.png"}, "no option '-o'"},
  };
  for (const auto& c : cases) {
    std::string line;
    for (const auto& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    const CommandLineResult r = parseEditorLine(c.args);
    EXPECT_EQ(r.exitCode, kExitUsage);
    EXPECT_FALSE(r.options);
    // No line break is allowed even at the end of the message.
    EXPECT_EQ(r.text.find('\n'), std::string::npos);
    EXPECT_NE(r.text.find(c.named), std::string::npos) << r.text;
  }
}

TEST(EditorCommandLine, TheTestOptionIsNotInTheHelp) {
  const CommandLineResult help = parseEditorLine({"edit", "--help"});
  EXPECT_EQ(help.exitCode, kExitSuccess);
  // Finding --lang first shows there is real help text; an empty one would pass the next check.
  EXPECT_NE(help.text.find("--lang"), std::string::npos);
  EXPECT_EQ(help.text.find("--screenshot-after"), std::string::npos);
}
