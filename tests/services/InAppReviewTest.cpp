// The review module: the stored state and its fallbacks, the showing policy at the edges of
// its three rules, the store review routine through the store's stand-in (with and without
// its card), and the popup whose flow outlives a scene load.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/Engine.h"
#include "engine/core/UtcTime.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/UiSystem.h"
#include "platform/overlay/ServiceOverlay.h"
#include "platform/review/StoreReview.h"
#include "services/analytics/GameAnalytics.h"
#include "services/analytics/IAnalyticsLogger.h"
#include "services/engagement/InAppReviewManager.h"
#include "services/engagement/ReviewPopup.h"
#include "services/engagement/StoreReviewRunner.h"
#include "services/remoteconfig/RemoteConfigManager.h"
#include "tests/services/ServicesFixture.h"

namespace {

using Vantorel::Analytics::IAnalyticsLogger;
using Vantorel::Analytics::OptionalParameters;
using Vantorel::InAppReview::InAppReviewManager;
using Vantorel::InAppReview::ReviewPopup;
using Vantorel::InAppReview::StoreReviewRunner;
using Vantorel::RemoteConfig::RemoteConfigManager;
using Lines = std::vector<std::string>;

constexpr std::int64_t kHour = 3600;

// Notes each event as "name impression_number=N".
class EventNotes : public IAnalyticsLogger {
 public:
  void LogEvent(const std::string& name) override { events.push_back(name); }
  void LogEvent(const std::string& name, const OptionalParameters& parameters) override {
    std::string line = name;
    if (parameters) {
      for (const auto& [key, value] : *parameters) line += " " + key + "=" + plat::TextForm(value);
    }
    events.push_back(line);
  }
  void LogInAppPurchase(const plat::Product&, const OptionalParameters&, bool) override {}
  void LogAdImpression(const Vantorel::Analytics::AdImpressionData&) override {}
  void SetUserId(const std::string&) override {}
  void SetUserProperty(const std::string&, const std::string&) override {}
  Lines events;
};

class Review : public zxtest::ServicesTest {
 protected:
  // The manager's limits, the current preferences, the analytics and the popup's flag are global
  // state that an earlier test may have changed, so they are set afresh here. The fixed start of
  // the clock keeps stored timestamps comparable. 43200 seconds are 12 hours.
  Review() {
    eng::Preferences::SetCurrent(&prefs_);
    eng::Application::SetClockStart(eng::ParseUtcTime("2025-03-01T12:00:00Z"));
    Vantorel::Analytics::SetGameAnalytics([this]() -> IAnalyticsLogger& { return notes_; });
    InAppReviewManager::MaxTimesToShowInAppReview = 3;
    InAppReviewManager::MinTimeBetweenShowingAppReview = 43200;
    ReviewPopup::ShownReviewPopupThisSession = false;
  }
  // This body runs before the members are destroyed, so the globals let go of engine_, notes_ and
  // prefs_ while these still exist.
  ~Review() override {
    plat::ServiceOverlay::Attach(nullptr, false);
    Vantorel::Analytics::SetGameAnalytics({});
    eng::Application::SetClockStart(std::nullopt);
    eng::Preferences::SetCurrent(nullptr);
  }

