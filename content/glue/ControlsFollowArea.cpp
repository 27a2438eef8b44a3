/*
 * Gathers the controls and labels below its object once, then copies the area button's
 * interactable state to them whenever that state changes. Controls or labels added after the first
 * frame are not followed.
 */
#include "content/glue/ControlsFollowArea.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace content {

void ControlsFollowArea::OnFirstFrame() {
  std::vector<eng::UiControl*> controls;
  Owner().GetComponentsInChildren(controls, true);
  for (eng::UiControl* control : controls) {
    if (control != area.Get()) controls_.push_back(control);
  }
  std::vector<eng::Label*> labels;
  Owner().GetComponentsInChildren(labels, true);
  for (eng::Label* label : labels) signs_.push_back({label, label->colour.a});
}

void ControlsFollowArea::OnFrame() {
  const eng::Button* button = area.Get();
  // An unset or vanished button counts as interactable, so the controls are not left dimmed.
  const bool interactable = !button || button->interactable;
  if (interactable == following_) return;
  following_ = interactable;
  for (const eng::Ref<eng::UiControl>& control : controls_) {
    if (eng::UiControl* c = control.Get()) c->interactable = interactable;
  }
  for (const Sign& sign : signs_) {
    if (eng::Label* label = sign.label.Get()) {
      // Scales the stored alpha, not the current one, so repeated changes never add up: 0.8 fades
      // to 0.28 and returns to 0.8.
      label->colour.a = interactable ? sign.alpha : sign.alpha * kFadedSigns;
    }
  }
}

}  // namespace content
