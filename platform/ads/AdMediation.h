#pragma once
// The ad mediation service, locally: a test-ad network. Started with an app key it raises
// the events a real network raises, on later frames, through its event dispatcher on the
// main thread: started; an interstitial ready about half a second after a load; a rewarded
// ad available half a second after the start and after each one shown. A shown ad is a
// full-screen test-ad page over the game (ServiceOverlay) with the controls `CloseAd` and
// `ClickAd`; a rewarded one counts down and grants its reward at the end. Each impression
// is reported with its revenue from a worker thread, as a network's client library does:
// the listener must hand it to the main thread (ExecuteOnMainThread) before using it.
//
// Every call and every event goes to "ads.jsonl" in the persistent data folder, one JSON
// object per line (the questions IsInterstitialReady and IsRewardedVideoAvailable are not
// calls and are not written):
//
//   {"call":"init","appKey":"..."}        {"call":"load_interstitial"}
//   {"call":"show_interstitial","placement":"..."}  {"call":"close_ad"}  {"call":"click_ad"}
//   {"event":"interstitial_ready"}        {"event":"interstitial_load_failed","code":..,...}
//   {"event":"impression","auctionId":"...","adUnit":"interstitial","revenue":0.0125,...}

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/AdRecords.h"

namespace plat {

// How the test network behaves (the program's --ads).
enum class AdBehaviour {
  Fill,       // every load fills, every show shows, impressions carry revenue
  NoFill,     // loads fail: no ad to show
  LoadError,  // loads fail: the network cannot be reached
  ShowError,  // loads fill, shows fail
  NoRevenue,  // as Fill, but impressions come without revenue
};

// "fill", "no-fill", "load-error", "show-error", "no-revenue".
const char* AdBehaviourName(AdBehaviour behaviour);
// False for a text that is no behaviour's name.
bool ParseAdBehaviour(std::string_view name, AdBehaviour& behaviour);

// What the service tells its listener. Every one but impressionReady comes on the main
// thread through the dispatcher; empty ones are not called.
struct AdEvents {
  std::function<void()> started;
  std::function<void(const AdImpression&)> impressionReady;  // on a worker thread
  std::function<void(bool)> rewardedAvailabilityChanged;
  std::function<void()> rewardedOpened;
  std::function<void()> rewardedClosed;
  std::function<void()> rewardedStarted;
  std::function<void()> rewardedEnded;
  std::function<void(const AdPlacement&)> rewardGranted;
  std::function<void(const AdError&)> rewardedShowFailed;
  std::function<void(const AdPlacement&)> rewardedClicked;
  std::function<void()> interstitialReady;
  std::function<void(const AdError&)> interstitialLoadFailed;
  std::function<void()> interstitialShowSucceeded;
  std::function<void(const AdError&)> interstitialShowFailed;
  std::function<void()> interstitialClicked;
  std::function<void()> interstitialOpened;
  std::function<void()> interstitialClosed;
};

// What is on the screen.
enum class AdOnScreen { None, Interstitial, Rewarded };

// The service's operations as the ad wrapper reaches them: through the network the program
// installed. AdMediation::StartLaunch installs the test-ad network; the browser page (where
// the wrapper is idle) starts none, so it carries none of the network's code.
struct AdNetwork {
  void (*subscribe)(AdEvents events);
  void (*startEventDispatcher)();
  void (*init)(std::string_view appKey);
  void (*loadInterstitial)();
  bool (*isInterstitialReady)();
  void (*showInterstitial)();
  bool (*isRewardedVideoAvailable)();
  void (*showRewardedVideo)();
  void (*onApplicationPause)(bool paused);
  void (*executeOnMainThread)(std::function<void()> action);
};
// The installed network, or null (none installed, or uninstalled with null).
const AdNetwork* InstalledAdNetwork();
void InstallAdNetwork(const AdNetwork* network);

class AdMediation {
 public:
  static constexpr const char* kFileName = "ads.jsonl";
  // The service's own name, as impressions name their platform.
  static constexpr const char* kServiceName = "LocalAdMediation";
  static constexpr double kLoadSeconds = 0.5;    // a load to a ready ad
  static constexpr double kRewardSeconds = 5.0;  // a rewarded ad's countdown
  // The network's error codes.
  static constexpr int kNotStarted = 1001;     // a load before Init
  static constexpr int kNoFill = 1002;         // no ad to show
  static constexpr int kNetworkError = 1003;   // the network cannot be reached
  static constexpr int kNotReady = 1004;       // a show with nothing loaded
  static constexpr int kDisplayFailed = 1005;  // the ad could not be put on the screen

  // --- The service's operations (main thread) ---

  // The listener of every event from now on (replaces the one before).
  static void Subscribe(AdEvents events);
  // Events are delivered from the moment the dispatcher runs; those raised before wait.
  static void StartEventDispatcher();
  // Starts the service with the application's key ("started" on the next frame). A
  // second start is recorded and changes nothing.
  static void Init(std::string_view appKey);
  static void LoadInterstitial();
  static bool IsInterstitialReady();
  static void ShowInterstitial(std::string_view placement = "DefaultInterstitial");
  static bool IsRewardedVideoAvailable();
  static void ShowRewardedVideo(std::string_view placement = "DefaultRewardedVideo");
  static void OnApplicationPause(bool paused);
  // From any thread: `action` runs on the main thread at the next frame.
  static void ExecuteOnMainThread(std::function<void()> action);

  // --- The test-ad page (its controls call these; so do tests) ---

  // The player closes the ad on the screen (nothing there: nothing happens).
  static void CloseAd();
  // The player taps the ad.
  static void ClickAd();
  static AdOnScreen OnScreen();
  // Seconds left of a rewarded ad's countdown (0 when it has granted or none shows).
  static double RewardSecondsLeft();

  // --- The stand-in's settings and state ---

  // A new launch: not started, nothing loaded or on the screen, no listener, behaving as
  // told; the test-ad network is the installed one. The lines of earlier launches stay.
  static void StartLaunch(AdBehaviour behaviour);
  static AdBehaviour Behaviour();
  static bool Started();
  static const std::string& AppKey();
  // The lines written in this run, in order (the scenario runner's dump, tests).
  static const std::vector<std::string>& Lines();
  // A new launch with the default behaviour, and no lines.
  static void ResetForTests();
};

}  // namespace plat
