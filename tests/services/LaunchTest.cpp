// One launch with the shared instances, as the program runs them: the start-up hooks,
// the backend becoming ready, remote values arriving from the file, events reaching both
// services in order and a combo right after the event that finishes it.
//
// The shared instances live for the whole process, so this file holds the only test that
// touches them.

#include "engine/core/StartupHooks.h"
#include "platform/app/ApplicationEvents.h"
#include "platform/backend/CrashReporting.h"
#include "services/StartupHooks.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/remoteconfig/BackendInitializer.h"
#include "services/remoteconfig/RemoteConfigManager.h"
#include "tests/services/ServicesFixture.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include "services/analytics/AnalyticsLogger.h"

namespace {

using Vantorel::Analytics::AnalyticsManager;
using Vantorel::RemoteConfig::RemoteConfigManager;

class Launch : public zxtest::ServicesTest {};

TEST_F(Launch, FromStartUpToACombo) {
  WriteRemoteConfig({{AnalyticsManager::EventComboRulesKey, R"({"FirstRide": {"ride_start": 1}})"},
                     {RemoteConfigManager::kInAppReviewMaxShowCount, "3"}});
  eng::StartupHooks::Reset();
  Vantorel::RegisterStartupHooks();
  eng::StartupHooks::RunOnce();
  EXPECT_EQ(AnalyticsManager::EventComboSaveFilePath(),
            DataFile("Vantorel.Analytics.eventCount.data").string());

  AnalyticsManager& analytics = AnalyticsManager::Instance();
  analytics.LogEvent("menu_open");
  Vantorel::Analytics::AnalyticsLogger::SetUserId("p-1");
  EXPECT_EQ(AttributionEvents(), std::vector<std::string>{"menu_open"});
  EXPECT_TRUE(plat::GeneralAnalytics::Lines().empty()) << "waits for the backend";

  Frames(5);
  ASSERT_TRUE(Vantorel::BackendInitializer::Instance().IsInitialized());
  ASSERT_TRUE(RemoteConfigManager::Instance().IsInitialized());
  EXPECT_EQ(
      RemoteConfigManager::Instance().GetInt(RemoteConfigManager::kInAppReviewMaxShowCount, 0), 3);
  EXPECT_EQ(GeneralEvents(), std::vector<std::string>{"menu_open"});
  ASSERT_NE(analytics.ComboTracker().KnownCombos(), nullptr);

  Vantorel::Analytics::AnalyticsLogger::LogEvent("ride_start");
  const std::vector<std::string> expected{"menu_open", "ride_start", "FirstRide"};
  EXPECT_EQ(GeneralEvents(), expected);
  EXPECT_EQ(AttributionEvents(), expected);

  plat::ApplicationEvents::RaiseLowMemory();
  EXPECT_EQ(plat::CrashReporting::Lines(), std::vector<std::string>{"Warning: Low memory!"});

  Frames();
  EXPECT_EQ(ReadFile(AnalyticsManager::EventComboSaveFilePath()),
            R"({"menu_open":1.0,"ride_start":1.0,"FirstRide":1.0})");

  // A pause or a quit makes the pending write at once: the next frame may never come.
  analytics.LogEvent("before_pause");
  plat::ApplicationEvents::RaisePaused(false);
  EXPECT_EQ(ReadFile(AnalyticsManager::EventComboSaveFilePath()).find("before_pause"),
            std::string::npos)
      << "a resume writes nothing";
  plat::ApplicationEvents::RaisePaused(true);
  EXPECT_NE(ReadFile(AnalyticsManager::EventComboSaveFilePath()).find("\"before_pause\":1.0"),
            std::string::npos);
  analytics.LogEvent("before_quit");
  plat::ApplicationEvents::RaiseQuit();
  EXPECT_NE(ReadFile(AnalyticsManager::EventComboSaveFilePath()).find("\"before_quit\":1.0"),
            std::string::npos);
  EXPECT_EQ(log_.Count(eng::LogLevel::Error), 0u);
  eng::StartupHooks::Reset();
}

}  // namespace

#pragma GCC diagnostic pop
