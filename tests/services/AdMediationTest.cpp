// The ad wrapper over the test-ad network: every event it hears, with its log text exactly
// and what it does; staying idle without a key; the one wrapper of the application; retries
// that back off; shows that fail; rewards paid once; impressions handed from the network's
// worker thread to analytics on the main thread.
#include <gtest/gtest.h>

#include <system_error>
#include <thread>

#include "engine/audio/AudioLibrary.h"
#include "engine/core/Engine.h"
#include "platform/ads/AdMediation.h"
#include "services/ads/AdMediationManager.h"
#include "services/ads/AdsManager.h"
#include "services/ads/IAnalyticsLoggerAdMediationExtensions.h"
#include "services/analytics/GameAnalytics.h"
#include "tests/services/ServicesFixture.h"

namespace {

using Vantorel::Ads::AdMediationManager;
using Vantorel::Ads::AdsManager;
using Vantorel::Ads::AvailabilityEvent;
using Vantorel::Ads::IAnalyticsLoggerAdMediationExtensions;
using Vantorel::Analytics::AdImpressionData;
using Vantorel::Analytics::IAnalyticsLogger;
using Vantorel::Analytics::OptionalParameters;
using Lines = std::vector<std::string>;

// A load asked for in frame 1 is answered in frame 31, so 30 further steps are enough.
constexpr int kLoadFrames = 30;  // half a second

// Keeps every impression it is handed, and on which thread.
class ImpressionCatcher : public IAnalyticsLogger {
 public:
  void LogEvent(const std::string&) override {}
  void LogEvent(const std::string&, const OptionalParameters&) override {}
  void LogInAppPurchase(const plat::Product&, const OptionalParameters&, bool) override {}
  void LogAdImpression(const AdImpressionData& data) override {
    impressions.push_back(data);
    // Once false it stays false, so later impressions cannot hide one on a wrong thread. It is
    // also true when nothing arrives, so a test has to check the number of impressions as well.
    onMainThread = onMainThread && eng::MainThread::IsMainThread();
  }
  void SetUserId(const std::string&) override {}
  void SetUserProperty(const std::string&, const std::string&) override {}

  std::vector<AdImpressionData> impressions;
  bool onMainThread = true;
};

// A test makes its wrapper, steps the engine so that events arrive, then compares log lines,
// availability changes and calls to the service. A test that wants another ad behaviour calls
// StartLaunch again before it makes the wrapper.
class Ads : public zxtest::ServicesTest {
 protected:
  Ads() {
    // The test-ad network, installed as the program installs it.
    plat::AdMediation::StartLaunch(plat::AdBehaviour::Fill);
    eng::Application::SetPlatform(eng::Platform::Android);
    Vantorel::Analytics::SetGameAnalytics([this]() -> IAnalyticsLogger& { return catcher_; });
    // Makes a handler that records its own name with the value, such as "interstitial yes". Both
    // are subscribed before a wrapper exists, so no early change is missed.
    auto note = [this](const char* what) {
      return [this, what](bool ready) {
        availability_.push_back(std::string(what) + (ready ? " yes" : " no"));
      };
    };
    interstitialId_ =
        AdMediationManager::OnInterstitialAvailabilityUpdate.Subscribe(note("interstitial"));
    rewardedId_ = AdMediationManager::OnRewardedVideoAvailabilityUpdate.Subscribe(note("rewarded"));
  }
  // The events, the analytics getter and the platform are static and outlive the fixture. The
  // handlers and the getter capture this, so they have to go while the members still exist, or a
  // later test would call into a destroyed object.
  ~Ads() override {
    AdMediationManager::OnInterstitialAvailabilityUpdate.Unsubscribe(interstitialId_);
    AdMediationManager::OnRewardedVideoAvailabilityUpdate.Unsubscribe(rewardedId_);
    Vantorel::Analytics::SetGameAnalytics({});
    eng::Application::SetPlatform(eng::Platform::Desktop);
  }

