// SPDX-License-Identifier: ISC
#include <gtest/gtest.h>

#include "platform/corefoundation/cf/String.h"

TEST(String, IsMadeOnlyFromASCII) {
  const auto s = cf::String::fromASCII("Pancham-20040724-Sa");
  ASSERT_TRUE(s);
  EXPECT_STREQ(s->c_str(), "Pancham-20040724-Sa");
  EXPECT_EQ(s->length(), 19u);

  EXPECT_TRUE(cf::String::fromASCII("\x7F ~"));
  ASSERT_TRUE(cf::String::fromASCII(""));
  EXPECT_TRUE(cf::String::fromASCII("")->empty());

  EXPECT_FALSE(cf::String::fromASCII("T\xC3\xB3n"));  // UTF-8 for "Ton" with an accent
  EXPECT_FALSE(cf::String::fromASCII("\x80"));
  EXPECT_FALSE(cf::String::fromASCII(nullptr));
}

TEST(String, LowerCasesOnlyLetters) {
  const auto s = cf::String::fromASCII("Note-Acc-3-E-440_XYZ@[`{");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->lowercased().str(), "note-acc-3-e-440_xyz@[`{");
  EXPECT_EQ(s->str(), "Note-Acc-3-E-440_XYZ@[`{");  // the original stays as it was
}

TEST(String, FromUTF8TakesOnlyWellFormedText) {
  struct Case {
    const char* bytes;
    bool accepted;
  } cases[] = {
      {"Pancham Accordeon E", true},
      {"T\xC3\xB3n", true},                // two-byte character
      {"\xE0\xA4\xB8\xE0\xA4\xBE", true},  // two three-byte characters
      {"\xF0\x9F\x8E\xB5", true},          // four bytes, above U+FFFF
      {"", true},
      {"T\xC3", false},                    // cut short
      {"\xC3\x28", false},                 // bad continuation
      {"\xC0\xAF", false},                 // overlong '/'
      {"\xE0\x80\xAF", false},             // overlong, three bytes
      {"\xED\xA0\x80", false},             // a surrogate
      {"\xF4\x90\x80\x80", false},         // above U+10FFFF
      {"\x80", false},                     // continuation alone
      {"\xFF", false},
  };
  for (const Case& c : cases) {
    const auto s = cf::String::fromUTF8(c.bytes);
    EXPECT_EQ(s.has_value(), c.accepted) << c.bytes;
    if (s) {
      EXPECT_EQ(s->str(), c.bytes);
    }
  }
  EXPECT_FALSE(cf::String::fromUTF8(std::string_view("a\0b", 3)));  // a zero byte
  EXPECT_TRUE(cf::String().empty());
}
