// One reset for every outside-service stand-in: each one, changed through its own calls,
// is back as a new process finds it after a single plat::ResetStandIns(). A stand-in that
// keeps state of its own and does not enrol in the reset fails its row here.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "platform/ServiceFileStorage.h"
#include "platform/ServiceFiles.h"
#include "platform/StandInReset.h"
#include "platform/ads/AdMediation.h"
#include "platform/app/ApplicationEvents.h"
#include "platform/backend/CloudBackend.h"
#include "platform/backend/CrashReporting.h"
#include "platform/notifications/LocalNotificationService.h"
#include "platform/overlay/ServiceOverlay.h"
#include "platform/review/StoreReview.h"
#include "tests/services/ServicesFixture.h"

namespace {

class OneReset : public zxtest::ServicesTest {};

// A stand-in of its own: what changes it through its public calls, and whether it is as
// a new process finds it.
struct StandIn {
  const char* name;
  // Runs once per row, in table order, with no reset between rows.
  std::function<void()> change;
  std::function<bool()> atStart;
};

TEST_F(OneReset, PutsEveryStandInBackToItsStart) {
  eng::Engine engine;
  int heard = 0;  // application events that reached a listener
  // Lives in the test body because the row installs its address, which has to stay valid until the
  // reset.
  const plat::AdNetwork otherNetwork{};
  // A record file that cannot be written: its folder is a plain file.
  WriteFile(DataFile("plain"), "");
  // A path below a plain file cannot be opened by any user, so the write fails even where the
  // tests run as root.
  const std::filesystem::path unwritable = DataFile("plain") / "records.jsonl";

  // Several rows capture locals or the fixture by reference, so the table must not outlive this
  // test body. Where a check joins conditions with &&, the middle pass needs just one of them
  // broken, while the last pass needs them all restored.
  const std::vector<StandIn> standIns = {
      {"cloud backend",
       [] {
         plat::CloudBackend::SetDependencyStatus(plat::DependencyStatus::Missing);
         plat::CloudBackend::CheckAndFixDependencies({});
       },
       [] {
         return plat::CloudBackend::ConfiguredStatus() == plat::DependencyStatus::Available &&
                plat::CloudBackend::CheckCount() == 0;
       }},
      {"remote configuration",
       [this] {
         plat::RemoteConfigService::SetSourceFile(DataFile("elsewhere.json"));
         plat::RemoteConfigService::SetDefaultsAsync({{"k", plat::Value("v")}}, {});
         // The defaults are set asynchronously, so one frame of main-thread tasks is run here.
         Frames();
       },
       [] {
         return plat::RemoteConfigService::SourceFile() ==
                    plat::ServiceFilePath(plat::RemoteConfigService::kFileName) &&
                plat::RemoteConfigService::AllValues().empty();
       }},
      {"general analytics", [] { plat::GeneralAnalytics::LogEvent("x"); },
       [] { return plat::GeneralAnalytics::Lines().empty(); }},
      {"attribution analytics",
       [] {
         plat::AttributionAnalytics::SetCustomUserId("p-17");
         plat::AttributionAnalytics::SetGlobalProperty("n", "v");
         plat::AttributionAnalytics::LogEvent("x");
       },
       [] {
         return plat::AttributionAnalytics::Lines().empty() &&
                !plat::AttributionAnalytics::CustomUserId() &&
                plat::AttributionAnalytics::GlobalProperties().empty();
       }},
      {"crash log", [] { plat::CrashReporting::Log("x"); },
       [] { return plat::CrashReporting::Lines().empty(); }},
      {"application events",
       [&heard] {
         plat::ApplicationEvents::OnLowMemory([&heard] { ++heard; });
         plat::ApplicationEvents::OnPaused([&heard](bool) { ++heard; });
         plat::ApplicationEvents::OnQuit([&heard] { ++heard; });
       },
       [&heard] {
         // Listeners can't be listed, so the check raises all three events and compares with the
         // count just before. With the listeners added, heard goes from 0 to 3 and the check is
         // false; after the reset it stays at 3 and the check is true, which a comparison with
         // zero would miss.
         const int before = heard;
         plat::ApplicationEvents::RaiseLowMemory();
         plat::ApplicationEvents::RaisePaused(true);
         plat::ApplicationEvents::RaiseQuit();
         return heard == before;
       }},
      {"ad mediation",
       [] {
         plat::AdMediation::StartLaunch(plat::AdBehaviour::NoFill);
         plat::AdMediation::Init("key");
       },
       [] {
         return plat::AdMediation::Behaviour() == plat::AdBehaviour::Fill &&
                !plat::AdMediation::Started() && plat::AdMediation::AppKey().empty() &&
                plat::AdMediation::Lines().empty();
       }},
      {"installed ad network", [&otherNetwork] { plat::InstallAdNetwork(&otherNetwork); },
       [] { return plat::InstalledAdNetwork() == nullptr; }},
      {"store review",
       [] {
         plat::StoreReview::StartLaunch(plat::StoreReviewBehaviour::LaunchError);
         plat::StoreReview::RequestReviewFlow();
       },
       [] {
         return plat::StoreReview::Behaviour() == plat::StoreReviewBehaviour::Ok &&
                plat::StoreReview::FlowState() == "idle" && plat::StoreReview::Lines().empty();
       }},
      {"local notifications",
       [this] {
         plat::LocalNotificationService::Open(
             std::make_unique<plat::ServiceFileStorage>(DataFile("elsewhere.json")));
         plat::NotificationChannelSettings channel;
         channel.id = "c";
         plat::LocalNotificationService::RegisterChannel(channel);
         plat::LocalNotificationService::Send(plat::NotificationContent{}, "c");
       },
       [] {
         return plat::LocalNotificationService::Channels().empty() &&
                plat::LocalNotificationService::Pending().empty() &&
                plat::LocalNotificationService::Shown().empty();
       }},
      {"service overlay", [&engine] { plat::ServiceOverlay::Attach(&engine, true); },
       [] { return !plat::ServiceOverlay::AttachedEngine() && !plat::ServiceOverlay::OnScreen(); }},
      // A record that cannot be written is logged once, until a write succeeds again.
      {"record files", [&unwritable] { plat::AppendServiceLine(unwritable, "x"); },
       [this, &unwritable] {
         // The log is cleared so that only this write counts. At the start the failure is logged,
         // giving 1; once one has been logged, the next is silent and gives 0, until the reset
         // makes it 1 again.
         log_.Clear();
         plat::AppendServiceLine(unwritable, "x");
         return log_.Count(eng::LogLevel::Error) == 1;
       }},
      {"main-thread tasks", [] { eng::MainThread::Post([] {}); },
       [] { return eng::MainThread::Pending() == 0; }},
  };

  for (const StandIn& standIn : standIns) {
    EXPECT_TRUE(standIn.atStart()) << standIn.name << ", as the services tests begin";
  }
  for (const StandIn& standIn : standIns) standIn.change();
  for (const StandIn& standIn : standIns) {
    // Stops the test here, since the last pass would prove nothing for a row that did not change.
    ASSERT_FALSE(standIn.atStart()) << standIn.name << " did not change";
  }
  plat::ResetStandIns();
  for (const StandIn& standIn : standIns) {
    EXPECT_TRUE(standIn.atStart()) << standIn.name << " is not back to its start";
  }
}

}  // namespace