  // A wrapper as the scene makes it: keys and log lines set before it is created.
  AdMediationManager& MakeWrapper(const std::string& name = "AdMediationManager") {
    eng::Prefab prefab{name, [](eng::SceneObject& root) {
                         auto& ads = root.AddComponent<AdMediationManager>();
                         ads.logMessages = true;
                         ads.androidKey = "test-android-key";
                         ads.iosKey = "test-ios-key";
                       }};
    // The reference lasts as long as the object in the engine. A second wrapper's object is gone
    // after the next step, so its reference must not be kept.
    return *engine_.Instantiate(prefab).GetComponent<AdMediationManager>();
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine_.Step();
  }
  // The wrapper's event lines, without the prefix; forgets them.
  Lines Heard() {
    Lines texts;
    const std::string prefix = AdMediationManager::kLogPrefix;
    // A line counts when it is at Info level and begins with the prefix; rfind with position 0
    // looks at the start alone. Clear drops the whole log, errors included, so look for errors
    // before calling this.
    for (const eng::LogEntry& entry : log_.Entries()) {
      if (entry.level == eng::LogLevel::Info && entry.message.rfind(prefix, 0) == 0) {
        texts.push_back(entry.message.substr(prefix.size()));
      }
    }
    log_.Clear();
    return texts;
  }
  // The "call" of each ads.jsonl line, in order.
  static Lines Calls() {
    // Nothing is cleared here, so the list keeps growing through a test, and some checks look at
    // its last entry alone.
    Lines calls;
    for (const std::string& line : plat::AdMediation::Lines()) {
      const auto record = nlohmann::json::parse(line);
      if (record.contains("call")) calls.push_back(record["call"]);
    }
    return calls;
  }
  float Volume() { return engine_.Audio().MasterVolume(); }
  // Started, and an interstitial and a rewarded ad ready.
  AdMediationManager& ReadyWrapper() {
    AdMediationManager& ads = MakeWrapper();
    // Frame 1 completes the initialization and requests the load, frame 31 brings both ads, and
    // one more makes 32. The log and the availability list are then emptied, so a test sees what
    // its own steps cause; the service's call list keeps its starting entries.
    Step(1 + kLoadFrames + 1);
    Heard();
    availability_.clear();
    return ads;
  }

  eng::Engine engine_;
  ImpressionCatcher catcher_;
  Lines availability_;

