#pragma once
// Scene glue: on a play-again start of the game scene the pre-run countdown shows at once,
// so the run begins without passing the menu or the garage. It looks when the scene is
// created, before the play-again start consumes the flag on its first frame.

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "game/garage/SaveLoadMotoWexlo.h"

namespace content {

class ShowOnPlayAgain : public eng::Component {
 public:
  eng::Ref<eng::SceneObject> counter;  // the countdown

  void OnCreated() override {
    if (eng::SceneObject* shown = counter.Get(); shown && SaveLoadMotoWexlo::GetPlayagain()) {
      shown->SetActive(true);
    }
  }
};

}  // namespace content
