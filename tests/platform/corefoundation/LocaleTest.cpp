// SPDX-License-Identifier: ISC
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/corefoundation/cf/Locale.h"

namespace {

// Sets or clears the three locale variables for one test and puts the old values back.
class LocaleEnvironment : public ::testing::Test {
protected:
  // Listed from the strongest to the weakest, the order the precedence test confirms. The loops
  // below count to 3, so a further name needs those bounds and the size of saved changed too.
  static constexpr const char* kVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};

  void SetUp() override {
    for (int i = 0; i < 3; ++i) {
      const char* value = std::getenv(kVariables[i]);
      // Copied into a string, since the pointer from getenv may not survive the unsetenv that
      // follows. An empty optional keeps "was not set" apart from "was set to nothing".
      saved[i] = value ? std::optional<std::string>(value) : std::nullopt;
      unsetenv(kVariables[i]);
    }
  }
  void TearDown() override {
    for (int i = 0; i < 3; ++i) {
      if (saved[i]) {
        setenv(kVariables[i], saved[i]->c_str(), 1);
      } else {
        // Needed for a variable that was unset before but that the test has set.
        unsetenv(kVariables[i]);
      }
    }
  }
  static void set(const char* variable, const char* value) { setenv(variable, value, 1); }

  std::optional<std::string> saved[3];
};

}  // namespace

TEST(LocaleIdentifier, KeepsLanguageAndTerritoryOnly) {
  struct Case {
    const char* posix;
    const char* identifier;
  };
  // Encoding and modifier are cut off, so fr_CA.ISO-8859-1@x leaves fr_CA. Names that are no plain
  // language and territory give en_US. The slash in fr_FR/../x spoils the whole name, so it does
  // not pass as fr_FR.
  const Case cases[] = {
      {"fr_FR.UTF-8", "fr_FR"},  {"de_DE@euro", "de_DE"},      {"fr_CA.ISO-8859-1@x", "fr_CA"},
      {"fr", "fr"},              {"en_GB", "en_GB"},           {"C", "en_US"},
      {"POSIX", "en_US"},        {"C.UTF-8", "en_US"},         {"", "en_US"},
      {".UTF-8", "en_US"},       {"fr_FR/../x", "en_US"},      {"f\xC3\xA9", "en_US"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cf::Locale::identifierOf(c.posix).str(), c.identifier) << '"' << c.posix << '"';
  }
}

TEST_F(LocaleEnvironment, FollowsTheVariablesInPrecedenceOrder) {
  EXPECT_EQ(cf::Locale::current().str(), "en_US");  // none set
  set("LANG", "de_DE.UTF-8");
  EXPECT_EQ(cf::Locale::current().str(), "de_DE");
  set("LC_MESSAGES", "fr_FR.UTF-8");
  EXPECT_EQ(cf::Locale::current().str(), "fr_FR");
  set("LC_ALL", "C");
  // C counts as a real setting here: it wins over the French LC_MESSAGES instead of being passed
  // over.
  EXPECT_EQ(cf::Locale::current().str(), "en_US");
  set("LC_ALL", "");  // empty counts as not set
  EXPECT_EQ(cf::Locale::current().str(), "fr_FR");
}