 private:
  AvailabilityEvent::SubscriptionId interstitialId_ = 0, rewardedId_ = 0;
};

TEST_F(Ads, StartingLoadsAnInterstitialThatRaisesItsAvailability) {
  AdMediationManager& ads = MakeWrapper();
  EXPECT_EQ(ads.KeyInUse(), "test-android-key");
  // Both calls are made while the prefab is instantiated, before any frame runs. The load waits
  // for the initialization event, which the first step delivers.
  EXPECT_EQ(Calls(), (Lines{"start_event_dispatcher", "init"}));
  EXPECT_EQ(plat::AdMediation::AppKey(), "test-android-key");
  Step();
  EXPECT_EQ(Heard(), Lines{"I got SdkInitializationCompletedEvent"});
  EXPECT_EQ(Calls().back(), "load_interstitial");
  EXPECT_FALSE(ads.InterstitialIsAvailable());
  Step(kLoadFrames);
  EXPECT_EQ(Heard(), (Lines{"I got InterstitialAdReadyEvent",
                            "I got RewardedVideoAvailabilityChangedEvent, value = True"}));
  EXPECT_EQ(availability_, (Lines{"interstitial yes", "rewarded yes"}));
  EXPECT_TRUE(ads.InterstitialIsAvailable());
  EXPECT_TRUE(ads.RewardedVideoIsAvailable());
}

TEST_F(Ads, AnInterstitialMutesTheGameUntilItClosesAndTheNextOneLoads) {
  AdMediationManager& ads = ReadyWrapper();
  ads.ShowInterstitial();
  // The ad is on the screen as soon as the call returns, but its events are heard with the next
  // step.
  EXPECT_EQ(plat::AdMediation::OnScreen(), plat::AdOnScreen::Interstitial);
  Step();
  EXPECT_EQ(Heard(),
            (Lines{"I got InterstitialAdOpenedEvent", "I got InterstitialAdShowSucceededEvent"}));
  EXPECT_EQ(Volume(), 0.0f);
  EXPECT_FALSE(ads.InterstitialIsAvailable());
  plat::AdMediation::ClickAd();
  Step();
  EXPECT_EQ(Heard(), Lines{"I got InterstitialAdClickedEvent"});
  EXPECT_EQ(Volume(), 0.0f);

  plat::AdMediation::CloseAd();
  EXPECT_EQ(plat::AdMediation::OnScreen(), plat::AdOnScreen::None);
  Step();
  EXPECT_EQ(Heard(), Lines{"I got InterstitialAdClosedEvent"});
  EXPECT_EQ(availability_, Lines{"interstitial no"});
  EXPECT_EQ(Volume(), 1.0f);
  // The next load is requested in the frame that handles the close, so the new ad is ready
  // kLoadFrames later.
  EXPECT_EQ(Calls().back(), "load_interstitial");
  Step(kLoadFrames);
  EXPECT_EQ(Heard(), Lines{"I got InterstitialAdReadyEvent"});
  EXPECT_EQ(availability_, (Lines{"interstitial no", "interstitial yes"}));
}

TEST_F(Ads, TheImpressionComesFromAWorkerAndReachesAnalyticsOnTheMainThread) {
  // Starting an empty thread is the probe: std::thread throws std::system_error where none can be
  // started. The last check expects a report from another thread exactly when this stays true.
  bool threads = true;
  try {
    std::thread([] {}).join();
  } catch (const std::system_error&) {
    threads = false;  // the browser's build: the network reports from the main thread
  }
  // The network's own report, seen before the wrapper's handler takes it.
  bool reportedOffMain = false;
  AdMediationManager& ads = ReadyWrapper();
  ads.ShowInterstitial();
  Step();
  // The impression goes through the main thread's queue, so it takes two steps: after the first,
  // nothing has reached analytics; after the second, exactly one has.
  ASSERT_TRUE(catcher_.impressions.empty()) << "handed over, not yet run";
  Step();
  ASSERT_EQ(catcher_.impressions.size(), 1u);
  EXPECT_TRUE(catcher_.onMainThread);
  const AdImpressionData& data = catcher_.impressions[0];
  EXPECT_EQ(data.AdPlatform, plat::AdMediation::kServiceName);
  EXPECT_EQ(data.AdType, "interstitial");
  EXPECT_EQ(data.Placement, "DefaultInterstitial");
  EXPECT_EQ(data.Currency, "USD");
  EXPECT_EQ(data.Revenue, 0.0125);
  EXPECT_EQ(data.LifetimeRevenue, 0.0125);
  EXPECT_EQ(ads.LastEvents().back(), "impression");

  // Listening to the network directly shows the thread it reports from.
  plat::AdEvents events;
  events.impressionReady = [&](const plat::AdImpression&) {
    reportedOffMain = !eng::MainThread::IsMainThread();
  };
  plat::AdMediation::Subscribe(events);
  plat::AdMediation::CloseAd();
  plat::AdMediation::LoadInterstitial();
  Step(kLoadFrames + 1);
  plat::AdMediation::ShowInterstitial();
  Step();
  EXPECT_EQ(reportedOffMain, threads);
}

TEST_F(Ads, ImpressionsWithoutRevenueLeaveItAbsent) {
  // Replaces the fixture's Fill launch. It has to come before the wrapper is made, since creating
  // one already calls the service.
  plat::AdMediation::StartLaunch(plat::AdBehaviour::NoRevenue);
  ReadyWrapper().ShowInterstitial();
  Step(2);
  ASSERT_EQ(catcher_.impressions.size(), 1u);
  // Missing revenue is an empty optional, which is not the same as an ad that earned 0.0.
  EXPECT_FALSE(catcher_.impressions[0].Revenue.has_value());
  EXPECT_FALSE(catcher_.impressions[0].LifetimeRevenue.has_value());
}

TEST_F(Ads, TheImpressionRecordIsCopiedFieldByField) {
  // Each value differs from the others, so two fields copied the wrong way round would fail the
  // comparison. The platform is not part of this record and comes from the service name; the last
  // two values have no counterpart in the expected data.
  plat::AdImpression impression{"auction", "rewarded_video", "PT", "B",   "segment", "place",
                                "network", "instance",       "17", "BID", 0.5,       2.25,
                                3,         "encrypted",      "{}"};
  const AdImpressionData data =
      IAnalyticsLoggerAdMediationExtensions::ToAdImpressionData(impression);
  AdImpressionData expected;
  expected.AdPlatform = plat::AdMediation::kServiceName;
  expected.AdNetwork = "network";
  expected.AdType = "rewarded_video";
  expected.ImpressionId = "auction";
  expected.Country = "PT";
  expected.AbGroup = "B";
  expected.SegmentName = "segment";
  expected.Placement = "place";
  expected.AdUnitName = "instance";
  expected.AdUnitId = "17";
  expected.Precision = "BID";
  expected.Revenue = 0.5;
  expected.LifetimeRevenue = 2.25;
  expected.ConversionValue = 3;
  EXPECT_EQ(data, expected);
}

TEST_F(Ads, ARewardedAdCountsDownPaysOnceAndOnlyTheLatestCallback) {
  AdMediationManager& ads = ReadyWrapper();
  Lines paid;
  // This callback is never paid: the ad is closed before its reward, and the later show puts its
  // own callback in place of this one.
  ads.ShowRewardedVideo(
      [&](const plat::AdPlacement& p) { paid.push_back("first " + p.rewardName); });
  Step();
  EXPECT_EQ(Heard(),
            (Lines{"I got RewardedVideoAvailabilityChangedEvent, value = False",
                   "I got RewardedVideoAdOpenedEvent", "I got RewardedVideoAdStartedEvent"}));
  EXPECT_EQ(Volume(), 0.0f);
  plat::AdMediation::ClickAd();
  Step();
  EXPECT_EQ(Heard(), Lines{"I got RewardedVideoAdClickedEvent, name = coins"});
  // Closed before the end of its countdown: no reward.
  plat::AdMediation::CloseAd();
  Step();
  EXPECT_EQ(Heard(), Lines{"I got RewardedVideoAdClosedEvent"});
  EXPECT_EQ(Volume(), 1.0f);
  EXPECT_TRUE(paid.empty());
  Step(kLoadFrames);
  ASSERT_TRUE(ads.RewardedVideoIsAvailable());
  Heard();

  ads.ShowRewardedVideo(
      [&](const plat::AdPlacement& p) { paid.push_back("second " + p.rewardName); });
  // Granted five seconds after the show.
  Step(static_cast<int>(eng::Time::FramesFor(plat::AdMediation::kRewardSeconds)) - 1);
  // At 60 frames a second the five seconds are 300 frames. After 299 nothing is paid yet, and the
  // next single step pays.
  EXPECT_TRUE(paid.empty());
  EXPECT_GT(plat::AdMediation::RewardSecondsLeft(), 0.0);
  Step();
  EXPECT_EQ(paid, Lines{"second coins"});
  const Lines heard = Heard();
  // The checks below index from the end, so a shorter list has to stop the test here. The ended
  // event comes before the rewarded one.
  ASSERT_GE(heard.size(), 2u);
  EXPECT_EQ(heard[heard.size() - 2], "I got RewardedVideoAdEndedEvent");
  EXPECT_EQ(heard.back(), "I got RewardedVideoAdRewardedEvent, amount = 50 name = coins");
  plat::AdMediation::CloseAd();
  Step(kLoadFrames + 2);
  EXPECT_EQ(paid, Lines{"second coins"}) << "paid once";
}

TEST_F(Ads, ARewardForAComponentThatIsGoneIsNotPaid) {
  AdMediationManager& ads = ReadyWrapper();
  eng::SceneObject& shop = engine_.CreateObject("Shop");
  eng::Component& owner = shop.AddComponent<eng::Component>();
  bool paid = false;
  // The second argument ties the callback to a component. Its object is destroyed while the ad
  // still runs, so when the reward comes the callback is dropped and cannot reach into a shop that
  // no longer exists.
  ads.ShowRewardedVideo([&](const plat::AdPlacement&) { paid = true; }, &owner);
  engine_.Destroy(shop);
  Step(static_cast<int>(eng::Time::FramesFor(plat::AdMediation::kRewardSeconds)) + 2);
  // Shows that the reward did arrive; without this, an ad that never granted one would pass as
  // well.
  EXPECT_TRUE(log_.Contains(eng::LogLevel::Info, "RewardedVideoAdRewardedEvent"));
  EXPECT_FALSE(paid);
}

TEST_F(Ads, AnAdThatIsNotThereIsAnErrorAndKeepsTheCallback) {
  AdMediationManager& ads = MakeWrapper();  // nothing loaded yet
  bool paid = false;
  ads.ShowRewardedVideo([&](const plat::AdPlacement&) { paid = true; });
  ads.ShowInterstitial();
  EXPECT_TRUE(log_.Contains(eng::LogLevel::Error, "RewardedVideo is not available."));
  EXPECT_TRUE(log_.Contains(eng::LogLevel::Error, "InterstitialVideo is not available."));
  EXPECT_EQ(Calls(), (Lines{"start_event_dispatcher", "init"})) << "nothing asked of the service";
  EXPECT_FALSE(paid);
}

TEST_F(Ads, WithoutAKeyForThePlatformTheWrapperStaysIdle) {
  for (eng::Platform platform : {eng::Platform::Desktop, eng::Platform::Web}) {
    plat::AdMediation::ResetForTests();
    eng::Application::SetPlatform(platform);
    eng::Engine engine;
    // The one key set here is for Android, so neither Desktop nor Web finds one and KeyInUse stays
    // empty.
    eng::Prefab prefab{"Ads", [](eng::SceneObject& root) {
                         root.AddComponent<AdMediationManager>().androidKey = "key";
                       }};
    auto& ads = *engine.Instantiate(prefab).GetComponent<AdMediationManager>();
    for (int i = 0; i < 60; ++i) engine.Step();
    // The end of a game asks for an interstitial and a pause is normally passed on to the service.
    // Here the first ends in the logged error and the second leaves no line.
    engine.CreateObject("Results").AddComponent<AdsManager>().OnGameFinish();
    engine.SendAppPaused(true);
    EXPECT_FALSE(ads.KeyInUse().has_value());
    EXPECT_TRUE(plat::AdMediation::Lines().empty()) << "no ad call";
    EXPECT_FALSE(plat::AdMediation::Started());
    EXPECT_TRUE(log_.Contains(eng::LogLevel::Error, "InterstitialVideo is not available."));
  }
}

TEST_F(Ads, ASecondWrapperRemovesItselfAndTheFirstKeepsWorking) {
  AdMediationManager& first = ReadyWrapper();
  MakeWrapper("AdMediationManager (2)");
  Step();
  EXPECT_EQ(engine_.FindObject("AdMediationManager (2)"), nullptr);
  EXPECT_EQ(AdMediationManager::Instance(engine_), &first);
  // One init and one load show that the second wrapper never started the service. The single set
  // of events further down shows that it is not listening either.
  EXPECT_EQ(Calls(), (Lines{"start_event_dispatcher", "init", "load_interstitial"}));
  first.ShowInterstitial();
  Step();
  EXPECT_EQ(Heard(),
            (Lines{"I got InterstitialAdOpenedEvent", "I got InterstitialAdShowSucceededEvent"}));
}

TEST_F(Ads, FailedLoadsAreRetriedAfterLongerAndLongerPauses) {
  plat::AdMediation::StartLaunch(plat::AdBehaviour::NoFill);
  MakeWrapper();
  Step(1 + kLoadFrames);
  EXPECT_EQ(Heard(), (Lines{"I got SdkInitializationCompletedEvent",
                            "I got InterstitialAdLoadFailedEvent, code: 1002, description : "
                            "No fill: the test network has no ad for this request"}));
  // The first load (frame 1) failed at frame 31; each retry waits twice as long as the one
  // before (1 s, 2 s, 4 s, 8 s) after its load's failure half a second later.
  std::vector<int> loads;
  std::size_t seen = plat::AdMediation::Lines().size();
  // 31 frames have run, so the loop begins at 32. It ends well after the fourth retry at 1021, so
  // an extra load up to frame 1100 would be noticed.
  for (int frame = 2 + kLoadFrames; frame <= 1100; ++frame) {
    Step();
    const auto& lines = plat::AdMediation::Lines();
    for (; seen < lines.size(); ++seen) {
      if (lines[seen].find("load_interstitial") != std::string::npos) loads.push_back(frame);
    }
  }
  // Each sum is the frame of the last failure plus the pause. The retry at 91 fails 30 frames
  // later, at 121; 120 more give 241, whose failure at 271 leads to 511, and that one's at 541 to
  // 1021.
  EXPECT_EQ(loads, (std::vector<int>{31 + 60, 121 + 120, 271 + 240, 541 + 480}));
}

TEST_F(Ads, AFailedShowIsLoggedRestoresTheVolumeAndLoadsAgain) {
  plat::AdMediation::StartLaunch(plat::AdBehaviour::ShowError);
  AdMediationManager& ads = ReadyWrapper();
  engine_.Audio().SetMasterVolume(0.0f);  // as an ad that opened and failed would leave it
  ads.ShowInterstitial();
  EXPECT_EQ(plat::AdMediation::OnScreen(), plat::AdOnScreen::None);
  Step();
  EXPECT_EQ(Heard(), Lines{"I got InterstitialAdShowFailedEvent, code :  1005, description : "
                           "The test ad could not be put on the screen"});
  EXPECT_EQ(Volume(), 1.0f);
  EXPECT_EQ(Calls().back(), "load_interstitial");
  Step(kLoadFrames);
  EXPECT_TRUE(ads.InterstitialIsAvailable());

  // The first failure brought the volume back to 1, so it is lowered again; otherwise the last
  // check would pass without the rewarded handler doing anything.
  engine_.Audio().SetMasterVolume(0.0f);
  ads.ShowRewardedVideo([](const plat::AdPlacement&) {});
  Step();
  const Lines heard = Heard();
  EXPECT_EQ(heard.back(),
            "I got RewardedVideoAdShowFailedEvent, code :  1005, description : "
            "The test ad could not be put on the screen");
  EXPECT_EQ(Volume(), 1.0f);
}

TEST_F(Ads, ThePauseIsPassedOnToTheService) {
  ReadyWrapper();
  engine_.SendAppPaused(true);
  engine_.SendAppPaused(false);
  const Lines lines = plat::AdMediation::Lines();
  // Creating the wrapper has already written lines, so the last two are compared. They are matched
  // as raw text, which fixes the order of the keys too.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], R"({"call":"application_pause","paused":true})");
  EXPECT_EQ(lines.back(), R"({"call":"application_pause","paused":false})");
}

TEST_F(Ads, SubscriptionsFromAnotherThreadTakeEffectOnTheMainThread) {
  AvailabilityEvent event;
  Lines heard;
  AvailabilityEvent::SubscriptionId early = 0, late = 0;
  try {
    // Subscribe returns its id at once on the worker, while the handler waits for the main thread.
    // The join comes before early and late are read, so the two threads never touch them together.
    std::thread([&] {
      early = event.Subscribe([&](bool v) { heard.push_back(v ? "early yes" : "early no"); });
      late = event.Subscribe([&](bool v) { heard.push_back(v ? "late yes" : "late no"); });
    }).join();
  } catch (const std::system_error&) {
    GTEST_SKIP() << "this build has no threads (the browser's)";
  }
  event.Raise(true);
  EXPECT_TRUE(heard.empty()) << "not before the main thread took them in";
  // Here early is still waiting to be taken in. Unsubscribing has to cancel that waiting entry, so
  // the next raise after the frame reaches late alone.
  event.Unsubscribe(early);  // before its subscription arrived
  Frames();
  event.Raise(true);
  EXPECT_EQ(heard, Lines{"late yes"});
  // On the main thread removal works at once: the raise right after it reaches nobody, with no
  // frame between.
  event.Unsubscribe(late);
  event.Raise(false);
  EXPECT_EQ(heard, Lines{"late yes"});
  EXPECT_EQ(event.HandlerCount(), 0u);
}

}  // namespace
