/*
 * Places UI rects in their parents and resolves them to screen pixels. Place and Stretch only
 * write the layout fields; LayOut combines those with a parent's frame, and FrameOf climbs to the
 * canvas and applies the layouts on the way back down.
 */
#include "engine/ui/UiRect.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace eng {

UiRect& UiRect::Place(const PlaceDef& def) {
  anchorMin = def.anchor;
  anchorMax = def.anchor;
  pivot = def.pivot.value_or(def.anchor);
  anchoredPosition = def.position;
  sizeDelta = def.size;
  return *this;
}

UiRect& UiRect::Stretch(const StretchDef& def) {
  anchorMin = def.anchorMin;
  anchorMax = def.anchorMax;
  // Edges at anchor + offset: the size grows by the offsets' difference, and the pivot
  // sits that fraction of the way along the grown size from the near edge.
  sizeDelta = def.offsetMax - def.offsetMin;
  // With offsets 12 and -12 and pivot 0.5, sizeDelta is -24 and the position 12 - 12 = 0;
  // OffsetMin then gives back 0 + 12 = 12.
  anchoredPosition = def.offsetMin + sizeDelta * pivot;
  return *this;
}

glm::vec2 UiRect::OffsetMin() const { return anchoredPosition - sizeDelta * pivot; }

glm::vec2 UiRect::OffsetMax() const {
  return anchoredPosition + sizeDelta * (glm::vec2(1.0f) - pivot);
}

UiFrame UiRect::LayOut(const UiFrame& parent) const {
  const glm::vec2 parentSize = parent.rect.Size();
  const glm::vec2 aMin = parent.rect.min + anchorMin * parentSize;
  const glm::vec2 aMax = parent.rect.min + anchorMax * parentSize;
  const glm::vec2 size = (aMax - aMin) + sizeDelta * parent.scale;
  // Across a parent from 0 to 1000 at scale 2, anchors and pivot 1, position -20 and size 200 give
  // a size of 400 and a pivot point of 960, so the rect runs from 560 to 960.
  const glm::vec2 pivotPoint = aMin + (aMax - aMin) * pivot + anchoredPosition * parent.scale;

  const glm::vec3& local = GetTransform().LocalScale();
  const glm::vec2 k(local.x, local.y);
  const glm::vec2 a = pivotPoint - size * pivot * k;
  const glm::vec2 b = pivotPoint + size * (glm::vec2(1.0f) - pivot) * k;

  UiFrame frame;
  // A negative local scale swaps the two corners, so they are put back in order here.
  frame.rect.min = glm::min(a, b);
  frame.rect.max = glm::max(a, b);
  frame.scale = parent.scale * glm::abs(k);
  frame.canvas = parent.canvas;
  return frame;
}

UiFrame UiRect::Frame() const { return FrameOf(Owner()); }

UiFrame FrameIn(const SceneObject& object, const UiFrame& parent) {
  if (const auto* rect = object.GetComponent<UiRect>()) return rect->LayOut(parent);
  return parent;
}

UiFrame FrameOf(const SceneObject& object) {
  if (const auto* canvas = object.GetComponent<Canvas>()) return canvas->RootFrame();
  if (!object.Parent()) return UiFrame{};
  const UiFrame parent = FrameOf(*object.Parent());
  // With no canvas above, the invalid frame is passed on as it is and no rect is laid out.
  if (!parent.Valid()) return parent;
  return FrameIn(object, parent);
}

}  // namespace eng