  // Whole seconds on the engine's clock, the form in which the last showing is stored.
  static std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               eng::Application::Now().time_since_epoch())
        .count();
  }
  // A player who has been shown the review `count` times, the last `ago` seconds ago.
  void Shown(int count, std::int64_t ago) {
    prefs_.SetInt(InAppReviewManager::kShowCountKey, count);
    // A negative `ago` gives a time in the future.
    prefs_.SetString(InAppReviewManager::kLastShownTimestampKey, std::to_string(Now() - ago));
  }
  // Runs the routine on an engine until it ends (at most `frames` frames).
  void RunRoutine(int frames = 10) {
    StoreReviewRunner& runner = StoreReviewRunner::Of(engine_);
    runner.Start();
    // Stops early when the routine ends. When the routine waits for the player, the limit hands
    // control back with it still running, which the back key test relies on.
    for (int i = 0; i < frames && runner.Running(); ++i) engine_.Step();
  }
  // A remote configuration that has its values from the stand-in's file.
  void StartRemote(const nlohmann::json& values) {
    WriteRemoteConfig(values);
    bool done = false;
    remote_.InitializeAsync([&] { done = true; });
    for (int i = 0; i < 10 && !done; ++i) Frames();
    ASSERT_TRUE(remote_.AllValues().has_value());
  }
  Lines StoreCalls() const {
    Lines calls;
    // The store records one JSON object per line. A record with a "call" member becomes that name,
    // another becomes "event " and its event, so a whole flow reads as one list in the order it
    // happened.
    for (const std::string& line : plat::StoreReview::Lines()) {
      const auto record = nlohmann::json::parse(line);
      calls.push_back(record.contains("call") ? record["call"].get<std::string>()
                                              : "event " + record["event"].get<std::string>());
    }
    return calls;
  }

  // Members are destroyed from the last to the first, so engine_ goes before the prefs_ and notes_
  // that its runner works with.
  eng::Preferences prefs_;
  EventNotes notes_;
  RemoteConfigManager remote_;
  eng::Engine engine_;
};

TEST_F(Review, AnEmptyStoreReadsAsNotReviewedAndNeverShown) {
  EXPECT_FALSE(InAppReviewManager::PlayerReviewedApp());
  EXPECT_EQ(InAppReviewManager::CurrentReviewShowCount(), 0);
  EXPECT_EQ(InAppReviewManager::LastShownReviewTimestamp(), 0);
  prefs_.SetInt(InAppReviewManager::kDidPlayerReviewKey, 2);
  EXPECT_TRUE(InAppReviewManager::PlayerReviewedApp()) << "any value but 0";
}

TEST_F(Review, AStoredTimestampIsReadWithinZeroAndNow) {
  const std::int64_t now = Now();
  struct Case {
    std::string stored;
    std::int64_t read;
  };
  // Read as seconds and held between 0 and now. A time ahead of the clock becomes now, even with
  // 20 digits, more than 64 bits can hold, and a negative one becomes 0. Text with anything beside
  // the number reads as 0, so "12h" is not taken as 12.
  for (const Case& c :
       {Case{"1700000000", 1700000000}, Case{std::to_string(now), now},
        Case{std::to_string(now + 1), now}, Case{"99999999999", now},
        Case{"99999999999999999999", now}, Case{"-5", 0}, Case{"-99999999999999999999", 0},
        Case{"12h", 0}, Case{"1,700", 0}, Case{"", 0}}) {
    prefs_.SetString(InAppReviewManager::kLastShownTimestampKey, c.stored);
    EXPECT_EQ(InAppReviewManager::LastShownReviewTimestamp(), c.read) << c.stored;
  }
  // A timestamp from a clock that was far ahead holds the prompt back one interval only.
  Shown(0, std::int64_t{-100} * 24 * kHour);
  EXPECT_FALSE(InAppReviewManager::ShouldShowInAppReview(remote_));
  // After these 12 hours the stored time of 100 days ahead would still lie 99.5 days ahead, and
  // holding it to the current time afresh would leave the elapsed time at 0 for months. The wait
  // must instead be over after one interval.
  eng::Application::AdvanceClock(12.0 * kHour);
  EXPECT_TRUE(InAppReviewManager::ShouldShowInAppReview(remote_));
}

struct PolicyCase {
  const char* what;
  int reviewed;
  int count;
  std::int64_t ago;  // seconds since the last counted showing; -1: none stored
  bool show;
};

class ReviewPolicy : public Review, public ::testing::WithParamInterface<PolicyCase> {};

