// SPDX-License-Identifier: ISC
// The Sa offset added to the general tuning values a host hands the ports, whatever floats they
// are.
#include <gtest/gtest.h>

#include <limits>

#include "lv2/DronePluginKinds.h"
#include "lv2/SaControl.h"
#include "params/RoutedValues.h"

namespace {

TEST(SaOffset, IsAddedToTheGeneralTuningAndSaturatesAtTheIntegerRange) {
  const ParameterTable& table = parameterTableOf(DroneFamily::Tampura);
  const ParameterTableRow& semitones = *rowOfRoute(table, ParameterRoute::GeneralSemitones);
  const ParameterTableRow& cents = *rowOfRoute(table, ParameterRoute::GeneralCents);
  const ParameterTableRow& level = *rowOfRoute(table, ParameterRoute::GeneralLevel);
  constexpr float kMax = static_cast<float>(std::numeric_limits<int32_t>::max());
  constexpr float kMin = static_cast<float>(std::numeric_limits<int32_t>::min());
  struct Case {
    const ParameterTableRow& row;
    float value;
    sa_tuning::TuningParts offset;
    float expected;
  };
  const Case cases[] = {
      {semitones, 3.0f, {11, 0, 0}, 14.0f},
      {semitones, 2.95f, {-2, 0, 0}, 1.0f},       // the value's whole part by the integer rule
      {semitones, 2.5f, {0, 30, 0}, 2.5f},        // no part for this row: the value as it is
      {cents, -40.0f, {0, -30, 0}, -70.0f},
      {level, 0.5f, {11, 30, 5}, 0.5f},           // not a tuning row
      {semitones, 2147483648.0f, {11, 0, 0}, kMax},  // Sa at B3 over the tampura's C3
      {semitones, 1e30f, {11, 0, 0}, kMax},
      {semitones, -2147483648.0f, {-12, 0, 0}, kMin},
      {cents, -1e30f, {0, -50, 0}, kMin},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.row.key << " = " << c.value << " + "
                                    << c.offset.semitones << " semitones " << c.offset.cents
                                    << " cents");
    EXPECT_EQ(withSaOffset(c.row, c.value, c.offset), c.expected);
  }
}

}  // namespace
