/*
 * Checks that log captures nest: a line logged while an inner capture lives is recorded by both,
 * and the outer one goes on recording once the inner one is gone.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace {

TEST(Log, CaptureRecordsLevelsAndNests) {
  eng::LogCapture outer;
  eng::Log::Info("first line");
  {
    eng::LogCapture inner;
    eng::Log::Error("Coin is not a member of the rowIds enumeration.");
    EXPECT_EQ(inner.Entries().size(), 1u);
    EXPECT_TRUE(inner.Contains(eng::LogLevel::Error, "not a member"));
    EXPECT_FALSE(inner.Contains(eng::LogLevel::Warning, "not a member"));
  }
  eng::Log::Warning("after");
  EXPECT_EQ(outer.Entries().size(), 3u);
  EXPECT_EQ(outer.Count(eng::LogLevel::Error), 1u);
  EXPECT_EQ(outer.Entries()[2].message, "after");
}

}  // namespace
