#pragma once
// Scene glue: the countdown's display shows the whole seconds left ("3", "2", "1") and, once
// the run is on, "GO!" (the text table's TXT_Go) until the display hides.

#include <cmath>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/ui/Label.h"
#include "game/data/English.h"
#include "game/run/FlowComponents.h"

namespace content {

class CountdownLabel : public eng::Component {
 public:
  eng::Ref<eng::Label> label;
  eng::Ref<CountDown> countdown;

  void OnEnabled() override { Show(); }
  // After the frame's routines, so that it shows this frame's count.
  void OnAfterFrame() override { Show(); }

 private:
  void Show() {
    eng::Label* text = label.Get();
    const CountDown* count = countdown.Get();
    if (!text || !count) return;
    const double left = count->SecondsLeft();
    if (left > 0.0) {
      text->SetNumber(static_cast<std::int64_t>(std::ceil(left)));
    } else if (const EnglishRow* go = English::Instance().GetRow(English::rowIds::TXT_Go)) {
      text->SetText(go->GetStringData("TEXT"));
    }
  }
};

}  // namespace content
