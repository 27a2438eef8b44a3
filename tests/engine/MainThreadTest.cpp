#include "engine/core/MainThread.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(MainThread, TasksRunOnTheirFrameAndNewPostsWait) {
  eng::MainThread::Clear();
  std::string order;
  eng::MainThread::Post([&] {
    order += "a";
    eng::MainThread::Post([&] { order += "c"; });  // posted while running: next frame
  });
  eng::MainThread::Post([&] { order += "b"; }, 2);
  eng::MainThread::RunDue();
  EXPECT_EQ(order, "a");
  eng::MainThread::RunDue();
  EXPECT_EQ(order, "abc");
  EXPECT_EQ(eng::MainThread::Pending(), 0u);
}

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
