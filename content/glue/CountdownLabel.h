#pragma once
// Scene glue: shows the whole seconds left of a countdown ("3", "2", "1") from the moment
// its object is shown.

#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/ui/Label.h"

namespace content {

class CountdownLabel : public eng::Component {
 public:
  eng::Ref<eng::Label> label;
  float seconds = 3.0f;

  void OnEnabled() override {
    start_ = GetEngine().GetTime().time;
    Show();
  }
  void OnFrame() override { Show(); }

 private:
  void Show() {
    const double left = seconds - (GetEngine().GetTime().time - start_);
    const double whole = std::ceil(left);
    if (eng::Label* text = label.Get()) text->SetNumber(whole < 1.0 ? 1 : static_cast<long>(whole));
  }

  double start_ = 0.0;
};

}  // namespace content
