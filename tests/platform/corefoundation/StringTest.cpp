#include <gtest/gtest.h>

#include "cf/String.h"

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
