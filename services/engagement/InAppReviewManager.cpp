/*
 * Decides from stored state and two limits whether a review prompt is due, and runs the store's
 * review flow. The state lives in the preference store and is read again on each call, while the
 * limits are statics that the policy check overwrites. Counting a showing raises the count and
 * restarts the interval; a store flow that ends without an error sets the flag that closes the
 * policy check for good. Events go to the program's logger when there is one, and the stored state
 * changes the same way without it.
 */
#include "services/engagement/InAppReviewManager.h"

#include <chrono>
#include <exception>
#include <memory>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "platform/NumberText.h"
#include "platform/review/StoreReview.h"
#include "services/analytics/GameAnalytics.h"
#include "services/analytics/IAnalyticsLoggerExtensions.h"
#include "services/remoteconfig/RemoteConfigManager.h"

namespace Vantorel::InAppReview {
namespace {

std::int64_t NowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             eng::Application::Now().time_since_epoch())
      .count();
}

// `read()` gives the remote value; one that is not an integer leaves `current` as it is,
// with a line in the log.
template <class T, class Read>
T RemoteLimit(const char* key, T current, Read read) {
  try {
    // Whatever `read` throws as a std::exception is caught here, so a bad remote entry never
    // reaches the caller of the policy check.
    return read();
  } catch (const std::exception& e) {
    eng::Log::Error(std::string("Review policy: ") + e.what() + "; keeping " + key + " = " +
                    std::to_string(current));
    return current;
  }
}

}  // namespace

bool InAppReviewManager::PlayerReviewedApp() {
  return eng::Preferences::Current().GetInt(kDidPlayerReviewKey, 0) != 0;
}

std::int32_t InAppReviewManager::CurrentReviewShowCount() {
  return eng::Preferences::Current().GetInt(kShowCountKey, 0);
}

std::int64_t InAppReviewManager::LastShownReviewTimestamp() {
  // A missing timestamp reads as 0, which lies so far back that the default interval has long
  // passed: a first showing does not have to wait.
  const std::string text = eng::Preferences::Current().GetString(kLastShownTimestampKey, "0");
  const std::int64_t now = NowSeconds();
  std::int64_t stored = 0;
  switch (plat::ParseInt64(text, stored)) {
    case plat::NumberParse::Ok: break;
    case plat::NumberParse::OutOfRange:
      // The parse reports only that the number does not fit, so the sign tells which end it
      // passed: "-99999999999999999999" gives 0, the same digits without the minus give now.
      stored = text.find('-') != std::string::npos ? 0 : now;
      break;
    case plat::NumberParse::NotANumber: stored = 0; break;
  }
  if (stored < 0) return 0;
  return stored > now ? now : stored;
}

// The waits' conditions hold plain pointers to the operations, which the routine's own
// handles keep alive: g++ 12 destroys a capture of a lambda made inside a co_await
// expression once too often, which a captured shared_ptr does not survive.
eng::Routine InAppReviewManager::ShowNativeReviewRoutine() {
  // Logged before the store is asked, so the player's yes is recorded even when the request or the
  // launch fails.
  LogImpressionEvent("rating_yes", CurrentReviewShowCount());
  const auto request = plat::StoreReview::RequestReviewFlow();
  co_await eng::WaitUntil([done = &request->isDone] { return *done; });
  if (request->error != plat::ReviewErrorCode::NoError) {
    eng::Log::Error(plat::ReviewErrorCodeName(request->error));
    co_return;
  }
  // The launch needs the result of the finished request, hence the wait and the error check before
  // it.
  const auto launch = plat::StoreReview::LaunchReviewFlow(request->result);
  co_await eng::WaitUntil([done = &launch->isDone] { return *done; });
  if (launch->error != plat::ReviewErrorCode::NoError) {
    eng::Log::Error(plat::ReviewErrorCodeName(launch->error));
    co_return;
  }
  // Reached only when both steps ended without an error; after a failure the flag stays unset and
  // the player can be asked again.
  OnPlayerReviewedApp();
}

bool InAppReviewManager::ShouldShowInAppReview() {
  return ShouldShowInAppReview(RemoteConfig::RemoteConfigManager::Instance());
}

bool InAppReviewManager::ShouldShowInAppReview(
    const RemoteConfig::RemoteConfigManager& remoteConfig) {
  using RemoteConfig::RemoteConfigManager;
  // Both limits are refreshed before any early return. The fallback is the value now in force, so
  // a limit read well earlier outlives a later unreadable one.
  MaxTimesToShowInAppReview =
      RemoteLimit(RemoteConfigManager::kInAppReviewMaxShowCount, MaxTimesToShowInAppReview, [&] {
        return remoteConfig.GetInt(RemoteConfigManager::kInAppReviewMaxShowCount,
                                   MaxTimesToShowInAppReview);
      });
  MinTimeBetweenShowingAppReview = RemoteLimit(
      RemoteConfigManager::kInAppReviewMinIntervalBetweenShowing, MinTimeBetweenShowingAppReview,
      [&] {
        return remoteConfig.GetLong(RemoteConfigManager::kInAppReviewMinIntervalBetweenShowing,
                                    MinTimeBetweenShowingAppReview);
      });
  if (PlayerReviewedApp()) return false;
  // With a maximum of 3, stored counts 0 to 2 pass and 3 refuses.
  if (CurrentReviewShowCount() >= MaxTimesToShowInAppReview) return false;
  const std::int64_t now = NowSeconds();
  const std::int64_t last = LastShownReviewTimestamp();
  // A time from a clock that ran ahead is kept as now, so the interval runs from here.
  eng::Preferences& prefs = eng::Preferences::Current();
  // `last == now` also holds for a showing counted this very second, so the stored text tells the
  // two apart. With now = 1000 and "5000" stored, last is 1000 and "1000" is written; without the
  // write, each later check would clamp to its own now and find an interval of 0 until the clock
  // reached 5000.
  if (last == now && prefs.GetString(kLastShownTimestampKey, "0") != std::to_string(now)) {
    prefs.SetString(kLastShownTimestampKey, std::to_string(now));
  }
  // With the default 43200 and a last showing at 100000, this turns true at 143200.
  return now - last >= MinTimeBetweenShowingAppReview;
}

void InAppReviewManager::IncreaseShowCountAndSave() {
  const std::int32_t count = CurrentReviewShowCount() + 1;
  eng::Preferences& prefs = eng::Preferences::Current();
  prefs.SetInt(kShowCountKey, count);
  prefs.SetString(kLastShownTimestampKey, std::to_string(NowSeconds()));
  // Logs the count including this showing, so the first one is number 1; the yes and no events log
  // the stored count unchanged.
  LogImpressionEvent("rating_impression", count);
}

void InAppReviewManager::OnPlayerRefusedReview() {
  LogImpressionEvent("rating_no", CurrentReviewShowCount());
}

void InAppReviewManager::OnPlayerReviewedApp() {
  eng::Preferences::Current().SetInt(kDidPlayerReviewKey, 1);
}

void InAppReviewManager::LogImpressionEvent(const std::string& name,
                                            std::int32_t impressionNumber) {
  if (Analytics::IAnalyticsLogger* logger = Analytics::GameAnalytics()) {
    Analytics::IAnalyticsLoggerExtensions::LogEvent(*logger, name, kImpressionNumber,
                                                    impressionNumber);
  }
}

}  // namespace Vantorel::InAppReview
