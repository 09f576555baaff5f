// SPDX-License-Identifier: ISC
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "listeners/OptionChangeListener.h"

namespace {

// The compiler's date form, as "Apr 14 2009"; a day below 10 is padded with a space.
bool isCompilerDate(const std::string& date) {
  const std::string months = "JanFebMarAprMayJunJulAugSepOctNovDec";
  const auto digit = [&](std::size_t i) {
    return std::isdigit(static_cast<unsigned char>(date[i]));
  };
  if (date.size() != 11) return false;
  const std::size_t month = months.find(date.substr(0, 3));
  return month != std::string::npos && month % 3 == 0 && date[3] == ' ' &&
         (date[4] == ' ' || (date[4] >= '1' && date[4] <= '3')) && digit(5) && date[6] == ' ' &&
         digit(7) && digit(8) && digit(9) && digit(10);
}

// What a host view gives: the quality only, every other operation left to its default.
class QualityOnly : public OptionChangeListener {
public:
  void setQuality(int32_t value) override { quality = value; }
  int32_t getQuality() const override { return quality; }
  int32_t quality = 0;
};

TEST(OptionChangeListener, DefaultsNameAnUnknownVersionAndTheBuildDay) {
  QualityOnly listener;
  EXPECT_STREQ(listener.getVersion(), "Version ?");
  const std::string date = listener.getBuildDate();
  EXPECT_TRUE(isCompilerDate(date)) << date;
}

}  // namespace