TEST_P(ReviewPolicy, TheDefaultLimitsDecide) {
  const PolicyCase& c = GetParam();
  // The keys stay absent unless a case asks for them. With `ago` at -1 the count is not stored
  // either.
  if (c.reviewed) prefs_.SetInt(InAppReviewManager::kDidPlayerReviewKey, c.reviewed);
  if (c.ago >= 0) Shown(c.count, c.ago);
  EXPECT_EQ(InAppReviewManager::ShouldShowInAppReview(remote_), c.show) << c.what;
  EXPECT_EQ(InAppReviewManager::MaxTimesToShowInAppReview, 3);
  EXPECT_EQ(InAppReviewManager::MinTimeBetweenShowingAppReview, 43200);
}

// The review is shown when it is not marked as done, the count is below 3 and at least 43200
// seconds have passed. Exactly 12 hours are enough, 43199 seconds are not, and a count of 3 is
// refused even after 13 hours. The last case has count 0 but a fresh time, so the interval alone
// refuses it.
INSTANTIATE_TEST_SUITE_P(
    AtTheEdges, ReviewPolicy,
    ::testing::Values(PolicyCase{"count 2, 13 hours ago", 0, 2, 13 * kHour, true},
                      PolicyCase{"count 3 reaches the maximum", 0, 3, 13 * kHour, false},
                      PolicyCase{"count 2, 11 hours ago", 0, 2, 11 * kHour, false},
                      PolicyCase{"exactly 12 hours ago", 0, 2, 12 * kHour, true},
                      PolicyCase{"a second short of 12 hours", 0, 2, 12 * kHour - 1, false},
                      PolicyCase{"reviewed", 1, 0, 100 * kHour, false},
                      PolicyCase{"never shown", 0, 0, -1, true},
                      PolicyCase{"shown just now", 0, 0, 0, false}),
    [](const ::testing::TestParamInfo<PolicyCase>& p) { return "Case" + std::to_string(p.index); });

TEST_F(Review, RemoteLimitsReplaceTheDefaults) {
  StartRemote({{RemoteConfigManager::kInAppReviewMaxShowCount, "5"},
               {RemoteConfigManager::kInAppReviewMinIntervalBetweenShowing, "60"}});
  // The defaults would refuse this twice over, with 4 against 3 and 60 seconds against 43200. The
  // remote limits allow it, as 4 is below 5 and 60 seconds are exactly enough.
  Shown(4, 60);
  EXPECT_TRUE(InAppReviewManager::ShouldShowInAppReview(remote_));
  EXPECT_EQ(InAppReviewManager::MaxTimesToShowInAppReview, 5);
  EXPECT_EQ(InAppReviewManager::MinTimeBetweenShowingAppReview, 60);
  // From here one value changes at a time: 59 seconds are too few, and then a count of 5 has
  // reached the limit.
  Shown(4, 59);
  EXPECT_FALSE(InAppReviewManager::ShouldShowInAppReview(remote_));
  Shown(5, 60);
  EXPECT_FALSE(InAppReviewManager::ShouldShowInAppReview(remote_));
}

TEST_F(Review, ARemoteLimitThatIsNoIntegerKeepsTheDefaultWithOneLogLine) {
  StartRemote({{RemoteConfigManager::kInAppReviewMaxShowCount, "three"},
               {RemoteConfigManager::kInAppReviewMinIntervalBetweenShowing, "60"}});
  // The limits are read independently: the unreadable count keeps 3 while the interval still
  // becomes 60. With 2 below 3 and 61 seconds past, the review is shown.
  Shown(2, 61);
  EXPECT_TRUE(InAppReviewManager::ShouldShowInAppReview(remote_));
  EXPECT_EQ(InAppReviewManager::MaxTimesToShowInAppReview, 3);
  EXPECT_EQ(InAppReviewManager::MinTimeBetweenShowingAppReview, 60);
  ASSERT_EQ(log_.Count(eng::LogLevel::Error), 1u);
  EXPECT_TRUE(log_.Contains(eng::LogLevel::Error, "inAppReview_MaxShowCount"));
}

