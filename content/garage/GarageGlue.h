#pragma once
// Scene glue of the garage: what its animations and widgets do beyond the game's own
// components (the turntable's spin, captions that follow a button's state, panels that close
// when their screen is left), and the animation states its controllers play.

#include <array>
#include <functional>

#include <glm/glm.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"

namespace content {

// Turns its object slowly about the vertical axis.
class Turntable : public eng::Component {
 public:
  float degreesPerSecond = 25.0f;
  void OnFrame() override {
    const float step = degreesPerSecond * GetEngine().GetTime().deltaTime;
    GetTransform().SetLocalRotation(GetTransform().LocalRotation() *
                                    eng::EulerDegrees({0.0f, step, 0.0f}));
  }
};

// Frames the garage's camera on a rect of the UI: the point the camera looks at is drawn at
// the rect's centre, and the field of view follows the rect's size, so that the bike fills
// the same part of it on every screen, beside the side panel and between the browse controls.
class StageLens : public eng::Component {
 public:
  eng::Ref<eng::UiRect> area;  // where the bike shows
  // The view's height across the rect (or its width over `contentAspect`, when that is less).
  float degreesAcross = 15.0f;
  float contentAspect = 1.7f;
  void OnFrame() override;
};

// Closes its own object when the screen it is on is hidden, so that a page left open does
// not come back the next time the screen opens.
class CloseWhenLeft : public eng::Component {
 public:
  void OnDisabled() override { Owner().SetActive(false); }
};

// Shows `whenInteractable` while the button can be pressed and `otherwise` while it cannot
// ("EQUIP" / "EQUIPPED").
class StateCaption : public eng::Component {
 public:
  eng::Ref<eng::Button> button;
  eng::Ref<eng::SceneObject> whenInteractable, otherwise;
  void OnFrame() override {
    const eng::Button* b = button.Get();
    const bool on = b && b->interactable;
    if (eng::SceneObject* o = whenInteractable.Get()) o->SetActive(on);
    if (eng::SceneObject* o = otherwise.Get()) o->SetActive(!on);
  }
};

// A popup or mark: "Open" (the default, played when its object is shown) and "Closed",
// entered by the trigger "Close", which hides the object; the trigger "Open" opens it again.
void AddPopupStates(eng::Animator& animator);

// Two states switched by a boolean: `whenFalse` (the default) and `whenTrue`; each pose
// calls `show` with the boolean's value.
void AddSwitchStates(eng::Animator& animator, const char* boolean, const char* whenFalse,
                     const char* whenTrue, std::function<void(bool)> show);

// The bike display: states "Moto0" to "Moto3", entered by the triggers of the same names;
// while one plays, `show` is called with its bike index every frame.
void AddDisplayStates(eng::Animator& animator, std::function<void(int)> show);

}  // namespace content
