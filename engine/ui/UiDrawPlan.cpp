/*
 * Turns the canvases' trees into a flat draw list by walking the scene alongside a cached plan of
 * it. Collect tries the walk first; on a mismatch it rebuilds the plan and walks once more.
 * Planning and walking must visit objects in the same order and skip the same ones, because a
 * running index into the nodes is all that pairs an object with its node. Layout, fill and enabled
 * flags are read during the walk, so changing them needs no new plan.
 */
#include "engine/ui/UiDrawPlan.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiControl.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiRect.h"

namespace eng {
namespace {

bool Counts(const SceneObject& object) {
  return object.ActiveInHierarchy() && !object.IsDestroyPending();
}

}  // namespace

void UiDrawPlan::Collect(const std::vector<const Canvas*>& canvases, std::vector<UiDrawItem>& out) {
  if (Walk(canvases, out)) return;
  Plan(canvases);
  Walk(canvases, out);  // along a plan just made of this very scene: it holds
}

bool UiDrawPlan::Walk(const std::vector<const Canvas*>& canvases,
                      std::vector<UiDrawItem>& out) const {
  // This also drops the items that a walk had appended before it failed.
  out.clear();
  std::size_t next = 0;
  // Nodes left over at the end (a last widget hidden) are simply not drawn: the walk draws
  // only what it met in the scene.
  for (const Canvas* canvas : canvases) {
    if (!WalkObject(canvas->Owner(), canvas->RootFrame(), true, canvas->sortOrder, next, out)) {
      return false;
    }
  }
  return true;
}

bool UiDrawPlan::Matches(const Node& node, const SceneObject& object) const {
  const auto& components = object.Components();
  // The counts are compared before the loop, which indexes both lists by the node's count. Order
  // matters too: the same components in another order are a mismatch.
  if (node.object != object.Id() || node.componentCount != components.size()) return false;
  for (std::uint32_t i = 0; i < node.componentCount; ++i) {
    if (componentIds_[node.firstComponent + i] != components[i]->Id()) return false;
  }
  return true;
}

// `frame` is the canvas's root frame for its own object, else the parent's frame.
bool UiDrawPlan::WalkObject(const SceneObject& object, const UiFrame& frame, bool root, int order,
                            std::size_t& next, std::vector<UiDrawItem>& out) const {
  if (next >= nodes_.size()) return false;
  const Node& node = nodes_[next++];
  // This check must come before any use of the node's pointers: matching ids show that the planned
  // components are still there, so the rect and graphic pointers can be followed.
  if (node.root != root || !Matches(node, object)) return false;
  if (node.nestedCanvas) return true;
  // A root arrives with its own frame already worked out, so a UiRect on the canvas's object is
  // not applied to it.
  const UiFrame own = root || !node.rect ? frame : node.rect->LayOut(frame);
  for (std::uint32_t i = 0; i < node.graphicCount; ++i) {
    const Graphic& g = graphics_[node.firstGraphic + i];
    // Disabled graphics stay in the plan and are skipped here, so switching one on or off costs no
    // replanning.
    if (!g.graphic->Enabled()) continue;
    UiDrawItem& item = out.emplace_back();
    item.kind = g.kind;
    item.rect = own.rect;
    item.fillRect = g.image ? g.image->FilledRect(own.rect) : own.rect;
    item.scale = own.scale;
    item.canvasSortOrder = order;
    item.image = g.image;
    item.label = g.label;
    item.control = g.control;
  }
  for (const auto& child : object.Children()) {
    if (Counts(*child) && !WalkObject(*child, own, false, order, next, out)) return false;
  }
  return true;
}

void UiDrawPlan::Plan(const std::vector<const Canvas*>& canvases) {
  nodes_.clear();
  componentIds_.clear();
  graphics_.clear();
  for (const Canvas* canvas : canvases) PlanObject(canvas->Owner(), true);
  ++plans_;
}

void UiDrawPlan::PlanObject(const SceneObject& object, bool root) {
  Node node;
  node.object = object.Id();
  node.root = root;
  node.firstComponent = static_cast<std::uint32_t>(componentIds_.size());
  node.componentCount = static_cast<std::uint32_t>(object.Components().size());
  node.firstGraphic = static_cast<std::uint32_t>(graphics_.size());
  node.rect = object.GetComponent<UiRect>();
  // A nested canvas still gets a node, to keep the index in step with the walk, but no graphics or
  // children.
  node.nestedCanvas = !root && object.GetComponent<Canvas>() != nullptr;
  const UiControl* control = object.GetComponent<UiControl>();
  for (const auto& component : object.Components()) {
    // Ids are recorded even for a nested canvas and for components that draw nothing, since
    // Matches compares the full list.
    componentIds_.push_back(component->Id());
    if (node.nestedCanvas) continue;
    Graphic g;
    g.graphic = dynamic_cast<const UiGraphic*>(component.get());
    if (!g.graphic) continue;
    if (const auto* image = dynamic_cast<const Image*>(g.graphic)) {
      g.kind = UiDrawItem::Kind::Image;
      g.image = image;
      g.control = control;
    } else if (const auto* label = dynamic_cast<const Label*>(g.graphic)) {
      g.kind = UiDrawItem::Kind::Label;
      g.label = label;
    } else {
      continue;  // a graphic of a kind the UI does not draw
    }
    graphics_.push_back(g);
  }
  node.graphicCount = static_cast<std::uint32_t>(graphics_.size()) - node.firstGraphic;
  // The node goes in before its children are planned, which gives the parent-first order that
  // WalkObject reads.
  nodes_.push_back(node);
  if (node.nestedCanvas) return;
  for (const auto& child : object.Children()) {
    if (Counts(*child)) PlanObject(*child, false);
  }
}

}  // namespace eng
