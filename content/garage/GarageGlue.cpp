#include "content/garage/GarageGlue.h"

#include <string>
#include <utility>

namespace content {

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
    state.pose = [show, i](eng::Animator&, float) { show(i); };
    animator.AddState(std::move(state));
    animator.AddTransition(eng::Animator::kAnyState, name, eng::AnimatorCondition::Trigger(name));
  }
}

}  // namespace content
