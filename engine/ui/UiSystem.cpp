/*
 * Routes pointers and the back key to the UI, and gathers draw items and reports on controls. In
 * the input phase OnFrameStart handles pointer events, then the back key, then the claim on all
 * other keys. Pointer events find their control through HitTest, which searches the canvases from
 * the top down, while a slot per pointer remembers what it hovers over and holds between events.
 * SortedCanvases returns one shared scratch list that its next call overwrites, so a caller must
 * finish with it before anything that could sort again, callbacks included.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/internal/EngineModules.h"
#include "engine/ui/BackKeyTarget.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiControl.h"
#include "engine/ui/UiGraphic.h"

namespace eng {
namespace {

bool Counts(const SceneObject& object) {
  return object.ActiveInHierarchy() && !object.IsDestroyPending();
}

// The topmost raycast target in the subtree of `object` laid out in `frame` (the object's
// own frame), or none.
SceneObject* TopmostIn(SceneObject& object, const UiFrame& frame, glm::vec2 point) {
  // Children draw over their parent and later ones over earlier ones, so the search goes backwards
  // through the children and tries the object itself last.
  const auto& children = object.Children();
  for (std::size_t i = children.size(); i-- > 0;) {
    SceneObject& child = *children[i];
    if (!Counts(child) || child.GetComponent<Canvas>()) continue;  // nested canvases stand alone
    // Children are searched before this object's rect is tested, so a child that sticks out of its
    // parent can still be hit there.
    if (SceneObject* hit = TopmostIn(child, FrameIn(child, frame), point)) return hit;
  }
  if (!frame.rect.Contains(point)) return nullptr;
  const auto& components = object.Components();
  for (std::size_t i = components.size(); i-- > 0;) {
    const auto* graphic = dynamic_cast<const UiGraphic*>(components[i].get());
    if (graphic && graphic->raycastTarget && graphic->Enabled()) return &object;
  }
  return nullptr;
}

// The topmost active back-key target in the subtree of `object` (the object included), in
// the order that TopmostIn tries hits.
BackKeyTarget* TopmostTargetIn(SceneObject& object) {
  // No rects are involved here: a target counts wherever it lies, even off the screen.
  const auto& children = object.Children();
  for (std::size_t i = children.size(); i-- > 0;) {
    SceneObject& child = *children[i];
    if (!Counts(child) || child.GetComponent<Canvas>()) continue;
    if (BackKeyTarget* target = TopmostTargetIn(child)) return target;
  }
  const auto& components = object.Components();
  for (std::size_t i = components.size(); i-- > 0;) {
    auto* target = dynamic_cast<BackKeyTarget*>(components[i].get());
    if (target && target->Enabled()) return target;
  }
  return nullptr;
}

// The control that a hit on `target` goes to: the nearest enabled one from the target up
// to the canvas's object.
UiControl* ControlFor(SceneObject* target) {
  for (SceneObject* o = target; o; o = o->Parent()) {
    for (const auto& component : o->Components()) {
      auto* control = dynamic_cast<UiControl*>(component.get());
      // A control that is enabled but not interactable is returned as well. It thus absorbs the
      // press instead of passing it to a control further up.
      if (control && control->Enabled()) return control;
    }
    // The break comes after the components were looked at, so a control on the canvas's own object
    // can still be found.
    if (o->GetComponent<Canvas>()) break;
  }
  return nullptr;
}

// Depth first over the scene in order (roots, then each object before its children).
template <class Fn>
void ForEachObject(const std::vector<std::unique_ptr<SceneObject>>& objects, bool includeInactive,
                   Fn& fn) {
  for (const auto& object : objects) {
    // Skipping an object skips its whole subtree. Objects waiting to be destroyed are left out
    // even when inactive ones are wanted.
    if (object->IsDestroyPending() || (!includeInactive && !object->ActiveInHierarchy())) continue;
    fn(*object);
    ForEachObject(object->Children(), includeInactive, fn);
  }
}

}  // namespace

// Names the first condition that fails, and is empty when none does. The order matters: Inspect
// tests reachability only for a visible control, so a hidden one must be reported as hidden before
// that flag is read.
std::string ControlInfo::Problem() const {
  if (!present) return "absent";
  if (!visible) return "hidden";
  if (!interactable) return "not interactable";
  if (!reachable)
    return coveredBy.empty() ? "takes no pointer" : "covered by \"" + coveredBy + "\"";
  return {};
}

// Finds the engine's UI system or makes it on first use, on an object that is kept across scene
// loads.
UiSystem& UiSystem::Of(Engine& engine) {
  Ref<UiSystem>& own = engine.Modules().ui;
  if (UiSystem* system = own.Get()) return *system;
  SceneObject& object = engine.CreateObject("UiSystem");
  engine.KeepAcrossLoads(object);
  UiSystem& system = object.AddComponent<UiSystem>();
  own = Ref<UiSystem>(system);
  // The handler holds a Ref, not a plain pointer, so it does nothing once the system is gone. A
  // system made later registers a handler of its own.
  engine.AddPhaseHandler(FramePhase::Input, [ref = own] {
    if (UiSystem* s = ref.Get()) s->OnFrameStart();
  });
  return system;
}

void UiSystem::OnFrameStart() {
  overlay_.Clear();
  // Pointers go first, so a back-key target that their callbacks enable or disable already counts
  // for this frame's back key.
  ProcessPointers(GetEngine().GetInput().PointerEvents());
  DeliverBackKey();
  // A full-screen card on top holds every other key too.
  if (keyTakers_ > 0) {
    // Looked up again because the onBack callbacks may have changed what is on top. Only the
    // topmost target decides: one that takes all keys has no effect while another target lies
    // above it.
    const BackKeyTarget* top = TopmostBackKeyTarget();
    if (top && top->TakesAllKeys()) GetEngine().GetInput().TakeAllKeys();
  }
}

// --- The back key --------------------------------------------------------------------

BackKeyTarget* UiSystem::TopmostBackKeyTarget() const {
  const std::vector<Canvas*>& canvases = SortedCanvases();
  for (std::size_t i = canvases.size(); i-- > 0;) {
    if (BackKeyTarget* target = TopmostTargetIn(canvases[i]->Owner())) return target;
  }
  return nullptr;
}

bool UiSystem::DeliverBackKey() {
  Input& input = GetEngine().GetInput();
  if (!input.BackKeyDown()) return false;
  BackKeyTarget* target = TopmostBackKeyTarget();
  if (!target) return false;
  // The key is taken only once a target is found; without one it is left for other readers.
  input.TakeBackKey();
  // Destroys wait for the frame's end, so the target outlives its callbacks.
  target->onBack.Fire();
  return true;
}

// --- Canvases and hits ---------------------------------------------------------------

const std::vector<Canvas*>& UiSystem::SortedCanvases() const {
  scratch_.clear();
  for (Canvas* canvas : canvases_) {
    if (canvas->IsActiveAndEnabled()) scratch_.push_back(canvas);
  }
  // Insertion sort: stable, and unlike std::stable_sort it needs no buffer.
  for (std::size_t i = 1; i < scratch_.size(); ++i) {
    // Each canvas moves down past those with a strictly greater order, so equal orders keep their
    // order in canvases_. For orders 5, 0, 5 the 0 moves to the front and the second 5 stays
    // behind the first.
    Canvas* c = scratch_[i];
    std::size_t j = i;
    for (; j > 0 && scratch_[j - 1]->sortOrder > c->sortOrder; --j) scratch_[j] = scratch_[j - 1];
    scratch_[j] = c;
  }
  return scratch_;
}

UiHit UiSystem::HitTest(glm::vec2 point) const {
  const std::vector<Canvas*>& canvases = SortedCanvases();
  for (std::size_t i = canvases.size(); i-- > 0;) {
    SceneObject& root = canvases[i]->Owner();
    // A hit ends the search even when no control belongs to it, so a plain graphic shields the
    // canvases below.
    if (SceneObject* target = TopmostIn(root, canvases[i]->RootFrame(), point)) {
      return UiHit{target, ControlFor(target)};
    }
  }
  return {};
}

void UiSystem::CollectCanvases(std::vector<const Canvas*>& out) const {
  const std::vector<Canvas*>& canvases = SortedCanvases();
  // The copy gives the caller a list that later sorting does not overwrite.
  out.assign(canvases.begin(), canvases.end());
}

void UiSystem::CollectDrawList(std::vector<UiDrawItem>& out) const {
  CollectCanvases(drawnCanvases_);
  drawPlan_.Collect(drawnCanvases_, out);
}

// --- Lookups for the scenario runner and the dump ------------------------------------

ControlInfo UiSystem::Inspect(UiControl& control) const {
  const glm::vec2 screen = GetEngine().GetInput().ScreenSize();
  ControlInfo info;
  info.control = &control;
  info.present = true;
  const UiFrame frame = FrameOf(control.Owner());
  info.centre = frame.rect.Centre();
  // Valid() must precede the use of frame.canvas, which is null without a canvas. Only the centre
  // has to be on the screen: on one 1000 wide, a rect from 800 to 1100 passes with its centre at
  // 950, while one from 900 to 1100 fails, as 1000 lies outside the half-open edge.
  info.visible = control.IsActiveAndEnabled() && frame.Valid() &&
                 frame.canvas->IsActiveAndEnabled() && !frame.rect.IsEmpty() &&
                 PixelRect{glm::vec2(0.0f), screen}.Contains(info.centre);
  info.interactable = control.IsInteractable();
  if (info.visible) {
    const UiHit hit = HitTest(info.centre);
    // Reachability is judged at the centre alone; CollectPlacements samples the whole rect.
    info.reachable = hit.control == &control;
    if (!info.reachable && hit.target) info.coveredBy = hit.target->Name();
  }
  return info;
}

ControlInfo UiSystem::FindControl(std::string_view objectName) const {
  ControlInfo best;
  // Below every rank, so the first control found always replaces the default "absent" answer.
  // Later ones must rank strictly higher, so among equals the first in scene order wins.
  int bestRank = -1;
  auto visit = [&](SceneObject& object) {
    if (object.Name() != objectName) return;
    for (const auto& component : object.Components()) {
      auto* control = dynamic_cast<UiControl*>(component.get());
      if (!control) continue;
      ControlInfo info = Inspect(*control);
      const int rank = info.Usable()                       ? 4
                       : info.visible && info.interactable ? 3
                       : info.visible                      ? 2
                                                           : 1;
      if (rank > bestRank) {
        bestRank = rank;
        best = std::move(info);
      }
    }
  };
  // Inactive objects are included so that a control on one is reported as hidden and not as
  // absent.
  ForEachObject(GetEngine().Roots(), true, visit);
  return best;
}

// Appends to `out` without clearing it, as CollectPlacements and CollectLabels do too.
void UiSystem::CollectControls(std::vector<UiControl*>& out) const {
  auto visit = [&](SceneObject& object) {
    for (const auto& component : object.Components()) {
      auto* control = dynamic_cast<UiControl*>(component.get());
      if (control && control->IsInteractable()) out.push_back(control);
    }
  };
  ForEachObject(GetEngine().Roots(), false, visit);
}

void UiSystem::CollectPlacements(std::vector<ControlPlacement>& out) const {
  // Points across the rect, the outer ones a hair inside its edges.
  constexpr float kAcross[] = {0.01f, 0.2f, 0.4f, 0.6f, 0.8f, 0.99f};
  const PixelRect screen{glm::vec2(0.0f), GetEngine().GetInput().ScreenSize()};
  auto visit = [&](SceneObject& object) {
    bool takesPointers = false;
    for (const auto& component : object.Components()) {
      const auto* graphic = dynamic_cast<const UiGraphic*>(component.get());
      takesPointers = takesPointers || (graphic && graphic->raycastTarget && graphic->Enabled());
    }
    // A control whose own object has no enabled raycast target is left out, even if it gets its
    // hits through a child's graphic.
    if (!takesPointers) return;
    for (const auto& component : object.Components()) {
      auto* control = dynamic_cast<UiControl*>(component.get());
      if (!control || !control->Enabled()) continue;
      const UiFrame frame = FrameOf(object);
      if (!frame.Valid() || !frame.canvas->IsActiveAndEnabled()) continue;
      ControlPlacement placement;
      placement.control = control;
      placement.rect = frame.rect;
      // The whole rect must fit on the screen here, whereas Inspect asks this only of the centre.
      placement.onScreen = !frame.rect.IsEmpty() && frame.rect.min.x >= screen.min.x &&
                           frame.rect.min.y >= screen.min.y && frame.rect.max.x <= screen.max.x &&
                           frame.rect.max.y <= screen.max.y;
      int reached = 0, points = 0;
      for (float fy : kAcross) {
        for (float fx : kAcross) {
          // For a rect that starts at 100 and is 200 wide, the samples run from 102 to 298. With
          // six steps each way this makes 36 hit tests per control.
          const glm::vec2 at = frame.rect.min + frame.rect.Size() * glm::vec2(fx, fy);
          ++points;
          const UiHit hit = HitTest(at);
          if (hit.control == control) {
            ++reached;
            continue;
          }
          const std::string name = hit.target ? hit.target->Name() : std::string("nothing");
          auto& names = placement.coveredBy;
          // Each covering name is listed once, in the order in which the samples met it.
          if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
        }
      }
      using Cover = ControlPlacement::Cover;
      placement.cover = reached == points ? Cover::None
                        : reached == 0    ? Cover::Fully
                                          : Cover::Partly;
      out.push_back(std::move(placement));
    }
  };
  ForEachObject(GetEngine().Roots(), false, visit);
}

void UiSystem::CollectLabels(std::vector<const Label*>& out) const {
  auto visit = [&](SceneObject& object) {
    for (const auto& component : object.Components()) {
      const auto* label = dynamic_cast<const Label*>(component.get());
      if (label && label->Enabled()) out.push_back(label);
    }
  };
  ForEachObject(GetEngine().Roots(), false, visit);
}

// --- Pointers ------------------------------------------------------------------------

UiControl* UiSystem::PressedBy(int pointerId) const {
  for (const PointerState& s : pointers_) {
    if (s.used && s.id == pointerId) return s.pressed.Get();
  }
  return nullptr;
}

void UiSystem::CancelPointers() {
  // Far off every screen, so that no control takes it for a lift over itself.
  const glm::vec2 nowhere{-1e6f, -1e6f};
  for (PointerState& s : pointers_) {
    UiControl* held = s.pressed.Get();
    // The press is cleared before the callback, so PressedBy no longer reports it while PointerUp
    // runs. No Click follows, and the hover state is left alone.
    s.pressed.Reset();
    if (held) held->PointerUp(nowhere);
  }
}

UiSystem::PointerState* UiSystem::Slot(int pointerId, bool create) {
  PointerState* spare = nullptr;
  for (PointerState& s : pointers_) {
    if (s.used && s.id == pointerId) {
      s.lastUse = ++useCounter_;
      return &s;
    }
    // Without `create` only an exact match counts and no spare is ever chosen. Slots that hold a
    // press are never given away, as their control would then miss its PointerUp.
    if (!create || s.pressed) continue;
    // An unused slot is preferred, then the one idle longest: of two used slots with lastUse 7 and
    // 3, the 3 is taken. The loop goes on after finding a spare, because the pointer's own slot
    // may come later.
    if (!spare || (spare->used && (!s.used || s.lastUse < spare->lastUse))) spare = &s;
  }
  if (!spare) return nullptr;  // every slot holds a press: more fingers than any hand has
  *spare = PointerState{};
  spare->used = true;
  spare->id = pointerId;
  spare->lastUse = ++useCounter_;
  return spare;
}

void UiSystem::ProcessPointers(const std::vector<PointerEvent>& events) {
  // Callbacks may queue new pointer events; those go to the next frame, not into `events`.
  for (std::size_t i = 0; i < events.size(); ++i) {
    const PointerEvent event = events[i];
    switch (event.phase) {
      case PointerEvent::Phase::Down: PointerDown(event); break;
      case PointerEvent::Phase::Move: PointerMove(event); break;
      case PointerEvent::Phase::Up: PointerUp(event); break;
    }
  }
}

void UiSystem::Hover(PointerState& state, UiControl* control) {
  // PointerEnter fires only when the control changes. One that becomes interactable while the
  // pointer is already over it gets no call until the pointer leaves and comes back.
  if (state.hovered.Get() == control) return;
  state.hovered = control;
  if (control && control->IsInteractable()) control->PointerEnter();
}

// Controls hit here stay valid through the callbacks: destroys wait for the frame's end.
void UiSystem::PointerDown(const PointerEvent& event) {
  PointerState* state = Slot(event.pointerId, true);
  if (!state) return;
  if (UiControl* held = state->pressed.Get()) {
    // A second down without an up: the first press ends, without a click.
    state->pressed.Reset();
    held->PointerUp(event.position);
  }
  // Tested after the old press has ended, since its PointerUp may have changed what lies under the
  // point.
  const UiHit hit = HitTest(event.position);
  Hover(*state, hit.control);
  if (hit.control && hit.control->IsInteractable()) {
    // Recorded before the callback, so PressedBy already names this control during PointerDown.
    state->pressed = hit.control;
    hit.control->PointerDown(event.position);
  }
}

void UiSystem::PointerMove(const PointerEvent& event) {
  // A move may claim a slot too, so that a pointer that hovers without pressing is followed.
  PointerState* state = Slot(event.pointerId, true);
  if (!state) return;
  Hover(*state, HitTest(event.position).control);
  // The drag goes to the control that was pressed, even when the pointer is now over another one.
  // It is read after Hover, whose callback may have cancelled the press.
  if (UiControl* held = state->pressed.Get()) held->PointerDrag(event.position);
}

void UiSystem::PointerUp(const PointerEvent& event) {
  // No slot is created here: a lift from an unknown pointer has no press to end.
  PointerState* state = Slot(event.pointerId, false);
  if (!state) return;
  UiControl* held = state->pressed.Get();
  state->pressed.Reset();
  if (!held) return;
  // The hit is taken before PointerUp runs, so a control that moves or hides itself there does not
  // change where the lift landed.
  const UiHit hit = HitTest(event.position);
  held->PointerUp(event.position);
  // Interactability is read after PointerUp, which can thus still prevent the click. Sliding off
  // the control and back before lifting does click, as only the place of the lift counts.
  if (hit.control == held && held->IsInteractable()) held->Click();
}

}  // namespace eng
