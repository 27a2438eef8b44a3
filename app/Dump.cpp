#include "app/Dump.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "app/Controls.h"
#include "app/DumpGarage.h"
#include "app/GameSession.h"
#include "app/LayoutDump.h"
#include "app/RideDump.h"
#include "engine/audio/AudioLibrary.h"
#include "engine/core/Log.h"
#include "engine/ui/BackKeyTarget.h"
#include "engine/ui/UiSystem.h"
#include "game/run/GameManager.h"
#include "platform/ads/AdMediation.h"
#include "platform/attribution/AttributionAnalytics.h"
#include "platform/backend/CrashReporting.h"
#include "platform/backend/GeneralAnalytics.h"
#include "platform/notifications/LocalNotificationService.h"
#include "platform/review/StoreReview.h"
#include "services/ads/AdMediationManager.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/engagement/InAppReviewManager.h"
#include "services/engagement/ReviewPopup.h"
#include "services/engagement/StoreReviewRunner.h"
#include "services/remoteconfig/BackendInitializer.h"
#include "services/remoteconfig/RemoteConfigManager.h"

namespace zx {

using Json = nlohmann::ordered_json;

namespace {

// An object of the (unique) names of `entries`, in their order, each with `value` of its
// entry. Built whole: the dump's ordered objects look every name up when members are
// added one by one, which takes quadratic time on a large store.
template <class Entries, class ValueOf>
Json ObjectOf(const Entries& entries, ValueOf value) {
  std::vector<Json::object_t::value_type> members;
  members.reserve(entries.size());
  for (const auto& [name, entry] : entries) members.emplace_back(name, value(entry));
  Json out = Json::object();
  out.get_ref<Json::object_t&>() = Json::object_t(members.begin(), members.end());
  return out;
}

Json PrefJson(const eng::Preferences::Value& value) {
  if (const auto* number = std::get_if<std::int32_t>(&value)) return Json(*number);
  return Json(std::get<std::string>(value));
}

Json PrefsJson(const eng::Preferences& prefs) { return ObjectOf(prefs.All(), PrefJson); }

Json LabelsJson(eng::Engine& engine) {
  // Object name -> text; several labels of one name become a list.
  Json out = Json::object();
  for (const auto& [name, text] : VisibleLabels(engine)) {
    if (!out.contains(name)) {
      out[name] = text;
    } else if (out[name].is_array()) {
      out[name].push_back(text);
    } else {
      out[name] = Json::array({out[name], text});
    }
  }
  return out;
}

// Lines the stand-ins wrote, each read back as the JSON object it is.
Json JsonLines(const std::vector<std::string>& lines) {
  Json out = Json::array();
  for (const std::string& line : lines) {
    Json parsed = Json::parse(line, nullptr, false);
    out.push_back(parsed.is_discarded() ? Json(line) : parsed);
  }
  return out;
}

const char* OnScreenName(plat::AdOnScreen shown) {
  switch (shown) {
    case plat::AdOnScreen::None: return "none";
    case plat::AdOnScreen::Interstitial: return "interstitial";
    case plat::AdOnScreen::Rewarded: return "rewarded";
  }
  return "none";
}

// The ad wrapper and what the test network has on offer and on the screen.
Json AdsJson() {
  using Vantorel::Ads::AdMediationManager;
  const AdMediationManager* wrapper = AdMediationManager::Registered();
  Json ads;
  ads["alive"] = wrapper != nullptr;
  ads["key"] = wrapper && wrapper->KeyInUse() ? Json(*wrapper->KeyInUse()) : Json(nullptr);
  ads["started"] = plat::AdMediation::Started();
  ads["interstitialAvailable"] = plat::AdMediation::IsInterstitialReady();
  ads["rewardedAvailable"] = plat::AdMediation::IsRewardedVideoAvailable();
  ads["onScreen"] = OnScreenName(plat::AdMediation::OnScreen());
  ads["lastEvents"] = wrapper ? Json(wrapper->LastEvents()) : Json::array();
  ads["calls"] = JsonLines(plat::AdMediation::Lines());
  return ads;
}

// The review popup, the store's flow and the three stored keys (null while absent).
Json ReviewJson(eng::Engine& engine, const eng::Preferences& prefs) {
  using namespace Vantorel::InAppReview;
  const ReviewPopup* popup = engine.FindComponent<ReviewPopup>(true);
  Json review;
  review["popupOpen"] = popup && popup->IsOpen();
  review["shownThisSession"] = ReviewPopup::ShownReviewPopupThisSession;
  review["flowRunning"] = StoreReviewRunner::FlowUnderWay(engine);
  review["flow"] = plat::StoreReview::FlowState();
  review["cardOnScreen"] = plat::StoreReview::CardOnScreen();
  Json stored = Json::object();
  for (const char* key :
       {InAppReviewManager::kDidPlayerReviewKey, InAppReviewManager::kShowCountKey,
        InAppReviewManager::kLastShownTimestampKey}) {
    const auto it = prefs.All().find(key);
    stored[key] = it == prefs.All().end() ? Json(nullptr) : PrefJson(it->second);
  }
  review["stored"] = std::move(stored);
  review["calls"] = JsonLines(plat::StoreReview::Lines());
  return review;
}

Json ServicesJson(eng::Engine& engine, const eng::Preferences& prefs) {
  Json services;
  services["backendReady"] = Vantorel::BackendInitializer::Instance().IsInitialized();
  const auto& remote = Vantorel::RemoteConfig::RemoteConfigManager::Instance();
  Json config;
  config["initialized"] = remote.IsInitialized();
  Json values = Json::object();
  if (remote.AllValues()) {
    for (const auto& [key, value] : *remote.AllValues()) values[key] = value.StringValue();
  }
  config["snapshot"] = std::move(values);
  services["remoteConfig"] = std::move(config);
  services["analytics"] = JsonLines(plat::GeneralAnalytics::Lines());
  services["attribution"] = JsonLines(plat::AttributionAnalytics::Lines());
  services["crashLog"] = plat::CrashReporting::Lines();
  services["comboCounts"] =
      ObjectOf(Vantorel::Analytics::AnalyticsManager::Instance().ComboTracker().EventCount(),
               [](double count) { return Json(count); });
  // The schedule as notifications.json holds it: channels, pending and shown.
  Json schedule = Json::parse(plat::LocalNotificationService::ScheduleText());
  services["notifications"] = {{"channels", schedule["channels"]},
                               {"pending", schedule["pending"]},
                               {"shown", schedule["shown"]}};
  services["review"] = ReviewJson(engine, prefs);
  services["ads"] = AdsJson();
  return services;
}

}  // namespace

std::string DumpText(GameSession& session) {
  eng::Engine& engine = session.Engine();
  Json dump;
  dump["frame"] = engine.GetTime().frameCount;
  dump["time"] = engine.GetTime().time;
  dump["scene"] = engine.ActiveSceneName();
  dump["runState"] = GameControllerName(GameManager::gamecontroller);
  dump["screen"] = FakesceneName(GameManager::fakescene);
  dump["timeScale"] = engine.GetTime().timeScale;
  dump["prefs"] = PrefsJson(session.Prefs());
  // The notice drawn above the game while progress is not being saved, or null.
  const std::string notice = session.Notice();
  dump["notice"] = notice.empty() ? Json(nullptr) : Json(notice);
  dump["labels"] = LabelsJson(engine);
  dump["controls"] = ActiveControls(engine);
  // The open popup that a press of the back key would go to, or none (the screen's action).
  const eng::BackKeyTarget* back = eng::UiSystem::Of(engine).TopmostBackKeyTarget();
  dump["backKey"] = back ? Json(back->Owner().Name()) : Json(nullptr);
  dump["layout"] = LayoutJson(engine);
  // The ride: the rider of the run and the HUD's score keeping.
  dump["rider"] = RiderJson(engine);
  dump["hud"] = HudJson(engine);
  AddGarageDump(dump, engine);
  Json volumes = Json::object();
  for (const char* category : {"Music", "SFX"}) {
    volumes[category] = engine.Audio().CategoryVolume(category);
  }
  dump["audio"] = session.AudioStarted().Last();
  dump["audioTotal"] = session.AudioStarted().Total();
  dump["audioVolumes"] = volumes;
  dump["masterVolume"] = engine.Audio().MasterVolume();
  dump["services"] = ServicesJson(engine, session.Prefs());
  Json log = Json::array();
  for (const eng::LogEntry& entry : session.LogLines()) {
    log.push_back({{"level", eng::LogLevelName(entry.level)}, {"text", entry.message}});
  }
  dump["log"] = std::move(log);
  return dump.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

bool WriteDump(GameSession& session, const std::filesystem::path& file) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (out) out << DumpText(session);
  if (!out) {
    eng::Log::Error("Cannot write the dump " + file.string());
    return false;
  }
  return true;
}

}  // namespace zx
