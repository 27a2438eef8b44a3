#pragma once
// The loading screen: loads the game scene in the background and shows its progress.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace eng {
class Bar;
class Label;
class SceneLoad;
}  // namespace eng

class LoadAsync : public eng::Component {
 public:
  // Scene data.
  std::string sceneToLoad;
  eng::Ref<eng::Bar> slider;        // progress from 0 to 1
  eng::Ref<eng::Label> percentage;  // "LOADING n"

  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  eng::Routine loadLevel();

  std::shared_ptr<const eng::SceneLoad> async;
  std::string text_;  // rewritten in place every frame
};
