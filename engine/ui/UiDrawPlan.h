#pragma once
// How the UI's draw list is made every frame without a type check per component: a plan of
// the canvases' trees, kept from one frame to the next, says for each object that counts
// (active, not being destroyed) where its UiRect is and which of its components are the
// graphics to draw, with each image's control. Each frame the walk checks the plan against
// the scene as it goes (every object and every component by id, so a destroyed one is never
// taken for a new one at the same address; which children count; each canvas's object in
// its place) and on any difference makes the plan anew and walks again. So a change of the scene
// can never be drawn stale, and the rects, fills and enabled flags are read afresh each time.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/UiDrawItem.h"

namespace eng {

class Canvas;
class SceneObject;
class UiGraphic;
class UiRect;
struct UiFrame;

class UiDrawPlan {
 public:
  // Everything the canvases (active ones, in draw order) draw, in draw order (replaces `out`,
  // keeping its capacity).
  void Collect(const std::vector<const Canvas*>& canvases, std::vector<UiDrawItem>& out);
  // How often the plan was made (anew): once at first, then once per change of the scene.
  std::size_t Plans() const { return plans_; }

 private:
  struct Node {
    ObjectId object;
    std::uint32_t firstComponent = 0;  // its components' ids in componentIds_
    std::uint32_t componentCount = 0;
    std::uint32_t firstGraphic = 0;  // its graphics in graphics_
    std::uint32_t graphicCount = 0;
    const UiRect* rect = nullptr;  // none: laid out in its parent's frame
    bool root = false;             // a canvas's own object
    bool nestedCanvas = false;     // below a canvas, a canvas of its own, drawn on its own
  };
  struct Graphic {
    const UiGraphic* graphic = nullptr;
    UiDrawItem::Kind kind = UiDrawItem::Kind::Image;
    const Image* image = nullptr;
    const Label* label = nullptr;
    const UiControl* control = nullptr;  // images: the control on the same object
  };

  // Walks the scene along the plan, appending the draw items; false at the first difference.
  bool Walk(const std::vector<const Canvas*>& canvases, std::vector<UiDrawItem>& out) const;
  bool WalkObject(const SceneObject& object, const UiFrame& frame, bool root, int order,
                  std::size_t& next, std::vector<UiDrawItem>& out) const;
  bool Matches(const Node& node, const SceneObject& object) const;
  void Plan(const std::vector<const Canvas*>& canvases);
  void PlanObject(const SceneObject& object, bool root);

  std::vector<Node> nodes_;  // depth first: each object before its children
  std::vector<ObjectId> componentIds_;
  std::vector<Graphic> graphics_;
  std::size_t plans_ = 0;
};

}  // namespace eng
