/*
 * Works out how many pixels a reference unit takes on the current screen and hands that to the
 * layout as the root frame. The canvas also enters itself in the UI system's list for as long as
 * it lives.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/UiSystem.h"

namespace eng {

float Canvas::ScaleFor(glm::vec2 screen, glm::vec2 reference, float match) {
  if (!(screen.x > 0.0f && screen.y > 0.0f && reference.x > 0.0f && reference.y > 0.0f)) {
    return 1.0f;
  }
  // Blending logarithms gives a geometric mean: twice the reference width at equal height, with
  // match 0.5, gives 2^0.5, about 1.41.
  const float byWidth = std::log2(screen.x / reference.x);
  const float byHeight = std::log2(screen.y / reference.y);
  const float t = std::clamp(match, 0.0f, 1.0f);
  return std::exp2(byWidth + (byHeight - byWidth) * t);
}

float Canvas::MatchFor(glm::vec2 screen) const {
  if (!fitReference) return matchWidthOrHeight;
  // Wider than the reference (cross-multiplied: no division by a zero height).
  return screen.x * referenceResolution.y >= referenceResolution.x * screen.y ? 1.0f : 0.0f;
}

float Canvas::ScaleFactor() const {
  const glm::vec2 screen = GetEngine().GetInput().ScreenSize();
  return ScaleFor(screen, referenceResolution, MatchFor(screen));
}

UiFrame Canvas::RootFrame() const {
  UiFrame frame;
  frame.rect.max = GetEngine().GetInput().ScreenSize();
  frame.scale = glm::vec2(ScaleFactor());
  frame.canvas = this;
  return frame;
}

void Canvas::OnCreated() {
  UiSystem& system = UiSystem::Of(GetEngine());
  system_ = system;
  system.canvases_.push_back(this);
}

void Canvas::OnDestroyed() {
  // The list holds plain pointers, so this one must go; a UI system destroyed earlier reads as
  // null.
  if (UiSystem* system = system_.Get()) {
    auto& list = system->canvases_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
}

}  // namespace eng
