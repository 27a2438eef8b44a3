/*
 * Each frame reads the run's numbers and turns them into images: one fill eases after a bar's
 * normalised value, the other follows the player's pitch with a colour and a blinking sign. The
 * pitch gauge finds the GameManager on its first frame, then asks it for the player every frame.
 */
#include "content/ride/HudGauges.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Bar.h"
#include "engine/ui/Image.h"
#include "game/run/CrabMovement.h"
#include "game/run/GameManager.h"

namespace content {
namespace {

constexpr glm::vec4 kGreen{0.35f, 0.85f, 0.40f, 0.95f};
constexpr glm::vec4 kAmber{1.0f, 0.62f, 0.10f, 0.95f};
constexpr glm::vec4 kRed{0.95f, 0.15f, 0.10f, 1.0f};

}  // namespace

// --- RevGauge ----------------------------------------------------------------------------

void RevGauge::OnFrame() {
  const eng::Bar* speed = bar.Get();
  eng::Image* image = fill.Get();
  if (!speed || !image) return;
  const float dt = GetEngine().GetTime().deltaTime;
  const float target = speed->NormalisedValue();
  // At 60 frames a second this closes 14/60, about 23%, of the gap. The cap makes a frame longer
  // than 1/14 s land on the target instead of overshooting it.
  shown_ += (target - shown_) * std::min(1.0f, kFollow * dt);
  image->SetFillAmount(shown_);
}

// --- WheelieGauge ------------------------------------------------------------------------

float WheelieGauge::TipDegrees() {
  // A quaternion turned about x alone holds the sine of half its angle in x, hence the asin and
  // the doubling.
  return -2.0f * glm::degrees(std::asin(CrabMovement::kCrashPitchQx));
}

glm::vec4 WheelieGauge::ColourAt(float pitch) {
  if (pitch >= kWarnDegrees) return kRed;
  if (pitch <= kAmberDegrees) return kGreen;
  // Both ends have returned above, so the share stays between 0 and 1: 53.5 degrees gives 8.5 / 17
  // = 0.5.
  return glm::mix(kGreen, kAmber, (pitch - kAmberDegrees) / (kWarnDegrees - kAmberDegrees));
}

void WheelieGauge::OnFirstFrame() { flow_ = GetEngine().FindComponent<GameManager>(); }

void WheelieGauge::OnFrame() {
  const GameManager* game = flow_.Get();
  const CrabMovement* bike = game ? game->GetPlayer() : nullptr;
  // No game, no player or a crashed bike counts as level, which hides the gauge and the warning
  // below.
  const float pitch = bike && !bike->Crashed() ? bike->PitchDegrees() : 0.0f;
  const bool up = pitch > 1.0f;
  if (eng::SceneObject* shown = gauge.Get()) shown->SetActive(up);
  if (!up) {
    if (eng::SceneObject* sign = warning.Get()) sign->SetActive(false);
    time_ = 0.0f;
    return;
  }
  time_ += GetEngine().GetTime().deltaTime;
  if (eng::Image* image = fill.Get()) {
    image->SetFillAmount(pitch / TipDegrees());
    image->colour = ColourAt(pitch);
  }
  if (eng::SceneObject* sign = warning.Get()) {
    // Pulsing, four times a second.
    sign->SetActive(pitch >= kWarnDegrees && std::fmod(time_, 0.25f) < 0.17f);
  }
}

}  // namespace content
