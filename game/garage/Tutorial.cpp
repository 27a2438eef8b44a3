/*
 * Decides, at each entry into the garage or a run, between a tutorial page and moving straight on.
 * A page is recorded as shown right after it appears, so the next call goes past it.
 */
#include "game/garage/Tutorial.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/garage/SaveLoadMotoWexlo.h"
#include "game/run/UI_Manager.h"

namespace {

void Show(const eng::Ref<eng::SceneObject>& object) {
  if (eng::SceneObject* o = object.Get()) o->SetActive(true);
}

}  // namespace

Tutorial::Tutorial() {
  RegisterMethod("OpenTutorialStore", &Tutorial::OpenTutorialStore);
  RegisterMethod("OpenGameplay", &Tutorial::OpenGameplay);
}

void Tutorial::OnFirstFrame() {
  if (SaveLoadMotoWexlo::GetPlayagain()) Show(counter);
  uimanager = GetEngine().FindComponent<UI_Manager>();
}

void Tutorial::OpenTutorialStore() {
  if (SaveLoadMotoWexlo::GetTutorial(kStorePage)) return;
  Show(tutorialstore);
  SaveLoadMotoWexlo::SetTutorial(kStorePage);
}

void Tutorial::OpenGameplay() {
  // A start before the first frame still binds the HUD.
  if (!uimanager) uimanager = GetEngine().FindComponent<UI_Manager>();
  // The HUD starts before the choice below, so it is running under the gameplay page as well as
  // under the countdown.
  if (UI_Manager* hud = uimanager.Get()) hud->StartUI();
  if (SaveLoadMotoWexlo::GetTutorial(kGameplayPage)) {
    Show(counter);
    return;
  }
  Show(tutorialgameplay);
  SaveLoadMotoWexlo::SetTutorial(kGameplayPage);
}
