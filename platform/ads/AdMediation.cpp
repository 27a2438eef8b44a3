/*
 * Plays an ad network inside the process, with loads, test ads and rewards timed in frames. Calls
 * change one shared state at once, while their answers are posted through Later and raised on a
 * later frame. Raise records an event, then delivers it or holds it until StartEventDispatcher has
 * been called; impressions bypass this and go straight to their listener. Init must come before
 * interstitial loads and itself begins the first rewarded load. StartLaunch installs the network
 * and replaces the state, and the launch number silences tasks left from before.
 */
#include "platform/ads/AdMediation.h"

#include <cstdint>
#include <system_error>
#include <thread>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/MainThread.h"
#include "engine/core/Time.h"
#include "platform/NamedValues.h"
#include "platform/ServiceRecord.h"
#include "platform/StandInReset.h"
#include "platform/ads/TestAdPage.h"

namespace plat {
namespace {

using Json = nlohmann::ordered_json;

// What is held of one kind of ad. A load moves it from None through Loading to Ready; a failed
// load or a show puts it back to None, the only state from which a load can begin.
enum class Stock { None, Loading, Ready };

// Everything that belongs to one launch. NewLaunch replaces it whole and carries over only the
// launch number, so the default of each field must suit a launch where nothing has happened.
struct AdState {
  AdBehaviour behaviour = AdBehaviour::Fill;
  std::uint64_t launch = 0;  // tasks of an earlier launch find a later one and do nothing
  AdEvents events;
  bool dispatching = false;
  std::vector<std::function<void()>> held;  // raised before the dispatcher ran
  bool started = false;
  // Also marks that Init has been called: `started` turns true only a frame later, and a key
  // already set stops a second Init in between.
  std::string appKey;
  Stock interstitial = Stock::None;
  Stock rewarded = Stock::None;
  AdOnScreen onScreen = AdOnScreen::None;
  std::string placement;           // of the ad on the screen
  std::uint64_t rewardFrames = 0;  // of the countdown still to run
  bool paused = false;             // the application is in the background
  // Counts the impressions of this launch and numbers their auction ids.
  int impressions = 0;
  double lifetimeRevenue = 0.0;
  TestAdPage page;
};

AdState& State() {
  static AdState state;
  return state;
}

// Kept outside AdState so that the lines outlive a new launch; only the resets clear them.
ServiceRecord& Record() {
  static ServiceRecord record(AdMediation::kFileName);
  return record;
}

// The behaviours that can be chosen by name. A new one needs an entry here as well as a case in
// AdBehaviourName.
constexpr AdBehaviour kAllBehaviours[] = {AdBehaviour::Fill, AdBehaviour::NoFill,
                                          AdBehaviour::LoadError, AdBehaviour::ShowError,
                                          AdBehaviour::NoRevenue};

int Frames(double seconds) { return static_cast<int>(eng::Time::FramesFor(seconds)); }

// Runs `task` `frames` frames from now, unless a new launch has begun meanwhile.
void Later(int frames, std::function<void()> task) {
  // The launch number is copied when the task is posted and compared when it runs: a task posted
  // in launch 3 does nothing once NewLaunch has made it 4.
  eng::MainThread::Post(
      [launch = State().launch, task = std::move(task)] {
        if (State().launch == launch) task();
      },
      frames);
}

// Records the event and delivers it through the dispatcher (now, on the main thread, or
// once the dispatcher runs).
void Raise(Json record, std::function<void()> deliver) {
  // Written when the event is raised, not when it is delivered, so the record also shows events
  // that are held or that have no listener.
  Record().Write(record);
  if (!deliver) return;
  if (State().dispatching) {
    deliver();
  } else {
    State().held.push_back(std::move(deliver));
  }
}

// The listener's handler for an event, called when the event is delivered.
template <class Member, class... Values>
std::function<void()> Handler(Member AdEvents::*member, Values... values) {
  // The handler is looked up at delivery, so an event held back reaches whoever is subscribed by
  // then. The values are copied into the closure because delivery may come long after the caller
  // has returned.
  return [member, values...] {
    const Member handler = State().events.*member;  // a copy: a handler may subscribe anew
    if (handler) handler(values...);
  };
}

Json ErrorRecord(const char* event, const AdError& error) {
  return {{"event", event}, {"code", error.code}, {"description", error.description}};
}

// Meant for behaviours that Fills turns down: apart from NoFill, that leaves only LoadError.
AdError LoadError(AdBehaviour behaviour) {
  if (behaviour == AdBehaviour::NoFill) {
    return {AdMediation::kNoFill, "No fill: the test network has no ad for this request"};
  }
  return {AdMediation::kNetworkError, "Load failed: the test network did not answer"};
}

// ShowError and NoRevenue load normally; they make a difference only when the ad is shown or its
// impression is built.
bool Fills(AdBehaviour behaviour) {
  return behaviour != AdBehaviour::NoFill && behaviour != AdBehaviour::LoadError;
}

// Keeps one rewarded video in stock without the game asking: it runs after Init, after a rewarded
// ad closes and after a failed display. The stock check turns a call into nothing while a video is
// loading or ready.
void LoadRewarded() {
  AdState& s = State();
  if (s.rewarded != Stock::None) return;
  s.rewarded = Stock::Loading;
  Later(Frames(AdMediation::kLoadSeconds), [] {
    AdState& state = State();
    if (!Fills(state.behaviour)) {
      state.rewarded = Stock::None;  // a real network keeps trying; so does this one
      // The stock must be None before the retry runs, or LoadRewarded would return at once and the
      // retries would end.
      Later(Frames(30.0), LoadRewarded);
      return;
    }
    // Set before the event, so that a handler asking IsRewardedVideoAvailable gets true.
    state.rewarded = Stock::Ready;
    Raise({{"event", "rewarded_availability_changed"}, {"available", true}},
          Handler(&AdEvents::rewardedAvailabilityChanged, true));
  });
}

// Changes the launch's totals, so it must run once per ad shown. An interstitial and then a
// rewarded video give "local-1" with a lifetime revenue of 0.0125 and "local-2" with 0.0325.
AdImpression MakeImpression(bool rewarded) {
  AdState& s = State();
  AdImpression impression;
  impression.auctionId = "local-" + std::to_string(++s.impressions);
  impression.adUnit = rewarded ? "rewarded_video" : "interstitial";
  impression.country = "ZZ";
  impression.abGroup = "A";
  impression.segmentName = "all_players";
  impression.placement = s.placement;
  impression.adNetwork = "local_test_network";
  impression.instanceName = rewarded ? "Test rewarded video" : "Test interstitial";
  impression.instanceId = rewarded ? "2" : "1";
  impression.precision = "estimated";
  // Without revenue the two amounts are not filled in and the lifetime total stays as it was. An
  // amount without a value is written below as null, so its key is still present.
  if (s.behaviour != AdBehaviour::NoRevenue) {
    const double revenue = rewarded ? 0.02 : 0.0125;
    s.lifetimeRevenue += revenue;
    impression.revenue = revenue;
    impression.lifetimeRevenue = s.lifetimeRevenue;
  }
  impression.conversionValue = 1;
  Json all = {{"auctionId", impression.auctionId},     {"adUnit", impression.adUnit},
              {"country", impression.country},         {"abGroup", impression.abGroup},
              {"segmentName", impression.segmentName}, {"placement", impression.placement},
              {"adNetwork", impression.adNetwork},     {"instanceName", impression.instanceName},
              {"instanceId", impression.instanceId},   {"precision", impression.precision}};
  all["revenue"] = impression.revenue ? Json(*impression.revenue) : Json(nullptr);
  all["lifetimeRevenue"] =
      impression.lifetimeRevenue ? Json(*impression.lifetimeRevenue) : Json(nullptr);
  all["conversionValue"] = *impression.conversionValue;
  // ReportImpression parses this text again for the record, so the record and the listener get the
  // same fields.
  impression.allData = all.dump();
  return impression;
}

// Reports an impression from a worker thread, as a network's client library does. The
// worker is waited for at once, so the report lands in the same frame on every run (the
// listener hands it to the main thread, where it runs on the next frame). Where the build
// has no threads (the browser's), the report comes from the main thread instead.
void ReportImpression(bool rewarded) {
  // Built and recorded on the calling thread before the worker starts; the shared state has no
  // lock, and the worker runs nothing but the listener.
  const AdImpression impression = MakeImpression(rewarded);
  Json record = {{"event", "impression"}};
  const Json fields = Json::parse(impression.allData);
  for (const auto& [field, value] : fields.items()) record[field] = value;
  Record().Write(record);
  // A copy, so that a listener that subscribes anew does not destroy the function it is running
  // in.
  const auto deliver = State().events.impressionReady;
  if (!deliver) return;
  try {
    std::thread worker([&deliver, &impression] { deliver(impression); });
    worker.join();
  } catch (const std::system_error&) {
    deliver(impression);
  }
}

// One step of the reward countdown, which posts itself again for each following frame. With 3
// frames left, the steps leave 2, 1 and 0, and the third grants the reward. The guard ends the
// chain when the ad has been closed, since CloseAd clears both values it tests.
void TickReward() {
  AdState& s = State();
  if (s.onScreen != AdOnScreen::Rewarded || s.rewardFrames == 0) return;
  // In the background the count stands still but the steps go on, so the countdown resumes by
  // itself.
  if (!s.paused) --s.rewardFrames;
  s.page.ShowSecondsLeft(static_cast<double>(s.rewardFrames) * eng::Time::kStepSeconds);
  if (s.rewardFrames > 0) {
    Later(1, TickReward);
    return;
  }
  // Reached once per ad, as the count is now zero and no further step is posted. The ad stays on
  // the screen until CloseAd.
  s.page.ShowRewardGranted();
  Raise({{"event", "rewarded_ended"}}, Handler(&AdEvents::rewardedEnded));
  const AdPlacement reward{s.placement, "coins", 50};
  Raise({{"event", "rewarded_rewarded"},
         {"placement", reward.placementName},
         {"rewardName", reward.rewardName},
         {"rewardAmount", reward.rewardAmount}},
        Handler(&AdEvents::rewardGranted, reward));
}

// Reports the failure on the next frame, so a handler never runs inside the show call that caused
// it.
void ShowFailed(bool rewarded, AdError error) {
  Later(1, [rewarded, error] {
    if (rewarded) {
      Raise(ErrorRecord("rewarded_show_failed", error),
            Handler(&AdEvents::rewardedShowFailed, error));
    } else {
      Raise(ErrorRecord("interstitial_show_failed", error),
            Handler(&AdEvents::interstitialShowFailed, error));
    }
  });
}

// A new launch behaving as told: not started, nothing loaded, held or on the screen.
void NewLaunch(AdBehaviour behaviour) {
  AdState& s = State();
  // The page is part of the state, so it is closed before the state is overwritten.
  s.page.Close();
  // Counts on across launches: if it started again at zero, tasks still waiting from an earlier
  // launch could match and run.
  const std::uint64_t launch = s.launch + 1;
  s = AdState{};
  s.launch = launch;
  s.behaviour = behaviour;
}

// Back to the start in plat::ResetStandIns(): never launched, no lines (the installed network
// is AdNetwork.cpp's to put back, so a program that installs none links none of this file).
const StandInReset kReset{[] {
  NewLaunch(AdBehaviour::Fill);
  Record().Forget();
}};

}  // namespace

const char* AdBehaviourName(AdBehaviour behaviour) {
  switch (behaviour) {
    case AdBehaviour::Fill: return "fill";
    case AdBehaviour::NoFill: return "no-fill";
    case AdBehaviour::LoadError: return "load-error";
    case AdBehaviour::ShowError: return "show-error";
    case AdBehaviour::NoRevenue: return "no-revenue";
  }
  // Reached only by a value outside the enumeration.
  return "fill";
}

bool ParseAdBehaviour(std::string_view name, AdBehaviour& behaviour) {
  return ParseByName(name, kAllBehaviours, AdBehaviourName, behaviour);
}

// Replaces the whole set of handlers, those left empty included.
void AdMediation::Subscribe(AdEvents events) { State().events = std::move(events); }

void AdMediation::StartEventDispatcher() {
  AdState& s = State();
  Record().Write({{"call", "start_event_dispatcher"}});
  if (s.dispatching) return;
  // Events raised from here on are delivered directly. A repeated call is recorded but changes
  // nothing.
  s.dispatching = true;
  // What waited is delivered on the next frame, as the dispatcher's first batch.
  auto held = std::move(s.held);
  // A moved-from vector has unspecified content; this makes it surely empty.
  s.held.clear();
  Later(1, [held = std::move(held)] {
    for (const auto& deliver : held) deliver();
  });
}

void AdMediation::Init(std::string_view appKey) {
  AdState& s = State();
  Record().Write({{"call", "init"}, {"appKey", appKey}});
  if (s.started || !s.appKey.empty()) return;
  s.appKey = std::string(appKey);
  Later(1, [] {
    // Set before the event, so that a handler for it can already call LoadInterstitial without
    // being refused.
    State().started = true;
    Raise({{"event", "started"}}, Handler(&AdEvents::started));
    LoadRewarded();
  });
}

void AdMediation::LoadInterstitial() {
  AdState& s = State();
  Record().Write({{"call", "load_interstitial"}});
  // A call made in the same frame as the first Init still ends here, because the service counts as
  // started only from the next frame.
  if (!s.started) {
    const AdError error{kNotStarted, "The ad service has not been started"};
    Later(1, [error] {
      Raise(ErrorRecord("interstitial_load_failed", error),
            Handler(&AdEvents::interstitialLoadFailed, error));
    });
    return;
  }
  if (s.interstitial != Stock::None) return;  // one is on its way or ready
  s.interstitial = Stock::Loading;
  // The behaviour is read when the load ends, not when it is asked for.
  Later(Frames(kLoadSeconds), [] {
    AdState& state = State();
    if (!Fills(state.behaviour)) {
      // Cleared before the failure is raised, so that its handler can ask for another load
      // straight away.
      state.interstitial = Stock::None;
      const AdError error = LoadError(state.behaviour);
      Raise(ErrorRecord("interstitial_load_failed", error),
            Handler(&AdEvents::interstitialLoadFailed, error));
      return;
    }
    state.interstitial = Stock::Ready;
    Raise({{"event", "interstitial_ready"}}, Handler(&AdEvents::interstitialReady));
  });
}

bool AdMediation::IsInterstitialReady() { return State().interstitial == Stock::Ready; }

void AdMediation::ShowInterstitial(std::string_view placement) {
  AdState& s = State();
  Record().Write({{"call", "show_interstitial"}, {"placement", placement}});
  if (s.interstitial != Stock::Ready) {
    ShowFailed(false, {kNotReady, "No interstitial is loaded"});
    return;
  }
  // Used up before the checks below, so an ad that fails to display must be loaded again too.
  s.interstitial = Stock::None;  // an ad is shown once
  if (s.onScreen != AdOnScreen::None || s.behaviour == AdBehaviour::ShowError) {
    ShowFailed(false, {kDisplayFailed, "The test ad could not be put on the screen"});
    return;
  }
  // Taken at once, not with the opened event, so that a second ad shown in the same frame fails
  // instead of opening over this one.
  s.onScreen = AdOnScreen::Interstitial;
  s.placement = std::string(placement);
  s.page.Open(false, placement, s.appKey);  // on the screen at once: nothing slips past it
  Later(1, [] {
    Raise({{"event", "interstitial_opened"}}, Handler(&AdEvents::interstitialOpened));
    Raise({{"event", "interstitial_show_succeeded"}},
          Handler(&AdEvents::interstitialShowSucceeded));
    ReportImpression(false);
  });
}

bool AdMediation::IsRewardedVideoAvailable() { return State().rewarded == Stock::Ready; }

void AdMediation::ShowRewardedVideo(std::string_view placement) {
  AdState& s = State();
  Record().Write({{"call", "show_rewarded_video"}, {"placement", placement}});
  if (s.rewarded != Stock::Ready) {
    ShowFailed(true, {kNotReady, "No rewarded video is available"});
    return;
  }
  s.rewarded = Stock::None;
  // Posted ahead of both outcomes: the stock is gone whether or not the video gets onto the
  // screen.
  Later(1, [] {
    Raise({{"event", "rewarded_availability_changed"}, {"available", false}},
          Handler(&AdEvents::rewardedAvailabilityChanged, false));
  });
  if (s.onScreen != AdOnScreen::None || s.behaviour == AdBehaviour::ShowError) {
    ShowFailed(true, {kDisplayFailed, "The test ad could not be put on the screen"});
    // No close will follow to start the next load, so it is started here, a frame after the
    // failure is reported.
    Later(2, LoadRewarded);
    return;
  }
  s.onScreen = AdOnScreen::Rewarded;
  s.placement = std::string(placement);
  // The full time is set now but counted down only from the next frame; until then
  // RewardSecondsLeft gives all of it.
  s.rewardFrames = eng::Time::FramesFor(kRewardSeconds);
  s.page.Open(true, placement, s.appKey);
  Later(1, [] {
    Raise({{"event", "rewarded_opened"}}, Handler(&AdEvents::rewardedOpened));
    Raise({{"event", "rewarded_started"}}, Handler(&AdEvents::rewardedStarted));
    ReportImpression(true);
    // If the ad was closed before this task ran, the count is zero and the countdown never begins.
    TickReward();
  });
}

void AdMediation::OnApplicationPause(bool paused) {
  // Only the reward countdown reads this; loads and posted events go on in the background.
  State().paused = paused;
  Record().Write({{"call", "application_pause"}, {"paused", paused}});
}

// The way back to the main thread for an impression listener, which may be called on a worker. It
// touches none of the shared ad state.
void AdMediation::ExecuteOnMainThread(std::function<void()> action) {
  eng::MainThread::PostFromAnyThread(std::move(action));
}

void AdMediation::CloseAd() {
  AdState& s = State();
  if (s.onScreen == AdOnScreen::None) return;
  Record().Write({{"call", "close_ad"}});
  // Noted before the screen is cleared, as the task below can no longer tell which kind was
  // closed.
  const bool rewarded = s.onScreen == AdOnScreen::Rewarded;
  s.onScreen = AdOnScreen::None;
  s.rewardFrames = 0;  // closed early: no reward
  s.page.Close();
  Later(1, [rewarded] {
    if (rewarded) {
      Raise({{"event", "rewarded_closed"}}, Handler(&AdEvents::rewardedClosed));
      // The next video starts loading only after the closed event has been raised.
      LoadRewarded();
    } else {
      Raise({{"event", "interstitial_closed"}}, Handler(&AdEvents::interstitialClosed));
    }
  });
}

void AdMediation::ClickAd() {
  AdState& s = State();
  if (s.onScreen == AdOnScreen::None) return;
  Record().Write({{"call", "click_ad"}});
  if (s.onScreen == AdOnScreen::Rewarded) {
    // Copied now, because a close and another show could change the stored placement before the
    // task runs. A click leaves the ad open.
    const AdPlacement placement{s.placement, "coins", 50};
    Later(1, [placement] {
      Raise({{"event", "rewarded_clicked"}, {"placement", placement.placementName}},
            Handler(&AdEvents::rewardedClicked, placement));
    });
  } else {
    Later(1, [] {
      Raise({{"event", "interstitial_clicked"}}, Handler(&AdEvents::interstitialClicked));
    });
  }
}

AdOnScreen AdMediation::OnScreen() { return State().onScreen; }

double AdMediation::RewardSecondsLeft() {
  const AdState& s = State();
  if (s.onScreen != AdOnScreen::Rewarded) return 0.0;
  // Zero once the countdown has ended, even while the video is still on the screen.
  return static_cast<double>(s.rewardFrames) * eng::Time::kStepSeconds;
}

// Filled by position, so the order must follow the members of AdNetwork. The two show calls are
// wrapped in lambdas because a function pointer cannot carry their default placement.
constexpr AdNetwork kTestNetwork{
    &AdMediation::Subscribe,
    &AdMediation::StartEventDispatcher,
    &AdMediation::Init,
    &AdMediation::LoadInterstitial,
    &AdMediation::IsInterstitialReady,
    [] { AdMediation::ShowInterstitial(); },
    &AdMediation::IsRewardedVideoAvailable,
    [] { AdMediation::ShowRewardedVideo(); },
    &AdMediation::OnApplicationPause,
    &AdMediation::ExecuteOnMainThread,
};

// Starts afresh but keeps the lines recorded so far; ResetForTests drops those as well.
void AdMediation::StartLaunch(AdBehaviour behaviour) {
  InstallAdNetwork(&kTestNetwork);
  NewLaunch(behaviour);
}

AdBehaviour AdMediation::Behaviour() { return State().behaviour; }
bool AdMediation::Started() { return State().started; }
const std::string& AdMediation::AppKey() { return State().appKey; }
const std::vector<std::string>& AdMediation::Lines() { return Record().Lines(); }

void AdMediation::ResetForTests() {
  StartLaunch(AdBehaviour::Fill);
  Record().Forget();
}

}  // namespace plat
