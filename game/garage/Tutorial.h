#pragma once
// The two tutorial pages, each shown once in the life of the installation: the garage page
// the first time the player enters the garage, the gameplay page the first time a run is
// started. The saved progress remembers a page as shown ("QB_tutorial" + page name) the
// moment it is shown. When the gameplay page is not shown, the pre-run countdown starts
// at once instead.

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class SceneObject;
}
class UI_Manager;

class Tutorial : public eng::Component {
 public:
  static constexpr std::string_view kStorePage = "store";
  static constexpr std::string_view kGameplayPage = "gameplay";

  // Scene data.
  eng::Ref<eng::SceneObject> tutorialstore;     // the garage page, hidden until shown
  eng::Ref<eng::SceneObject> tutorialgameplay;  // the gameplay page, hidden until shown
  eng::Ref<eng::SceneObject> counter;           // the pre-run countdown, shown to begin a run

  Tutorial();

  // A play-again start shows the countdown at once; then the HUD is found.
  void OnFirstFrame() override;

  // Bound to entering the garage: the garage page, if it was never shown.
  void OpenTutorialStore();
  // Bound to starting a run from the garage: binds the HUD, then shows the gameplay page if
  // it was never shown, else the countdown.
  void OpenGameplay();

 private:
  eng::Ref<UI_Manager> uimanager;
};
