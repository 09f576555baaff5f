// SPDX-License-Identifier: ISC
// Before any test: the views find their pictures in the built bundle, and the main loop runs on
// its manual clock, so that the tests step the views' timers.

#include <gtest/gtest.h>

#include "platform/corefoundation/cf/Bundle.h"
#include "platform/gui/gui/EventLoop.h"

namespace {

class ViewTestEnvironment : public ::testing::Environment {
public:
  void SetUp() override {
    ASSERT_NE(cf::Bundle::open(DRONES_TEST_BUNDLE_DIR), nullptr) << DRONES_TEST_BUNDLE_DIR;
    EventLoop::main().advance(0.0);
  }
};

[[maybe_unused]] const auto* const environment =
    ::testing::AddGlobalTestEnvironment(new ViewTestEnvironment);

}  // namespace
