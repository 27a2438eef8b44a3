/*
 * Adds the balance, the new-best mark and its pulse to the results, judging the score once each
 * time the object is enabled.
 */
#include "content/glue/ResultsExtras.h"

#include <cmath>

#include "engine/audio/AudioLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"
#include "game/garage/GarageNumbers.h"
#include "game/garage/SaveLoadMotoWexlo.h"
#include "game/run/ResultManager.h"

namespace content {

void ResultsExtras::OnEnabled() {
  // The old record must be read before this game's score is saved, or a new best could not be told
  // from it.
  before_ = SaveLoadMotoWexlo::GetHighscore();
  judged_ = false;
  pulse_ = -1.0f;
  if (eng::SceneObject* shown = newBest.Get()) shown->SetActive(false);
}

void ResultsExtras::OnFrame() {
  const ResultManager* shown = results.Get();
  if (!judged_ && shown) {
    judged_ = true;
    if (eng::Label* label = balance.Get()) {
      label->SetText(garage::GroupedCount(SaveLoadMotoWexlo::GetCoins()));  // as the coins paid
    }
    // Equalling the old record is not a new best.
    if (shown->scoretotal > before_) {
      if (eng::SceneObject* best = newBest.Get()) best->SetActive(true);
      if (!fanfare.empty()) GetEngine().Audio().Play(fanfare);
      pulse_ = 0.0f;
    }
  }
  if (pulse_ < 0.0f) return;
  pulse_ += GetEngine().GetTime().deltaTime;
  eng::SceneObject* best = newBest.Get();
  if (!best) return;
  // Three beats that fade into its resting size.
  const float left = std::fmax(0.0f, 1.0f - pulse_ / kPulseSeconds);
  // Halfway through, left is 0.5 and the sine's size is 1, so the scale is 1.09.
  const float grow = 1.0f + 0.18f * left * std::fabs(std::sin(pulse_ * 3.0f * 3.14159265f /
                                                                kPulseSeconds));
  best->GetTransform().SetLocalScale(glm::vec3(grow));
  // A negative pulse means idle; the last scale set is exactly 1.
  if (left <= 0.0f) pulse_ = -1.0f;
}

}  // namespace content
