// SPDX-License-Identifier: ISC
// The manual page and the bash completion are made from the option tables: every option of
// every command is in both, and the files the build makes are those texts.
#include <gtest/gtest.h>

#include <string>

#include "host/CommandLine.h"
#include "host/CommandLineApp.h"
#include "tests/host/DronehostRun.h"

using namespace dronehost;

TEST(CommandLineDocs, TheManualPageAndTheCompletionListEveryOption) {
  const std::string page = CommandLine::manualPage();
  const std::string completion = CommandLine::bashCompletion();
  // roff writes a minus as "\-".
  auto inRoff = [](std::string text) {
    for (size_t at = 0; (at = text.find('-', at)) != std::string::npos; at += 2) text.insert(at, "\\");
    return text;
  };
  RawOptions raw;
  const CommandLineApp line(raw);
  size_t options = 0;
  for (const auto& [sub, command] : line.subcommands) {
    const std::string name = sub->get_name();
    SCOPED_TRACE(name);
    EXPECT_NE(page.find(".SS " + name + "\n"), std::string::npos);
    const size_t caseAt = completion.find("    " + name + ") options='");
    ASSERT_NE(caseAt, std::string::npos);
    std::string words = completion.substr(caseAt, completion.find('\n', caseAt) - caseAt);
    for (char& c : words) c = c == '\'' ? ' ' : c;
    for (const CLI::Option* option :
         sub->get_options([](const CLI::Option* o) { return !o->get_group().empty(); })) {
      ++options;
      for (const std::string& l : option->get_lnames()) {
        EXPECT_NE(page.find(inRoff("--" + l)), std::string::npos) << l;
        EXPECT_NE(words.find(" --" + l), std::string::npos) << l;
      }
      for (const std::string& s : option->get_snames())
        EXPECT_NE(words.find(" -" + s + " "), std::string::npos) << s;
    }
    EXPECT_EQ(words.find("--screenshot-after"), std::string::npos);  // for tests only
  }
  EXPECT_GT(options, 0u);
  for (const std::string& component : CommandLineApp::componentNames())
    EXPECT_NE(completion.find(component), std::string::npos) << component;

  EXPECT_EQ(dronehost_run::slurp(DRONEHOST_MAN_PAGE), page);
  EXPECT_EQ(dronehost_run::slurp(DRONEHOST_COMPLETION), completion);
}
