// SPDX-License-Identifier: ISC
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "resources/BridgeContact.h"
#include "resources/Decimator.h"
#include "resources/ModalString.h"
#include "resources/PluckPulse.h"
#include "resources/RaisedCosineWindow.h"
#include "resources/SpectralPeak.h"

namespace {

constexpr double kRate = 88200.0;

// The string of the built-in tampura without losses, so its energy can only move around.
ModalString::Material lossless() {
  ModalString::Material m;
  m.s0 = m.s1 = m.s3 = 0.0;
  return m;
}

}  // namespace

TEST(BridgeContact, EachStepSolvesTheDiscreteGradientEquation) {
  const BridgeContact contact(4.39e8, 0.0);
  struct Case {
    const char* what;
    double yPrev, w, m;
  };
  const Case cases[] = {
      {"free, stays free", 1e-5, 2e-6, 3e-5},
      {"free, moving away", 1e-5, -2e-6, 3e-5},  // free motion stays above the bridge
      {"free, would pass through", 1e-6, -5e-6, 3e-5},
      {"at the bridge, pushed into it", 0.0, -1e-6, 3e-5},
      {"pressed in, pushed further", -1e-8, -1e-7, 3e-5},
      {"pressed in, leaving fast", -1e-9, 5e-6, 3e-5},
      {"pressed in, leaving slowly", -1e-9, 1e-9, 3e-5},
      {"a soft coupling", -1e-6, -1e-6, 1e-12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const BridgeContact::Step s = contact.solve(c.yPrev, c.w, c.m);
    ASSERT_TRUE(std::isfinite(s.change) && std::isfinite(s.force));
    EXPECT_GE(s.force, 0.0);
    // The rest of the system: y_next = y_prev + w + m F.
    EXPECT_NEAR(s.change, c.w + c.m * s.force,
                1e-12 * (std::abs(c.w) + std::abs(s.change)) + 1e-20);
    // The force is the discrete gradient of the contact potential between the two positions.
    const double dV = contact.potential(c.yPrev + s.change) - contact.potential(c.yPrev);
    if (std::abs(s.change) > 1e-15) {
      EXPECT_NEAR(s.force, -dV / s.change, 1e-9 * std::max(1.0, s.force));
    }
    // The force as a function of the change, which the solver of several points uses: the same
    // force at the solution, and its derivative the slope of the force around it.
    const BridgeContact::Slope at = contact.forceAt(c.yPrev, s.change);
    EXPECT_NEAR(at.force, s.force, 1e-9 * std::max(1.0, s.force));
    const double h = 1e-6 * std::abs(s.change) + 1e-18;
    const double numeric = (contact.forceAt(c.yPrev, s.change + h).force -
                            contact.forceAt(c.yPrev, s.change - h).force) /
                           (2.0 * h);
    EXPECT_LE(at.derivative, 0.0);
    EXPECT_NEAR(at.derivative, numeric, 1e-4 * std::abs(numeric) + 1e-3);
  }
}

TEST(BridgeContact, NoForceUnlessTheStringReachesTheBridge) {
  const BridgeContact contact(1e8, 1e-4);  // a bridge standing 0.1 mm high
  EXPECT_EQ(contact.solve(2e-4, 1e-5, 1e-5).force, 0.0);
  EXPECT_EQ(contact.solve(2e-4, -5e-5, 1e-5).force, 0.0);  // ends at 0.15 mm, still clear
  EXPECT_GT(contact.solve(2e-4, -2e-4, 1e-5).force, 0.0);
  EXPECT_EQ(contact.potential(1e-4), 0.0);
  EXPECT_DOUBLE_EQ(contact.potential(0.0), 0.5 * 1e8 * 1e-8);
}

TEST(ModalString, EnergyIsConservedWithoutLossesThroughBridgeContactAndThread) {
  ModalString::Thread thread;
  thread.damping = 0.0;
  // A bridge of one contact, and a curved one of five that the string lands on in turn.
  ModalString::Bridge curved;
  curved.window = {0.010, 0.003};
  curved.points = 5;
  curved.crestAt = 0.0105;
  curved.fall = 10e-6;
  for (const ModalString::Bridge& bridge : {ModalString::Bridge{}, curved}) {
    SCOPED_TRACE(bridge.points);
    ModalString string(lossless(), bridge, thread, {0.38, 0.008}, kRate);
    const PluckPulse pluck;
    const auto pluckSteps = static_cast<int>(pluck.duration() * kRate) + 2;
    for (int n = 0; n < pluckSteps; ++n) string.step(pluck.force(n / kRate));
    const double e0 = string.energy();
    ASSERT_GT(e0, 0.0);
    double lowest = e0, highest = e0;
    int contacts = 0;
    double previousForce = 0.0;
    for (int n = 0; n < 40000; ++n) {
      string.step(0.0);
      lowest = std::min(lowest, string.energy());
      highest = std::max(highest, string.energy());
      // The support force jumps whenever the string lands on the bridge: count the landings.
      const double f = string.bridgeForce();
      if (std::abs(f - previousForce) > 0.05) ++contacts;
      previousForce = f;
    }
    EXPECT_GT(contacts, 1000) << "the string hardly struck the bridge";
    EXPECT_LT((highest - lowest) / e0, 1e-9);
  }
}

TEST(ModalString, EnergyOnlyFallsWithDampingAndTheThreadsLoss) {
  ModalString string(ModalString::Material{}, ModalString::Bridge{}, ModalString::Thread{},
                     {0.38, 0.008}, kRate);
  const PluckPulse pluck;
  const auto pluckSteps = static_cast<int>(pluck.duration() * kRate) + 2;
  for (int n = 0; n < pluckSteps; ++n) string.step(pluck.force(n / kRate));
  double previous = string.energy();
  const double start = previous;
  for (int n = 0; n < 20000; ++n) {
    string.step(0.0);
    ASSERT_LE(string.energy(), previous * (1.0 + 1e-12)) << "step " << n;
    previous = string.energy();
  }
  EXPECT_LT(previous, 0.9 * start);
}

TEST(ModalString, ModesHaveTheStiffStringsFrequenciesAndDecays) {
  const ModalString string(ModalString::Material{}, std::nullopt, std::nullopt, {0.38, 0.008},
                           kRate);
  // f_i = i f_1 sqrt(1 + B i^2), B = pi^2 EI / (T L^2); the 133 modes up to 20 kHz are kept.
  const ModalString::Material m;
  const double f1 = 0.5 / m.length * std::sqrt(m.tension / m.massPerLength);
  const double B =
      std::numbers::pi * std::numbers::pi * m.bendingStiffness / (m.tension * m.length * m.length);
  ASSERT_EQ(string.modeCount(), 133u);
  for (size_t i : {0u, 9u, 99u, 132u}) {
    const double n = static_cast<double>(i + 1);
    EXPECT_NEAR(string.modeFrequency(i), n * f1 * std::sqrt(1.0 + B * n * n), 1e-9 * n * f1);
  }
  // Reverberation times (60 dB) of the lossy string's partials.
  const std::pair<size_t, double> t60[] = {{1, 11.0}, {10, 7.0}, {20, 3.0}, {40, 0.6}};
  for (const auto& [partial, seconds] : t60) {
    EXPECT_NEAR(3.0 * std::log(10.0) / string.modeDecay(partial - 1), seconds, 0.1 * seconds)
        << "partial " << partial;
  }
}

TEST(ModalString, FreeStringSoundsItsFirstModeExactly) {
  // Without bridge and thread the modal step is exact: the fundamental of the nut force is the
  // first mode's frequency, at any step size.
  ModalString string(ModalString::Material{}, std::nullopt, std::nullopt, {0.38, 0.008}, kRate);
  const PluckPulse pluck;
  std::vector<double> nut;
  const auto steps = static_cast<size_t>((pluck.duration() + 2.0) * kRate);
  for (size_t n = 0; n < steps; ++n) {
    string.step(pluck.force(static_cast<double>(n) / kRate));
    if (static_cast<double>(n) > pluck.duration() * kRate) nut.push_back(string.nutForce());
  }
  const std::vector<double> decimated = Decimator().process(nut);
  const double f = spectralPeakHz(decimated, kRate / 2, 100.0, 160.0);
  const double damped = std::sqrt(std::pow(2 * std::numbers::pi * string.modeFrequency(0), 2) -
                                  std::pow(string.modeDecay(0), 2)) /
                        (2 * std::numbers::pi);
  EXPECT_NEAR(1200.0 * std::log2(f / damped), 0.0, 0.01);
}

TEST(ModalString, ThreadAndBridgeRaiseThePitchByShorteningTheString) {
  auto fundamental = [](std::optional<ModalString::Bridge> bridge,
                        std::optional<ModalString::Thread> thread) {
    ModalString string(ModalString::Material{}, bridge, thread, {0.38, 0.008}, kRate);
    const PluckPulse pluck;
    std::vector<double> nut;
    const auto steps = static_cast<size_t>((pluck.duration() + 1.5) * kRate);
    for (size_t n = 0; n < steps; ++n) {
      string.step(pluck.force(static_cast<double>(n) / kRate));
      if (static_cast<double>(n) > (pluck.duration() + 0.5) * kRate)
        nut.push_back(string.nutForce());
    }
    return spectralPeakHz(Decimator().process(nut), kRate / 2, 100.0, 160.0);
  };
  const double free = fundamental(std::nullopt, std::nullopt);
  const double threaded = fundamental(std::nullopt, ModalString::Thread{});
  const double both = fundamental(ModalString::Bridge{}, ModalString::Thread{});
  // A near-rigid thread 5 mm from the end shortens the string by about 0.5 %: 8.7 cents.
  EXPECT_NEAR(1200.0 * std::log2(threaded / free), 8.7, 1.5);
  EXPECT_GT(both, threaded);
}

TEST(RaisedCosineWindow, ProjectionMatchesTheIntegral) {
  const RaisedCosineWindow w{0.38, 0.008};
  for (double beta : {3.14, 314.0, 785.4, 1500.0}) {  // 785.4: the removable singularity
    double sum = 0.0;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
      const double x = w.centre - 0.5 * w.width + (i + 0.5) * w.width / n;
      const double g =
          (1.0 + std::cos(2.0 * std::numbers::pi * (x - w.centre) / w.width)) / w.width;
      sum += g * std::sin(beta * x) * w.width / n;
    }
    EXPECT_NEAR(w.projectSine(beta), sum, 1e-6) << beta;
  }
}

TEST(PluckPulse, PressesThenLetsGo) {
  const PluckPulse hard{-0.4, 0.05, 30.0, 0.0};
  const PluckPulse soft{-0.25, 0.12, 4.0, 0.005};
  EXPECT_EQ(hard.force(0.0), 0.0);
  EXPECT_NEAR(hard.force(0.05 - 1e-9), -0.4, 1e-6);
  EXPECT_EQ(hard.force(0.05), 0.0);  // let go at once
  EXPECT_LT(std::abs(hard.force(0.025)), 1e-8);
  EXPECT_NEAR(soft.force(0.12), -0.25, 1e-12);
  EXPECT_NEAR(soft.force(0.1225), -0.125, 1e-9);  // half way through the slide-off
  EXPECT_EQ(soft.force(0.125), 0.0);
  EXPECT_DOUBLE_EQ(soft.duration(), 0.125);
}
