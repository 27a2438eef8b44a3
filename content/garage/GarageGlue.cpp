/*
 * Fits the garage camera to a UI rect and fills animators with states whose poses act on the
 * scene. StageLens recomputes the lens every frame from the rect's screen position and size, so it
 * follows layout changes. The state builders carry the caller's callback inside each pose.
 */
#include "content/garage/GarageGlue.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/graphics/Camera.h"
#include "engine/input/Input.h"

namespace content {

void StageLens::OnFrame() {
  auto* camera = Owner().GetComponent<eng::Camera>();
  const eng::UiRect* rect = area.Get();
  const glm::vec2 screen = GetEngine().GetInput().ScreenSize();
  // Without a camera, a rect or a screen with area the lens keeps its last values; this also keeps
  // the divisions below from dividing by zero.
  if (!camera || !rect || !(screen.x > 0.0f && screen.y > 0.0f)) return;
  const eng::PixelRect shown = rect->ScreenRect();
  if (shown.IsEmpty()) return;
  // Maps pixels to the range -1 to 1: on a 1920 wide screen a centre at x 1440 gives 1440 / 1920 *
  // 2 - 1 = 0.5.
  const glm::vec2 centre = shown.Centre() / screen * 2.0f - glm::vec2(1.0f);
  camera->lensShift = {centre.x, -centre.y};  // the screen's y runs down, the view's up
  const float across = std::min(shown.Size().y, shown.Size().x / contentAspect);
  // Widens the rect's angle to the whole screen height through the tangent: a rect 960 by 540 on a
  // 1080 high screen has across 540, so tan(7.5 degrees) doubles to about 0.263 and the field of
  // view becomes about 29.5 degrees.
  const float halfTan = std::tan(glm::radians(degreesAcross) * 0.5f) * screen.y / across;
  camera->fieldOfView = glm::degrees(2.0f * std::atan(halfTan));
}

void AddPopupStates(eng::Animator& animator) {
  animator.AddState(eng::AnimatorStateDef("Open"));
  eng::AnimatorStateDef closed("Closed");
  closed.pose = [](eng::Animator& a, float) { a.Owner().SetActive(false); };
  animator.AddState(std::move(closed));
  animator.AddTransition(eng::Animator::kAnyState, "Closed",
                         eng::AnimatorCondition::Trigger("Close"));
  animator.AddTransition(eng::Animator::kAnyState, "Open", eng::AnimatorCondition::Trigger("Open"));
}

void AddSwitchStates(eng::Animator& animator, const char* boolean, const char* whenFalse,
                     const char* whenTrue, std::function<void(bool)> show) {
  eng::AnimatorStateDef off(whenFalse);
  off.pose = [show](eng::Animator&, float) { show(false); };
  eng::AnimatorStateDef on(whenTrue);
  on.pose = [show](eng::Animator&, float) { show(true); };
  animator.AddState(std::move(off));
  animator.AddState(std::move(on));
  animator.AddTransition(whenFalse, whenTrue, eng::AnimatorCondition::Bool(boolean, true));
  animator.AddTransition(whenTrue, whenFalse, eng::AnimatorCondition::Bool(boolean, false));
}

void AddDisplayStates(eng::Animator& animator, std::function<void(int)> show) {
  for (int i = 0; i < 4; ++i) {
    const std::string name = "Moto" + std::to_string(i);
    eng::AnimatorStateDef state(name);
    // The index is captured by value, so each state keeps its own bike number after the loop ends.
    state.pose = [show, i](eng::Animator&, float) { show(i); };
    animator.AddState(std::move(state));
    animator.AddTransition(eng::Animator::kAnyState, name, eng::AnimatorCondition::Trigger(name));
  }
}

}  // namespace content
