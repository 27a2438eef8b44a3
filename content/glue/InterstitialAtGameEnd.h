#pragma once
// Scene glue: the end of a game's interstitial. Once the results are on show and nothing
// lies over them (every object in `covers` hidden, and `holdWhile` false: the review popup
// shut and its store flow over, the pause panel shut), it calls AdsManager.OnGameFinish(),
// once per game. So the ad never comes during a ride, the countdown or a popup, and never
// over the store's own review card.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class SceneObject;
}
namespace Vantorel::Ads {
class AdsManager;
}

namespace content {

class InterstitialAtGameEnd : public eng::Component {
 public:
  eng::Ref<eng::SceneObject> results;  // the results popup
  std::vector<eng::Ref<eng::SceneObject>> covers;
  std::function<bool()> holdWhile;
  eng::Ref<Vantorel::Ads::AdsManager> ads;

  void OnFrame() override;

 private:
  bool done_ = false;
};

}  // namespace content
