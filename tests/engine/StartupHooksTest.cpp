/*
 * Checks that startup hooks run in registration order and that a second RunOnce repeats none. Hook
 * state is shared, so Reset brackets the test.
 */
#include "engine/core/StartupHooks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(StartupHooks, RunOnceInRegistrationOrder) {
  eng::StartupHooks::Reset();
  std::string order;
  eng::StartupHooks::Register([&] { order += "1"; });
  eng::StartupHooks::Register([&] { order += "2"; });
  eng::StartupHooks::RunOnce();
  eng::StartupHooks::RunOnce();
  EXPECT_EQ(order, "12");
  EXPECT_TRUE(eng::StartupHooks::HaveRun());
  eng::StartupHooks::Reset();
}

}  // namespace