TEST_F(Review, CountingAShowingStoresTheCountAndTheTimeAndLogsIt) {
  Shown(1, 100);
  // The count goes up from 1 to 2 before the event is logged, so the event carries 2. The refusal
  // afterwards logs the stored count and does not raise it.
  InAppReviewManager::IncreaseShowCountAndSave();
  EXPECT_EQ(prefs_.GetInt(InAppReviewManager::kShowCountKey), 2);
  EXPECT_EQ(prefs_.GetString(InAppReviewManager::kLastShownTimestampKey), std::to_string(Now()));
  InAppReviewManager::OnPlayerRefusedReview();
  EXPECT_EQ(notes_.events,
            (Lines{"rating_impression impression_number=2", "rating_no impression_number=2"}));
}

TEST_F(Review, AFlowWithoutErrorsMarksThePlayerAsReviewed) {
  RunRoutine();
  EXPECT_FALSE(StoreReviewRunner::Of(engine_).Running());
  EXPECT_EQ(notes_.events, Lines{"rating_yes impression_number=0"});
  EXPECT_EQ(StoreCalls(), (Lines{"request_review_flow", "event request_completed",
                                 "launch_review_flow", "event launch_completed"}));
  EXPECT_EQ(prefs_.GetInt(InAppReviewManager::kDidPlayerReviewKey), 1);
  EXPECT_EQ(plat::StoreReview::FlowState(), "completed");
  EXPECT_EQ(log_.Count(eng::LogLevel::Error), 0u);
}

TEST_F(Review, AFailedStepLogsItsErrorCodeAndLeavesThePlayerUnreviewed) {
  struct Case {
    plat::StoreReviewBehaviour behaviour;
    const char* code;
    Lines calls;
  };
  // A failed request ends the routine before the launch, so its list has two lines. A failed
  // launch has gone through both steps and has four.
  for (const Case& c : {Case{plat::StoreReviewBehaviour::RequestError,
                             "StoreUnavailable",
                             {"request_review_flow", "event request_completed"}},
                        Case{plat::StoreReviewBehaviour::LaunchError,
                             "ReviewFlowFailed",
                             {"request_review_flow", "event request_completed",
                              "launch_review_flow", "event launch_completed"}}}) {
    // Clears the lines recorded by the pass before, or the second list would begin with the first
    // one's calls.
    plat::StoreReview::ResetForTests();
    plat::StoreReview::StartLaunch(c.behaviour);
    log_.Clear();
    RunRoutine();
    EXPECT_EQ(StoreCalls(), c.calls) << c.code;
    ASSERT_EQ(log_.Count(eng::LogLevel::Error), 1u) << c.code;
    EXPECT_EQ(log_.Entries().back().message, c.code);
    EXPECT_FALSE(prefs_.HasKey(InAppReviewManager::kDidPlayerReviewKey)) << c.code;
    EXPECT_EQ(plat::StoreReview::FlowState(), std::string("failed: ") + c.code);
  }
}

