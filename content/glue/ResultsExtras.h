#pragma once
// On the results popup, what the results' own labels leave out: a run that beat the
// highscore gets its moment ("NEW BEST!", pulsing, and a fanfare), and the coins it paid are
// shown beside the balance they made. It reads the highscore as the popup opens (before the
// results keep the run's score) and the outcome on the popup's next frame.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Label;
class SceneObject;
}
class ResultManager;

namespace content {

class ResultsExtras : public eng::Component {
 public:
  static constexpr float kPulseSeconds = 1.6f;

  eng::Ref<ResultManager> results;
  eng::Ref<eng::SceneObject> newBest;  // shown when the run beat the highscore
  eng::Ref<eng::Label> balance;        // the coins held once the run's are paid
  std::string fanfare;                 // the audio item played for a new best

  void OnEnabled() override;
  void OnFrame() override;

 private:
  int before_ = 0;     // the highscore as the popup opened
  bool judged_ = true;
  float pulse_ = -1.0f;  // seconds into the new best's pulse; negative: none
};

}  // namespace content
