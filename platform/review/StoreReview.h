#pragma once
// The store's review flow, locally. A review request and then a launch, each completing on a
// later frame through the main-thread queue, as a store's client library does. In a window
// or a browser page the launch shows the store's review card over the game (ServiceOverlay):
// five stars (`SetReviewStars1` ... `SetReviewStars5`), `SubmitStoreReview` (once a star is
// chosen) and `CloseStoreReview` (so does the back key). Either ends the flow without an
// error, as a real store's does: the game never learns whether the player rated. Headless
// there is no card: the launch completes on the next frame. Told to (--store-review), a step
// fails with one of the stand-in's error codes.
//
// Every call and every completion goes to "store_review.jsonl" in the persistent data
// folder, one JSON object per line:
//
//   {"call":"request_review_flow"}   {"event":"request_completed","error":"NoError"}
//   {"call":"launch_review_flow","reviewInfo":1}   {"event":"card_shown"}
//   {"call":"set_stars","stars":4}   {"call":"submit","stars":4}   {"call":"close"}
//   {"event":"launch_completed","error":"NoError"}

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// How the store behaves (the program's --store-review).
enum class StoreReviewBehaviour { Ok, RequestError, LaunchError };
// "ok", "request-error", "launch-error".
const char* StoreReviewBehaviourName(StoreReviewBehaviour behaviour);
bool ParseStoreReviewBehaviour(std::string_view name, StoreReviewBehaviour& behaviour);

// The stand-in's error codes.
enum class ReviewErrorCode {
  NoError,
  StoreUnavailable,  // the request: the store cannot be reached
  ReviewFlowFailed,  // the launch: the card could not be shown
  InvalidRequest,    // a launch with review info that no request gave
};
// The code's name: "NoError", "StoreUnavailable", "ReviewFlowFailed", "InvalidRequest".
const char* ReviewErrorCodeName(ReviewErrorCode code);

// What a completed request gives, to launch the flow with.
struct ReviewInfo {
  std::uint64_t id = 0;  // 0: none
};

// A request or a launch under way. Done on a later frame, with its error code.
struct ReviewOperation {
  bool isDone = false;
  ReviewErrorCode error = ReviewErrorCode::NoError;
  ReviewInfo result;  // a request's, once it is done without an error
};

class StoreReview {
 public:
  static constexpr const char* kFileName = "store_review.jsonl";

  static std::shared_ptr<const ReviewOperation> RequestReviewFlow();
  static std::shared_ptr<const ReviewOperation> LaunchReviewFlow(const ReviewInfo& info);

  // --- The review card's controls (tests call them too) ---
  static void SetStars(int stars);  // 1 to 5
  static void Submit();             // once stars are chosen
  static void Close();
  static bool CardOnScreen();
  static int Stars();

  // --- The stand-in's settings and state ---

  // A new launch: nothing under way, behaving as told. The lines of earlier launches stay.
  static void StartLaunch(StoreReviewBehaviour behaviour);
  static StoreReviewBehaviour Behaviour();
  // Where the flow is: "idle", "requesting", "requested", "launching", "card", "completed",
  // or "failed: <code name>".
  static std::string FlowState();
  static const std::vector<std::string>& Lines();
  // A new launch behaving well, and no lines.
  static void ResetForTests();
};

}  // namespace plat
