/*
 * Plays the frames of the main-thread task queue by hand, with one RunDue call standing for each
 * frame. The queue is reached through static calls and outlives a test, so each test clears it
 * before posting.
 */
#include "engine/core/MainThread.h"

#include <gtest/gtest.h>

#include <string>
#include <system_error>
#include <thread>

namespace {

TEST(MainThread, TasksRunOnTheirFrameAndNewPostsWait) {
  eng::MainThread::Clear();
  std::string order;
  eng::MainThread::Post([&] {
    order += "a";
    eng::MainThread::Post([&] { order += "c"; });  // posted while running: next frame
  });
  // b and c both fall on the second RunDue; b was posted earlier and runs first.
  eng::MainThread::Post([&] { order += "b"; }, 2);
  eng::MainThread::RunDue();
  EXPECT_EQ(order, "a");
  eng::MainThread::RunDue();
  EXPECT_EQ(order, "abc");
  EXPECT_EQ(eng::MainThread::Pending(), 0u);
}

TEST(MainThread, TasksFromAnotherThreadRunOnTheMainThreadOnTheNextFrame) {
  eng::MainThread::Clear();
  EXPECT_TRUE(eng::MainThread::IsMainThread());
  bool workerIsMain = true;
  bool ranOnMain = false;
  try {
    std::thread worker([&] {
      workerIsMain = eng::MainThread::IsMainThread();
      eng::MainThread::PostFromAnyThread([&] { ranOnMain = eng::MainThread::IsMainThread(); });
    });
    // After the join the task is surely queued, so the pending count is exact.
    worker.join();
  } catch (const std::system_error&) {
    GTEST_SKIP() << "this build has no threads (the browser's)";
  }
  EXPECT_FALSE(workerIsMain);
  EXPECT_EQ(eng::MainThread::Pending(), 1u);
  EXPECT_FALSE(ranOnMain);
  eng::MainThread::RunDue();
  EXPECT_TRUE(ranOnMain);
  EXPECT_EQ(eng::MainThread::Pending(), 0u);
}

}  // namespace
