#pragma once
// On the ride's control area: the crash makes the area's own button non-interactive (the
// HUD's gameplaycontainer), and the controls inside it follow, drawn dimmed with their
// signs faded, so that from the crash to the results nothing there looks pressable or takes
// a touch. They come back with the area.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Button;
class Label;
class UiControl;
}

namespace content {

class ControlsFollowArea : public eng::Component {
 public:
  static constexpr float kFadedSigns = 0.35f;  // share of their alpha the signs keep

  eng::Ref<eng::Button> area;

  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  struct Sign {
    eng::Ref<eng::Label> label;
    float alpha = 1.0f;
  };
  std::vector<eng::Ref<eng::UiControl>> controls_;
  std::vector<Sign> signs_;
  bool following_ = true;  // the controls are interactable, as the area was last seen
};

}  // namespace content
