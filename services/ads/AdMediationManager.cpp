/*
 * Runs the ad service for the game from one registered component. OnCreated settles which wrapper
 * counts, picks the platform's key, subscribes and starts the service; from then on the service's
 * events drive the rest. The start event loads the first interstitial, a close or a failed show
 * loads the next, and a failed load goes through a delayed retry. keyInUse_ is the switch for it
 * all: it is set only when a key and a network both exist, so code that checks it may use
 * InstalledAdNetwork() without a null test.
 */
#include "services/ads/AdMediationManager.h"

#include <algorithm>
#include <exception>

#include "engine/audio/AudioLibrary.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Time.h"
#include "platform/ads/AdMediation.h"
#include "services/UnhandledError.h"
#include "services/ads/IAnalyticsLoggerAdMediationExtensions.h"
#include "services/analytics/GameAnalytics.h"

namespace Vantorel::Ads {
namespace {

// A function-local static is built on first use, so it does not depend on the order in which other
// statics are set up.
eng::Ref<AdMediationManager>& RegisteredRef() {
  static eng::Ref<AdMediationManager> instance;
  return instance;
}

std::string Bool(bool value) { return value ? "True" : "False"; }

std::string ShowFailedText(const char* event, const plat::AdError& error) {
  // Two blanks after "code :", as the service's own lines have them.
  return std::string("I got ") + event + ", code :  " + std::to_string(error.code) +
         ", description : " + error.description;
}

// On the main thread: the impression goes to the game's analytics. Nobody waits for this
// task, so an error from a logger is written to the log like any unhandled error.
void LogImpression(const plat::AdImpression& impression) {
  try {
    if (Analytics::IAnalyticsLogger* logger = Analytics::GameAnalytics()) {
      IAnalyticsLoggerAdMediationExtensions::LogAdImpression(*logger, impression);
    }
  } catch (...) {
    LogUnhandledError(std::current_exception());
  }
}

}  // namespace

// Static, so a subscription belongs to no particular wrapper: it can be made before one exists and
// outlasts its end.
AvailabilityEvent AdMediationManager::OnRewardedVideoAvailabilityUpdate;
AvailabilityEvent AdMediationManager::OnInterstitialAvailabilityUpdate;

AdMediationManager* AdMediationManager::Registered() { return RegisteredRef().Get(); }

AdMediationManager* AdMediationManager::Instance(eng::Engine& engine) {
  if (AdMediationManager* registered = Registered()) return registered;
  AdMediationManager* found = engine.FindComponent<AdMediationManager>(true);
  // Registering the find spares later calls the search. OnCreated accepts a wrapper registered
  // this way, because it compares the registered one with itself.
  if (found) RegisteredRef() = found;
  return found;
}

void AdMediationManager::OnCreated() {
  AdMediationManager* first = Registered();
  if (first && first != this) {
    // A later wrapper goes before it subscribes or touches the service, so the first one's
    // handlers stay in place.
    GetEngine().Destroy(Owner());
    return;
  }
  RegisteredRef() = this;
  GetEngine().KeepAcrossLoads(Owner());
  const eng::Platform platform = eng::Application::CurrentPlatform();
  // The last arm is a temporary, which makes the whole choice a copy; the const reference keeps
  // that copy alive until the function ends.
  const std::string& key = platform == eng::Platform::Android ? androidKey
                           : platform == eng::Platform::Ios   ? iosKey
                                                              : std::string();
  // No key for this platform, or no network in this program (the browser page): idle.
  if (key.empty() || !plat::InstalledAdNetwork()) return;
  // The key is set and the handlers are subscribed before init, so a start event finds its handler
  // and LoadInterstitial, which does nothing without a key, goes through.
  keyInUse_ = key;
  Subscribe();
  plat::InstalledAdNetwork()->startEventDispatcher();
  plat::InstalledAdNetwork()->init(key);
}

void AdMediationManager::OnDestroyed() {
  // A duplicate that removed itself in OnCreated stops here; otherwise its end would unregister
  // the working wrapper and drop its handlers.
  if (RegisteredRef().Get() != this) return;
  // An empty event table takes the place of the handlers set in Subscribe.
  if (keyInUse_) plat::InstalledAdNetwork()->subscribe({});
  RegisteredRef().Reset();
}

void AdMediationManager::OnAppPaused(bool paused) {
  if (Registered() == this && keyInUse_) plat::InstalledAdNetwork()->onApplicationPause(paused);
}

void AdMediationManager::Subscribe() {
  // The handlers hold this handle instead of a bare pointer, since the service may still raise an
  // event after the component is gone.
  const eng::Ref<AdMediationManager> self(this);
  // Each handler acts on the wrapper only while it exists.
  auto on = [self](auto action) {
    // The generic argument list lets one adapter fit events with no argument, a bool, a placement
    // or an error.
    return [self, action](const auto&... args) {
      if (AdMediationManager* wrapper = self.Get()) action(*wrapper, args...);
    };
  };
  using W = AdMediationManager;
  plat::AdEvents events;
  events.started = on([](W& w) {
    w.Heard("I got SdkInitializationCompletedEvent");
    w.LoadInterstitial();
  });
  // On the network's worker thread: only hand it over (a handle is only an id to copy).
  events.impressionReady = [self](const plat::AdImpression& impression) {
    // The log call sits outside the wrapper check, so an impression that arrives after the wrapper
    // is gone still reaches analytics.
    plat::InstalledAdNetwork()->executeOnMainThread([self, impression] {
      if (AdMediationManager* wrapper = self.Get()) wrapper->Remember("impression");
      LogImpression(impression);
    });
  };
  events.rewardedAvailabilityChanged = on([](W& w, bool available) {
    w.Heard("I got RewardedVideoAvailabilityChangedEvent, value = " + Bool(available));
    OnRewardedVideoAvailabilityUpdate.Raise(available);
  });
  events.rewardedOpened = on([](W& w) {
    w.Heard("I got RewardedVideoAdOpenedEvent");
    w.SetMasterVolume(0.0f);
  });
  events.rewardedClosed = on([](W& w) {
    w.Heard("I got RewardedVideoAdClosedEvent");
    w.SetMasterVolume(1.0f);
  });
  events.rewardedStarted = on([](W& w) { w.Heard("I got RewardedVideoAdStartedEvent"); });
  events.rewardedEnded = on([](W& w) { w.Heard("I got RewardedVideoAdEndedEvent"); });
  events.rewardGranted = on([](W& w, const plat::AdPlacement& placement) {
    w.Heard("I got RewardedVideoAdRewardedEvent, amount = " +
            std::to_string(placement.rewardAmount) + " name = " + placement.rewardName);
    // Payment hangs on the grant event, not on the close, so an ad closed without a grant pays
    // nothing.
    w.PayReward(placement);
  });
  events.rewardedShowFailed = on([](W& w, const plat::AdError& error) {
    w.Heard(ShowFailedText("RewardedVideoAdShowFailedEvent", error));
    w.SetMasterVolume(1.0f);  // in case it had opened
  });
  events.rewardedClicked = on([](W& w, const plat::AdPlacement& placement) {
    w.Heard("I got RewardedVideoAdClickedEvent, name = " + placement.rewardName);
  });
  events.interstitialReady = on([](W& w) {
    w.Heard("I got InterstitialAdReadyEvent");
    // A successful load ends the run of failures, so the next failure waits one second again.
    w.retrySeconds_ = kFirstRetrySeconds;
    OnInterstitialAvailabilityUpdate.Raise(true);
  });
  events.interstitialLoadFailed = on([](W& w, const plat::AdError& error) {
    w.Heard("I got InterstitialAdLoadFailedEvent, code: " + std::to_string(error.code) +
            ", description : " + error.description);
    w.RetryLoad();
  });
  events.interstitialShowSucceeded =
      on([](W& w) { w.Heard("I got InterstitialAdShowSucceededEvent"); });
  events.interstitialShowFailed = on([](W& w, const plat::AdError& error) {
    w.Heard(ShowFailedText("InterstitialAdShowFailedEvent", error));
    w.SetMasterVolume(1.0f);  // in case it had opened
    w.LoadInterstitial();     // the one that failed is gone
  });
  events.interstitialClicked = on([](W& w) { w.Heard("I got InterstitialAdClickedEvent"); });
  events.interstitialOpened = on([](W& w) {
    w.Heard("I got InterstitialAdOpenedEvent");
    w.SetMasterVolume(0.0f);
  });
  events.interstitialClosed = on([](W& w) {
    w.Heard("I got InterstitialAdClosedEvent");
    // Subscribers hear false before the next load is asked for, so a ready event from that load
    // cannot be overtaken by this one.
    OnInterstitialAvailabilityUpdate.Raise(false);
    w.LoadInterstitial();
    w.SetMasterVolume(1.0f);
  });
  plat::InstalledAdNetwork()->subscribe(std::move(events));
}

void AdMediationManager::Remember(const std::string& text) {
  // With ten texts kept, the eleventh pushes out the oldest.
  lastEvents_.push_back(text);
  while (lastEvents_.size() > kEventsKept) lastEvents_.pop_front();
}

void AdMediationManager::Heard(const std::string& text) {
  // Remembered whether or not logging is on, so LastEvents() works with logMessages false.
  Remember(text);
  if (logMessages) eng::Log::Info(kLogPrefix + text);
}

void AdMediationManager::SetMasterVolume(float volume) {
  GetEngine().Audio().SetMasterVolume(volume);
}

void AdMediationManager::LoadInterstitial() {
  if (keyInUse_) plat::InstalledAdNetwork()->loadInterstitial();
}

void AdMediationManager::RetryLoad() {
  // One retry at a time: failures that arrive while one is waiting neither add a second load nor
  // lengthen the pause.
  if (retryWaiting_) return;
  retryWaiting_ = true;
  // The delay is read before it is doubled, so failures in a row wait 1, 2, 4, 8, 16, 32 and then
  // 60 seconds, 64 being cut to the limit.
  const double delay = retrySeconds_;
  retrySeconds_ = std::min(retrySeconds_ * 2.0, kLongestRetrySeconds);
  const eng::Ref<AdMediationManager> self(this);
  eng::MainThread::Post(
      [self] {
        if (AdMediationManager* wrapper = self.Get()) {
          // Cleared before the load, so that a failure reported from within the call can schedule
          // the next retry.
          wrapper->retryWaiting_ = false;
          wrapper->LoadInterstitial();
        }
      },
      static_cast<int>(eng::Time::FramesFor(delay)));
}

void AdMediationManager::PayReward(const plat::AdPlacement& placement) {
  if (!onCompleteCallback) return;
  // Moved out and cleared before the call: the callback may itself show another rewarded ad, and
  // clearing afterwards would wipe the reward just stored for it.
  const PendingReward reward = std::move(*onCompleteCallback);
  onCompleteCallback.reset();  // paid once, for the ad it came with
  // An owner that was never given has no id and does not block the payment; one with an id that no
  // longer resolves has been destroyed, and its callback is dropped.
  const bool ownerGone = !reward.owner.Id().IsNone() && !reward.owner;
  if (ownerGone || !reward.callback) return;
  reward.callback(placement);
}

void AdMediationManager::ShowInterstitial() {
  if (!InterstitialIsAvailable()) {
    eng::Log::Error("InterstitialVideo is not available.");
    return;
  }
  plat::InstalledAdNetwork()->showInterstitial();
}

void AdMediationManager::ShowRewardedVideo(RewardCallback onComplete,
                                           eng::Ref<eng::Component> owner) {
  if (!RewardedVideoIsAvailable()) {
    eng::Log::Error("RewardedVideo is not available.");
    return;
  }
  // Stored before the show call, so a grant finds it however soon it comes. It replaces a callback
  // still waiting from an earlier ad.
  onCompleteCallback = PendingReward{std::move(onComplete), owner};
  plat::InstalledAdNetwork()->showRewardedVideo();
}

bool AdMediationManager::RewardedVideoIsAvailable() const {
  // The key test comes first and short-circuits, so an idle wrapper answers false without touching
  // the network pointer, which may be null.
  return keyInUse_ && plat::InstalledAdNetwork()->isRewardedVideoAvailable();
}

bool AdMediationManager::InterstitialIsAvailable() const {
  return keyInUse_ && plat::InstalledAdNetwork()->isInterstitialReady();
}

}  // namespace Vantorel::Ads
