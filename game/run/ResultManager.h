#pragma once
// The results popup of the game scene. When the crash has played out the run's results are
// shown once: the final score (what the HUD's score label last showed), the bonus part, the
// highscore, and the coins the run pays, which reach the saved progress at that moment.

#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Label;
class SceneObject;
}  // namespace eng
class UI_Manager;

class ResultManager : public eng::Component {
 public:
  static constexpr float kCountDelaySeconds = 2.0f;

  // Scene data.
  eng::Ref<eng::SceneObject> resultpopup;
  eng::Ref<eng::Label> scorelabel, highscorelabel, coinsLabel, scorebonusLabel;
  // The store-review prompt's chance to open, run at every EndGame before anything else
  // (empty while the scene has no review popup).
  std::function<void()> reviewHook;

  std::int32_t scoretotal = 0;  // the final score of the run
  eng::Ref<UI_Manager> uiman;   // found at EndGame
  bool once = true;             // the results have not been shown yet in this scene

  ResultManager();

  // Shows the results once. `_score` is not used: the score comes from the HUD's label.
  void EndGame(std::int32_t _score, std::int32_t _scorebonus);
  // The next start of the game scene goes straight back into a run.
  void PlayAgain();
  // 2 s after the results: one more finished results sequence.
  void Delay();
};
