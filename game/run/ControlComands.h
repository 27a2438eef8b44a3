#pragma once
// The indicators of the control-mode choice on the settings panel.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class SceneObject;
}

class ControlComands : public eng::Component {
 public:
  // Scene data: the indicators of the touch option and of the tilt option.
  std::vector<eng::Ref<eng::SceneObject>> buttonstouch;
  std::vector<eng::Ref<eng::SceneObject>> buttonsacell;

  ControlComands();
  void OnFirstFrame() override;
  void ControlTouch();
  void ControlAcell();
};
