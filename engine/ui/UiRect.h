#pragma once
// The layout of one UI object: where it sits in its parent's rectangle. Values are in
// reference units of the canvas (see Canvas.h) unless they are fractions of the parent.
//
// Coordinates run from the top left (x right, y down). The anchors are two points in the
// parent rect, as fractions (0, 0) top left .. (1, 1) bottom right. With both anchors at
// one point the rect has a fixed `sizeDelta`; with the anchors apart it stretches with the
// parent, and `sizeDelta` is added to the anchors' span (negative: smaller). The pivot, a
// fraction of the rect itself, is the point placed at the anchors' point (interpolated by
// the pivot) plus `anchoredPosition`. The object's transform local scale (x, y) scales the
// rect and everything under it about the pivot; rotation and position are not used.
//
// Objects without a UiRect are transparent to layout: their children use the rect above.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/PixelRect.h"

namespace eng {

class Canvas;
class SceneObject;

// A rectangle on the screen and the scale in force there (pixels per reference unit).
struct UiFrame {
  PixelRect rect;
  glm::vec2 scale{1.0f};
  const Canvas* canvas = nullptr;  // none: not under a canvas, nothing is laid out

  bool Valid() const { return canvas != nullptr; }
};

class UiRect : public Component {
 public:
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 anchoredPosition{0.0f};
  glm::vec2 sizeDelta{100.0f};

  // A fixed-size rect: both anchors at `anchor`, the pivot at `pivot`, the pivot moved by
  // `position` from the anchor point.
  UiRect& Place(glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position, glm::vec2 size);
  // A rect between two anchors with its edges at these distances from them: `offsetMin`
  // from the anchors' top left, `offsetMax` from their bottom right (positive: right and
  // down). Keeps the pivot.
  UiRect& Stretch(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 offsetMin = glm::vec2(0.0f),
                  glm::vec2 offsetMax = glm::vec2(0.0f));
  // The distances of the edges from the anchors, as Stretch takes them.
  glm::vec2 OffsetMin() const;
  glm::vec2 OffsetMax() const;

  // This rect laid out in its parent's frame.
  UiFrame LayOut(const UiFrame& parent) const;
  // Its frame on the screen now, through its parents up to the canvas (computed on demand,
  // no allocation). Invalid (and an empty rect) when there is no canvas above it.
  UiFrame Frame() const;
  PixelRect ScreenRect() const { return Frame().rect; }
};

// The frame of any object: a canvas's root frame, a UiRect's laid out rect, or for other
// objects the frame of the nearest object above that has one.
UiFrame FrameOf(const SceneObject& object);
// The frame of `object` given its parent's frame, without walking up.
UiFrame FrameIn(const SceneObject& object, const UiFrame& parent);

}  // namespace eng