TEST_F(Review, OnAScreenTheStoresCardTakesTheStarsAndEitherButtonEndsTheFlow) {
  engine_.GetInput().SetScreenSize({1280.0f, 720.0f});
  // With the overlay attached to an engine the store shows its card and waits for the player.
  // Without it the flow completes by itself, as in the tests above.
  plat::ServiceOverlay::Attach(&engine_, true);
  eng::UiSystem& ui = eng::UiSystem::Of(engine_);
  auto tap = [&](const char* control) {
    // Looked up again for each tap, because a control's state may have changed since, as the
    // submit button's does once a star is set. ASSERT_TRUE leaves just the lambda here, not the
    // test.
    const eng::ControlInfo info = ui.FindControl(control);
    ASSERT_TRUE(info.Usable()) << control << ": " << info.Problem();
    engine_.GetInput().QueuePointer({eng::PointerEvent::Phase::Down, 0, info.centre});
    engine_.GetInput().QueuePointer({eng::PointerEvent::Phase::Up, 0, info.centre});
    engine_.Step();
  };
  for (const char* finish : {"SubmitStoreReview", "CloseStoreReview"}) {
    // Removes the mark left by the first pass, so the second button has to earn its own.
    prefs_.DeleteKey(InAppReviewManager::kDidPlayerReviewKey);
    StoreReviewRunner& runner = StoreReviewRunner::Of(engine_);
    runner.Start();
    for (int i = 0; i < 5 && !plat::StoreReview::CardOnScreen(); ++i) engine_.Step();
    ASSERT_TRUE(plat::StoreReview::CardOnScreen()) << finish;
    EXPECT_EQ(plat::StoreReview::FlowState(), "card");
    EXPECT_EQ(ui.FindControl("SubmitStoreReview").Problem(), "not interactable") << "no star yet";
    for (int stars = 1; stars <= 5; ++stars) {
      EXPECT_TRUE(ui.FindControl("SetReviewStars" + std::to_string(stars)).Usable());
    }
    tap("SetReviewStars4");
    EXPECT_EQ(plat::StoreReview::Stars(), 4);
    // Thirty frames go by with a star chosen: neither the time nor the star ends the flow.
    for (int i = 0; i < 30; ++i) engine_.Step();
    EXPECT_TRUE(runner.Running()) << "the card waits for the player";
    tap(finish);
    for (int i = 0; i < 5 && runner.Running(); ++i) engine_.Step();
    EXPECT_FALSE(plat::StoreReview::CardOnScreen()) << finish;
    // Closing the card counts as reviewed just like submitting, because the mark depends on the
    // flow ending without an error, not on a review being sent.
    EXPECT_EQ(prefs_.GetInt(InAppReviewManager::kDidPlayerReviewKey), 1) << finish;
  }
  const Lines calls = StoreCalls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "submit"), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "close"), 1);
}

TEST_F(Review, TheBackKeyClosesTheCardAndTheGameDoesNotHearIt) {
  engine_.GetInput().SetScreenSize({1280.0f, 720.0f});
  plat::ServiceOverlay::Attach(&engine_, true);
  RunRoutine(3);
  ASSERT_TRUE(plat::StoreReview::CardOnScreen());
  engine_.GetInput().QueueKey(eng::Key::Escape, true);
  engine_.Step();
  engine_.GetInput().QueueKey(eng::Key::Escape, false);
  for (int i = 0; i < 3; ++i) engine_.Step();
  EXPECT_FALSE(plat::StoreReview::CardOnScreen());
  EXPECT_EQ(StoreCalls().back(), "event launch_completed");
  EXPECT_EQ(prefs_.GetInt(InAppReviewManager::kDidPlayerReviewKey), 1);
}

TEST_F(Review, ThePopupsFlowOutlivesASceneLoad) {
  engine_.Scenes().Add("Results", [](eng::Engine& e) {
    eng::SceneObject& results = e.CreateObject("Results");
    eng::SceneObject& ui = e.CreateObject("ReviewPopup", &results);
    // The component sits on the parent and is given the child as its UI, so hiding the child
    // leaves the component's own object alone.
    results.AddComponent<ReviewPopup>()._popupUI = &ui;
  });
  engine_.Scenes().Add("Again", [](eng::Engine& e) { e.CreateObject("Ride"); });
  engine_.LoadScene("Results");
  engine_.Step();
  ReviewPopup* popup = engine_.FindComponent<ReviewPopup>();
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->IsOpen()) << "hidden when created";
  popup->Open();
  EXPECT_TRUE(popup->IsOpen());
  EXPECT_TRUE(ReviewPopup::ShownReviewPopupThisSession);
  // Review hides the popup and starts the store flow, whose routine has to live outside the popup.
  // The load below destroys the popup with its scene, so a routine that ended with it would never
  // store the mark checked at the end.
  popup->Review();
  EXPECT_FALSE(popup->IsOpen());
  engine_.LoadScene("Again");  // the player plays again at once
  for (int i = 0; i < 5; ++i) engine_.Step();
  EXPECT_EQ(engine_.FindComponent<ReviewPopup>(), nullptr);
  EXPECT_EQ(prefs_.GetInt(InAppReviewManager::kDidPlayerReviewKey), 1);
  EXPECT_TRUE(ReviewPopup::ShownReviewPopupThisSession) << "kept across the load";
}

}  // namespace
