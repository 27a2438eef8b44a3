/*
 * Plays a store's review flow on one shared state: a request hands out an id, a launch with that
 * id opens a card or completes without one, and the card's buttons call the same public methods
 * that tests use. No operation finishes inside the call that made it; its result is posted to the
 * main thread and applied later, if StartLaunch has not run by then. The record of calls and
 * completions lives outside the state, so starting again clears the flow but keeps the lines.
 */
#include "platform/review/StoreReview.h"

#include <array>

#include <nlohmann/json.hpp>

#include "engine/core/MainThread.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "platform/NamedValues.h"
#include "platform/ServiceRecord.h"
#include "platform/StandInReset.h"
#include "platform/overlay/ServiceOverlay.h"

namespace plat {
namespace {

using Json = nlohmann::ordered_json;

// The store's own look: a white card over the dimmed game.
constexpr glm::vec4 kDim{0.0f, 0.0f, 0.0f, 0.6f};
constexpr glm::vec4 kCard{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kInk{0.12f, 0.13f, 0.16f, 1.0f};
constexpr glm::vec4 kQuiet{0.40f, 0.42f, 0.48f, 1.0f};
constexpr glm::vec4 kIcon{1.0f, 0.62f, 0.10f, 1.0f};
constexpr glm::vec4 kStarOn{1.0f, 0.70f, 0.05f, 1.0f};
constexpr glm::vec4 kStarOff{0.78f, 0.80f, 0.84f, 1.0f};
constexpr glm::vec4 kStarBack{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kAction{0.05f, 0.45f, 0.35f, 1.0f};
constexpr glm::vec4 kPlain{0.92f, 0.93f, 0.95f, 1.0f};
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

struct ReviewState {
  StoreReviewBehaviour behaviour = StoreReviewBehaviour::Ok;
  std::uint64_t launch = 0;  // tasks of an earlier launch find a later one and do nothing
  // Id given by the latest successful request. 0 means none so far, which is also what a default
  // ReviewInfo holds, so LaunchReviewFlow refuses 0 separately.
  std::uint64_t lastInfo = 0;
  std::string flow = "idle";
  std::shared_ptr<ReviewOperation> launching;  // the launch the card finishes
  int stars = 0;
  eng::Ref<eng::SceneObject> card;
  std::array<eng::Ref<eng::Label>, 5> starLabels;
  eng::Ref<eng::Button> submit;
};

ReviewState& State() {
  static ReviewState state;
  return state;
}

// Kept apart from ReviewState so that StartLaunch can replace the whole state without losing the
// lines.
ServiceRecord& Record() {
  static ServiceRecord record(StoreReview::kFileName);
  return record;
}

// Back to the start in plat::ResetStandIns().
const StandInReset kReset{&StoreReview::ResetForTests};

constexpr StoreReviewBehaviour kAllBehaviours[] = {StoreReviewBehaviour::Ok,
                                                   StoreReviewBehaviour::RequestError,
                                                   StoreReviewBehaviour::LaunchError};

// Ends the operation on a later frame (unless a new launch has begun meanwhile).
void Complete(std::shared_ptr<ReviewOperation> operation, ReviewErrorCode error,
              const char* event) {
  // The launch number is captured now and compared when the task runs: a task posted in launch 3
  // finds 4 after StartLaunch and leaves its operation undone for good. `event` is captured as a
  // bare pointer, so callers must pass a string that lives on, such as a literal.
  eng::MainThread::Post([launch = State().launch, operation, error, event] {
    ReviewState& s = State();
    if (s.launch != launch) return;
    Record().Write({{"event", event}, {"error", ReviewErrorCodeName(error)}});
    operation->error = error;
    operation->isDone = true;
    if (error != ReviewErrorCode::NoError) {
      s.flow = std::string("failed: ") + ReviewErrorCodeName(error);
    } else if (std::string_view(event) == "request_completed") {
      s.flow = "requested";
    } else {
      s.flow = "completed";
    }
  });
}

// Brings the card in line with s.stars: with 3, labels 0 to 2 are lit, 3 and 4 are grey, and
// submit can be pressed; with 0 none is lit and submit is disabled. Controls that are gone are
// skipped.
void ShowStars() {
  ReviewState& s = State();
  for (int i = 0; i < 5; ++i) {
    if (eng::Label* star = s.starLabels[i].Get()) star->colour = i < s.stars ? kStarOn : kStarOff;
  }
  if (eng::Button* submit = s.submit.Get()) submit->interactable = s.stars > 0;
}

// The store's card: the game's icon and name, five stars, not now and submit.
void OpenCard() {
  using O = ServiceOverlay;
  ReviewState& s = State();
  eng::SceneObject* layer = O::OpenLayer("StoreReview", kDim, [] { StoreReview::Close(); });
  if (!layer) return;
  s.card = layer;
  eng::SceneObject& card = O::Box(*layer, "StoreReviewCard", {.size = {900, 580}, .colour = kCard});
  O::Text(O::Box(card, "StoreReviewIcon",
                 {.anchor = {0.0f, 0.0f}, .offset = {70, 55}, .size = {110, 110}, .colour = kIcon}),
          "StoreReviewIconLetter",
          {.text = "Z", .size = {110, 110}, .fontSize = 80, .colour = kWhite});
  O::Text(card, "StoreReviewTitle",
          {.text = "Rate Zephyrax",
           .anchor = {0.0f, 0.0f},
           .offset = {215, 62},
           .size = {620, 56},
           .fontSize = 46,
           .colour = kInk,
           .alignment = eng::TextAlign::MiddleLeft});
  O::Text(card, "StoreReviewHint",
          {.text = "Tap a star to rate it on the store",
           .anchor = {0.0f, 0.0f},
           .offset = {215, 122},
           .size = {620, 40},
           .fontSize = 28,
           .colour = kQuiet,
           .alignment = eng::TextAlign::MiddleLeft});
  for (int i = 0; i < 5; ++i) {
    // A copy for each button: its callback runs after the loop has ended, when i is gone.
    const int stars = i + 1;
    // Offsets run from -260 to 260 in steps of 130, which leaves 20 units between stars 110 wide.
    eng::Button& star = O::Button(card, "SetReviewStars" + std::to_string(stars),
                                  {.caption = "★",
                                   .anchor = {0.5f, 0.0f},
                                   .offset = {static_cast<float>((i - 2) * 130), 225},
                                   .size = {110, 110},
                                   .colour = kStarBack,
                                   .captionColour = kStarOff},
                                  [stars] { StoreReview::SetStars(stars); });
    s.starLabels[i] = star.Owner().GetComponentInChildren<eng::Label>();
  }
  O::Text(card, "StoreReviewPublic",
          {.text = "Reviews are public",
           .anchor = {0.5f, 0.0f},
           .offset = {0, 350},
           .size = {700, 36},
           .fontSize = 28,
           .colour = kQuiet});
  O::Button(card, "CloseStoreReview",
            {.caption = "Not now",
             .anchor = {0.5f, 1.0f},
             .offset = {-175, -60},
             .size = {310, 100},
             .colour = kPlain,
             .captionColour = kInk},
            [] { StoreReview::Close(); });
  // Kept so that ShowStars can switch it on once a star is chosen. The two buttons, 310 wide and
  // centred 175 either side of the middle, leave a gap of 40.
  s.submit = &O::Button(card, "SubmitStoreReview",
                        {.caption = "Submit",
                         .anchor = {0.5f, 1.0f},
                         .offset = {175, -60},
                         .size = {310, 100},
                         .colour = kAction,
                         .captionColour = kWhite},
                        [] { StoreReview::Submit(); });
  // Comes last, when the labels and the submit button have been stored, so the new card starts out
  // matching s.stars.
  ShowStars();
}

// The card is done with: it goes, and the launch completes without an error.
void FinishCard() {
  ReviewState& s = State();
  if (eng::SceneObject* card = s.card.Get()) ServiceOverlay::CloseLayer(*card);
  s.card.Reset();
  // Moving the operation out empties s.launching at once, so a second Close or Submit before the
  // completion runs finds nothing to finish, and the launch completes only once.
  if (s.launching) Complete(std::move(s.launching), ReviewErrorCode::NoError, "launch_completed");
  s.launching.reset();
}

}  // namespace

const char* StoreReviewBehaviourName(StoreReviewBehaviour behaviour) {
  switch (behaviour) {
    case StoreReviewBehaviour::Ok: return "ok";
    case StoreReviewBehaviour::RequestError: return "request-error";
    case StoreReviewBehaviour::LaunchError: return "launch-error";
  }
  return "ok";
}

bool ParseStoreReviewBehaviour(std::string_view name, StoreReviewBehaviour& behaviour) {
  return ParseByName(name, kAllBehaviours, StoreReviewBehaviourName, behaviour);
}

const char* ReviewErrorCodeName(ReviewErrorCode code) {
  switch (code) {
    case ReviewErrorCode::NoError: return "NoError";
    case ReviewErrorCode::StoreUnavailable: return "StoreUnavailable";
    case ReviewErrorCode::ReviewFlowFailed: return "ReviewFlowFailed";
    case ReviewErrorCode::InvalidRequest: return "InvalidRequest";
  }
  return "NoError";
}

std::shared_ptr<const ReviewOperation> StoreReview::RequestReviewFlow() {
  ReviewState& s = State();
  Record().Write({{"call", "request_review_flow"}});
  auto request = std::make_shared<ReviewOperation>();
  s.flow = "requesting";
  if (s.behaviour == StoreReviewBehaviour::RequestError) {
    Complete(request, ReviewErrorCode::StoreUnavailable, "request_completed");
  } else {
    // Only a successful request moves the id on. After ids 1 and 2 a launch with 1 is refused,
    // while a failed request leaves 2 usable.
    request->result.id = ++s.lastInfo;
    Complete(request, ReviewErrorCode::NoError, "request_completed");
  }
  return request;
}

std::shared_ptr<const ReviewOperation> StoreReview::LaunchReviewFlow(const ReviewInfo& info) {
  ReviewState& s = State();
  Record().Write({{"call", "launch_review_flow"}, {"reviewInfo", info.id}});
  auto launch = std::make_shared<ReviewOperation>();
  s.flow = "launching";
  // Refuses info that no request gave, info older than the latest request, and a launch while a
  // card is still open. The id is not used up, so the same info can launch again later. Tested
  // before the chosen behaviour, so bad info gives InvalidRequest even under LaunchError.
  if (info.id == 0 || info.id != s.lastInfo || s.launching) {
    Complete(launch, ReviewErrorCode::InvalidRequest, "launch_completed");
  } else if (s.behaviour == StoreReviewBehaviour::LaunchError) {
    Complete(launch, ReviewErrorCode::ReviewFlowFailed, "launch_completed");
  } else if (ServiceOverlay::OnScreen()) {
    s.launching = launch;
    s.stars = 0;
    OpenCard();
    s.flow = "card";
    Record().Write({{"event", "card_shown"}});
  } else {
    // Nobody would see a card: the store shows none, as it may choose to.
    Complete(launch, ReviewErrorCode::NoError, "launch_completed");
  }
  return launch;
}

void StoreReview::SetStars(int stars) {
  ReviewState& s = State();
  // Ignored calls return before the record is written, so the lines hold just the choices that
  // took effect.
  if (!s.launching || stars < 1 || stars > 5) return;
  s.stars = stars;
  Record().Write({{"call", "set_stars"}, {"stars", stars}});
  ShowStars();
}

void StoreReview::Submit() {
  ReviewState& s = State();
  if (!s.launching || s.stars == 0) return;
  Record().Write({{"call", "submit"}, {"stars", s.stars}});
  FinishCard();
}

void StoreReview::Close() {
  if (!State().launching) return;
  Record().Write({{"call", "close"}});
  FinishCard();
}

bool StoreReview::CardOnScreen() { return static_cast<bool>(State().card); }
// Keeps the last choice after the card is closed, until the next card or StartLaunch sets it to 0.
int StoreReview::Stars() { return State().stars; }

void StoreReview::StartLaunch(StoreReviewBehaviour behaviour) {
  ReviewState& s = State();
  if (eng::SceneObject* card = s.card.Get()) ServiceOverlay::CloseLayer(*card);
  // The number has to survive the reset and go up, as it is what makes completions still in the
  // queue do nothing. An open launch is dropped with the old state and never becomes done.
  const std::uint64_t launch = s.launch + 1;
  s = ReviewState{};
  s.launch = launch;
  s.behaviour = behaviour;
}

StoreReviewBehaviour StoreReview::Behaviour() { return State().behaviour; }
std::string StoreReview::FlowState() { return State().flow; }
const std::vector<std::string>& StoreReview::Lines() { return Record().Lines(); }

void StoreReview::ResetForTests() {
  StartLaunch(StoreReviewBehaviour::Ok);
  Record().Forget();
}

}  // namespace plat
