/*
 * Starts a background load of the scene named in the scene data, then polls that load each frame
 * and mirrors its progress on a bar and a label. The routine and the frame hook share only the
 * load handle, and the hook does nothing until it exists.
 */
#include "game/run/LoadAsync.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/Bar.h"
#include "engine/ui/Label.h"

void LoadAsync::OnFirstFrame() { StartRoutine(loadLevel()); }

eng::Routine LoadAsync::loadLevel() {
  async = GetEngine().LoadSceneInBackground(sceneToLoad);
  // The loaded scene replaces this one by itself; the routine ends with it.
  co_await eng::WaitUntil([this] { return !async || async->IsDone(); });
}

void LoadAsync::OnFrame() {
  if (!async) return;
  const float progress = async->Progress();
  if (eng::Bar* bar = slider.Get()) bar->SetValue(progress);
  if (eng::Label* label = percentage.Get()) {
    // From 0.9 on the load is presented as complete, and the bar value set just above is
    // overwritten with 1. Below that the percentage is cut, not rounded: 0.456 shows "LOADING 45".
    if (progress >= 0.9f) {
      label->SetText("LOADING 100%");
      if (eng::Bar* bar = slider.Get()) bar->SetValue(1.0f);
    } else {
      text_ = "LOADING ";
      text_ += std::to_string(static_cast<int>(std::trunc(progress * 100.0f)));
      label->SetText(text_);
    }
  }
}
