// SPDX-License-Identifier: ISC
#include <gtest/gtest.h>

#include <string>

#include "platform/corefoundation/cf/URL.h"

// Checks how a URL joins a name to its base folder and hands the path back, either as a string or
// into a caller's buffer. The flag chooses between the resolved path and the name as given. An
// absolute name ignores the base, and a trailing slash on the base is not doubled.
TEST(URL, ResolvesAgainstItsBaseFolder) {
  const auto url = cf::URL::relativeTo("tone.spcmi", "/b/Contents/Resources");
  EXPECT_EQ(url.fileSystemPath(true), "/b/Contents/Resources/tone.spcmi");
  EXPECT_EQ(url.fileSystemPath(false), "tone.spcmi");
  EXPECT_EQ(cf::URL::relativeTo("tone.aif", "/b/").fileSystemPath(true), "/b/tone.aif");
  EXPECT_EQ(cf::URL::relativeTo("/abs/tone.aif", "/b").fileSystemPath(true), "/abs/tone.aif");
  EXPECT_EQ(cf::URL::fromPath("rel/x").fileSystemPath(true), "rel/x");
}

TEST(URL, PathIsWrittenOnlyWhenItFitsWithItsTerminator) {
  const std::string base = "/" + std::string(499, 'd');  // 500 characters
  const auto fits = cf::URL::relativeTo(std::string(10, 'f'), base);  // 511 characters
  const auto tooLong = cf::URL::relativeTo(std::string(11, 'f'), base);  // 512 characters

  // 511 characters and the terminator fill these 512 bytes exactly; one more character is refused.
  char buffer[512];
  ASSERT_TRUE(fits.fileSystemPath(true, buffer, sizeof buffer));
  EXPECT_EQ(std::string(buffer), fits.fileSystemPath(true));

  EXPECT_FALSE(tooLong.fileSystemPath(true, buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "");
  EXPECT_FALSE(fits.fileSystemPath(true, buffer, 0));
  EXPECT_FALSE(fits.fileSystemPath(true, nullptr, 512));
}
