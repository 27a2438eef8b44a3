#pragma once
// The one wrapper around the ad mediation service: it starts the service with the key of
// the platform, listens to all of its events, keeps an interstitial loaded, mutes the game
// while an ad is on the screen, tells subscribers when ads become available, and passes each
// impression to analytics. The first wrapper made lives for the whole application (its
// object survives scene loads); any later one removes itself when it is created. On a
// platform without a key (desktop, browser) it stays idle: the service is never started.
//
// Where this wrapper departs from the plain event table, for the player's sake:
//   - a failed interstitial load is retried after a pause that doubles each time (1 s up to
//     a minute), not at once: a network without ads would otherwise be asked every frame;
//   - a failed show restores the master volume and loads the next interstitial;
//   - a reward callback is paid once, for the ad it was given with, and only while the
//     component it was given with (if any) still exists.

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "platform/ads/AdRecords.h"
#include "services/ads/AvailabilityEvent.h"

namespace eng {
class Engine;
}
namespace Vantorel::Analytics {
class IAnalyticsLogger;
}

namespace Vantorel::Ads {

class AdMediationManager : public eng::Component {
 public:
  // What each event log line starts with: the layer of our engine that runs the game's
  // scene components.
  static constexpr const char* kLogPrefix = "[SceneScripts] ";
  static constexpr double kFirstRetrySeconds = 1.0;
  static constexpr double kLongestRetrySeconds = 60.0;
  // How many of the events it heard last the wrapper remembers (the dump).
  static constexpr std::size_t kEventsKept = 10;

  using RewardCallback = std::function<void(const plat::AdPlacement&)>;

  // Scene data.
  bool logMessages = false;  // whether event log lines are written
  std::string androidKey;    // the service's app keys
  std::string iosKey;

  // The registered wrapper if it still exists; otherwise the engine's scene is searched
  // for one, which is registered. None when there is none.
  static AdMediationManager* Instance(eng::Engine& engine);
  // The registered wrapper, without searching.
  static AdMediationManager* Registered();

  // Raised on the main thread; subscribe from any thread (AvailabilityEvent.h).
  static AvailabilityEvent OnRewardedVideoAvailabilityUpdate;
  static AvailabilityEvent OnInterstitialAvailabilityUpdate;

  // Shows the interstitial if one is ready; otherwise the error
  // "InterstitialVideo is not available.".
  void ShowInterstitial();
  // Shows a rewarded ad if one is available and keeps `onComplete` for its reward
  // (called with the placement when granted; not when `owner`, if given, is gone by then).
  // Otherwise the error "RewardedVideo is not available.", and the callback kept before
  // stays.
  void ShowRewardedVideo(RewardCallback onComplete, eng::Ref<eng::Component> owner = {});
  bool RewardedVideoIsAvailable() const;
  bool InterstitialIsAvailable() const;

  // The key the service was started with; none while idle.
  const std::optional<std::string>& KeyInUse() const { return keyInUse_; }
  // The events heard last, oldest first, as their log texts ("impression" for one).
  const std::deque<std::string>& LastEvents() const { return lastEvents_; }

  void OnCreated() override;
  void OnDestroyed() override;
  void OnAppPaused(bool paused) override;

 private:
  void Subscribe();
  // Remembers the event and writes its log line (when logMessages is on).
  void Heard(const std::string& text);
  void Remember(const std::string& text);
  void SetMasterVolume(float volume);
  void LoadInterstitial();
  void RetryLoad();
  void PayReward(const plat::AdPlacement& placement);

  std::optional<std::string> keyInUse_;
  std::deque<std::string> lastEvents_;
  // The reward promised for the ad on the screen.
  struct PendingReward {
    RewardCallback callback;
    eng::Ref<eng::Component> owner;
  };
  std::optional<PendingReward> onCompleteCallback;
  double retrySeconds_ = kFirstRetrySeconds;
  bool retryWaiting_ = false;
};

}  // namespace Vantorel::Ads
