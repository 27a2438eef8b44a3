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

#include <optional>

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

// How UiRect::Place puts a rect of a fixed size in its parent; a field left out keeps the
// default it shows:
//   rect.Place({.anchor = {1, 0}, .position = {-20, 20}, .size = {200, 80}});
// puts a 200 x 80 rect's top right corner 20 units in from the parent's top right corner.
struct PlaceDef {
  glm::vec2 anchor{0.5f};  // the point of the parent it hangs from, as fractions
  // The point of the rect itself put there; none: the same point as `anchor` ({1, 0}: the
  // rect's top right corner at the parent's).
  std::optional<glm::vec2> pivot{};
  glm::vec2 position{0.0f};  // from the anchor point to the pivot (right and down)
  glm::vec2 size{100.0f};
};

// How UiRect::Stretch spans a rect between two anchors: its edges at `offsetMin` from the
// anchors' top left and `offsetMax` from their bottom right (positive: right and down). Left
// out, the anchors are the parent's corners and the offsets zero: the whole parent.
//   rect.Stretch({.offsetMin = {12, 0}, .offsetMax = {-12, 0}});  // inset 12 left and right
struct StretchDef {
  glm::vec2 anchorMin{0.0f};
  glm::vec2 anchorMax{1.0f};
  glm::vec2 offsetMin{0.0f};
  glm::vec2 offsetMax{0.0f};
};

class UiRect : public Component {
 public:
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 anchoredPosition{0.0f};
  glm::vec2 sizeDelta{100.0f};

  // A fixed-size rect: both anchors at `def.anchor`, the pivot at `def.pivot` (or at the
  // anchor's own point), moved by `def.position` from the anchor point.
  UiRect& Place(const PlaceDef& def);
  // A rect between two anchors with its edges at `def.offsetMin` and `def.offsetMax` from
  // them; with no definition, over the whole parent. Keeps the pivot.
  UiRect& Stretch(const StretchDef& def = {});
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
