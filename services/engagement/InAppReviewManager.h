#pragma once
// The review module: the stored review state, the store review routine and a showing
// policy (a maximum number of showings and a minimum interval, both adjustable by remote
// configuration). The game's flow uses the reviewed flag and the routine; the policy
// operations are the module's interface but the game's flow does not call them.
//
// Stored (the preference store): "inAppReview_DidPlayerReview" (1 once the store's flow
// ended without an error; any value but 0 counts), "inAppReview_ShowCount" and
// "inAppReview_LastShownTimestamp" (seconds since 1970-01-01 UTC as decimal digits).
//
// Sound behaviour where a plain reading would trip:
//   - a stored timestamp later than now, or beyond the 64-bit range, reads as now (and the
//     policy stores it so, the interval running from then); below 0 (or far below) as 0: a
//     clock that was wrong once cannot hold the prompt back for ever;
//   - a remote limit that is not an integer leaves the value in force (the default) and
//     is written to the log, one line for that value.

#include <cstdint>
#include <string>

#include "engine/core/Routine.h"

namespace Vantorel::Analytics {
class IAnalyticsLogger;
}
namespace Vantorel::RemoteConfig {
class RemoteConfigManager;
}

namespace Vantorel::InAppReview {

class InAppReviewManager {
 public:
  static constexpr const char* kDidPlayerReviewKey = "inAppReview_DidPlayerReview";
  static constexpr const char* kShowCountKey = "inAppReview_ShowCount";
  static constexpr const char* kLastShownTimestampKey = "inAppReview_LastShownTimestamp";
  static constexpr const char* kImpressionNumber = "impression_number";

  // The policy's limits, replaced by the remote values at each ShouldShowInAppReview.
  static inline std::int32_t MaxTimesToShowInAppReview = 3;
  static inline std::int64_t MinTimeBetweenShowingAppReview = 43200;  // seconds: 12 hours

  // The stored flag is not 0.
  static bool PlayerReviewedApp();
  static std::int32_t CurrentReviewShowCount();
  // The stored timestamp read as a decimal integer (0 when it cannot be read), within
  // 0 .. now.
  static std::int64_t LastShownReviewTimestamp();

  // The store review routine, for its caller to run: logs "rating_yes", asks the store for
  // a review request, waits for it, launches the flow with it and waits again; either step
  // failing logs its error code's name as an error and ends; the flow ending without an
  // error marks the player as having reviewed.
  static eng::Routine ShowNativeReviewRoutine();

  // Whether the review may be shown now: not reviewed, shown fewer times than the maximum,
  // and at least the minimum interval since the last counted showing. Reads the two limits
  // from `remoteConfig` first (the shared instance when none is given).
  static bool ShouldShowInAppReview();
  static bool ShouldShowInAppReview(const RemoteConfig::RemoteConfigManager& remoteConfig);
  // One showing more, now; logs "rating_impression".
  static void IncreaseShowCountAndSave();
  // Logs "rating_no".
  static void OnPlayerRefusedReview();

 private:
  static void OnPlayerReviewedApp();
  static void LogImpressionEvent(const std::string& name, std::int32_t impressionNumber);
};

}  // namespace Vantorel::InAppReview
