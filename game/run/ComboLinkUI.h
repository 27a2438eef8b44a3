#pragma once
// Fires a named animation trigger: animation events of the combo panel call it.

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Animator;
}

class ComboLinkUI : public eng::Component {
 public:
  eng::Ref<eng::Animator> animator;  // scene data

  void PlayScoreAnim(std::string_view triggerName);
};
