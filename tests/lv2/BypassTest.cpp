// SPDX-License-Identifier: ISC
// The host's bypass through the lv2:enabled port: the drone fades out and in over about 20 ms,
// and a bypassed effect passes its input as it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/lv2/LV2TestHost.h"

namespace {

using lv2test::Instance;

constexpr double kRate = 48000.0;
constexpr uint32_t kBlock = 256;
constexpr size_t kFade = 960;  // 20 ms

struct Kind {
  const char* uri;
  bool effect;
};

class Bypass : public testing::TestWithParam<Kind> {};

// A quiet tone, for the effect to pass.
std::vector<float> input(size_t frames) {
  std::vector<float> x(frames);
  for (size_t k = 0; k < frames; ++k) x[k] = 0.1f * static_cast<float>(std::sin(0.01 * static_cast<double>(k)));
  return x;
}

}  // namespace

TEST_P(Bypass, FadesTheDroneOutAndInAroundTheSwitch) {
  Instance steady(GetParam().uri, kRate), switched(GetParam().uri, kRate);
  ASSERT_TRUE(steady.ok() && switched.ok());
  for (Instance* instance : {&steady, &switched}) {
    instance->applyPreset(0);
    // The tampura's plucks then play alike in both (a shruti box has no such port).
    instance->setControl("pluck_variation", 0.0f);
  }
  const size_t on = 40 * kBlock, off = 20 * kBlock;  // the frames before each switch
  const std::vector<float> in = input(on + off + 20 * kBlock);
  const std::vector<float>* through = GetParam().effect ? &in : nullptr;
  std::vector<float> a, b, ignored;
  auto run = [&](Instance& instance, std::vector<float>& out, size_t from, size_t frames) {
    std::vector<float> part(through ? through->begin() + from : in.begin(),
                            through ? through->begin() + from + frames : in.begin());
    instance.render(static_cast<uint32_t>(frames), {kBlock}, out, ignored,
                    through ? &part : nullptr, through ? &part : nullptr);
  };
  run(steady, a, 0, on + off);
  run(switched, b, 0, on);
  switched.setControl("enabled", 0.0f);
  run(switched, b, on, off);

  // Up to the switch the same drone; then the drone alone is scaled, from 1 down to 0 in 20 ms.
  const auto drone = [&](const std::vector<float>& out, size_t k) {
    return out[k] - (through ? in[k] : 0.0f);
  };
  for (size_t k = 0; k < on; ++k) ASSERT_EQ(b[k], a[k]) << k;
  double peak = 0.0;
  for (size_t k = on; k < on + kFade; ++k) peak = std::max(peak, std::fabs(static_cast<double>(drone(a, k))));
  ASSERT_GT(peak, 1e-3);
  for (size_t k = on; k < on + off; ++k) {
    const double expected = std::max(0.0, 1.0 - static_cast<double>(k - on + 1) / kFade);
    ASSERT_NEAR(drone(b, k), drone(a, k) * expected, 1e-6 + 1e-5 * peak) << k - on;
  }
  // Bypassed: silence, or the input exactly.
  for (size_t k = on + kFade; k < on + off; ++k) ASSERT_EQ(b[k], through ? in[k] : 0.0f) << k;

  // Enabled again: the drone comes back within 20 ms, from nothing.
  switched.setControl("enabled", 1.0f);
  const size_t back = b.size();
  run(switched, b, on + off, 20 * kBlock);
  double late = 0.0;
  for (size_t k = back; k < b.size(); ++k) {
    const double ramp = std::min(1.0, static_cast<double>(k - back + 1) / kFade);
    ASSERT_LE(std::fabs(drone(b, k)), ramp * 4.0 * peak + 1e-6) << k - back;
    if (k >= back + kFade) late = std::max(late, std::fabs(static_cast<double>(drone(b, k))));
  }
  EXPECT_GT(late, 0.25 * peak);
}

INSTANTIATE_TEST_SUITE_P(Bundle, Bypass,
                         testing::Values(Kind{"urn:ovnr:drones:miravel", false},
                                         Kind{"urn:ovnr:drones:kelvaro-effect", true}),
                         [](const testing::TestParamInfo<Kind>& each) {
                           return std::string(each.param.effect ? "Effect" : "Instrument");
                         });
