#pragma once
// The engine's UI system, one per engine: at the start of every frame (the engine's input
// phase) it empties the debug overlay, delivers the frame's pointer events to the
// controls they hit, and gives a press of the back key to the topmost open BackKeyTarget. It also
// answers what the renderer, the scenario runner and the dump ask of the UI: the draw list, hit
// tests, controls by object name, the labels on show.
//
// Hit testing: the topmost raycast target under the pointer wins. Canvases are tried from
// the highest sort order down; within a canvas later siblings cover earlier ones and
// children cover their parent (and on one object, later graphics cover earlier ones). Only
// objects active in the hierarchy and enabled graphics count. The pointer then goes to the
// nearest enabled control on the hit object or above it; a control that is not interactable
// swallows it. Each pointer id (mouse, every finger) is tracked on its own: its pointer-up
// reaches the control it went down on, wherever it is lifted.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/ui/DebugOverlay.h"
#include "engine/ui/UiDrawItem.h"
#include "engine/ui/UiDrawPlan.h"
#include "engine/ui/UiRect.h"

namespace eng {

class BackKeyTarget;
class Canvas;
class Engine;
class Label;
class SceneObject;
class UiControl;

// What a pointer at some point would hit: the graphic's object, and the control that
// would receive it (none when the target is only a blocker, such as a panel).
struct UiHit {
  SceneObject* target = nullptr;
  UiControl* control = nullptr;
};

// A control looked up by its object's name, as a scenario runner presses it.
struct ControlInfo {
  UiControl* control = nullptr;
  bool present = false;  // a control exists on an object of that name (active or not)
  bool visible = false;  // active and enabled, laid out on an active canvas, on the screen
  bool interactable = false;
  bool reachable = false;  // a pointer at its centre reaches it
  glm::vec2 centre{0.0f};  // screen pixels
  std::string coveredBy;   // when not reachable: the object that takes the pointer there

  bool Usable() const { return present && visible && interactable && reachable; }
  // Empty when usable, else why not: "absent", "hidden", "not interactable",
  // "covered by \"Name\"" or "takes no pointer".
  std::string Problem() const;
};

// Where a control is on the screen, and how much of it a finger can get at.
struct ControlPlacement {
  enum class Cover { None, Partly, Fully };

  UiControl* control = nullptr;
  PixelRect rect;                      // screen pixels
  bool onScreen = false;               // all of the rect is on the screen, and it is not empty
  Cover cover = Cover::None;           // how much of it others take the pointer at
  std::vector<std::string> coveredBy;  // the objects that take it there, in the order met
};

class UiSystem final : public Component {
 public:
  // The engine's UI system, made on first use (on an object "UiSystem" kept across scene
  // loads, which lives as long as the engine). Every Canvas asks for it when created.
  // The first call registers an input-phase handler, so it must not come from inside
  // another input-phase handler (the engine is walking that list then).
  static UiSystem& Of(Engine& engine);

  // Delivers pointer events in order. The input phase calls it with the frame's events;
  // tests may call it directly.
  void ProcessPointers(const std::vector<PointerEvent>& events);

  UiHit HitTest(glm::vec2 point) const;

  // The back-key target that a press would go to now (the topmost active one), or none.
  BackKeyTarget* TopmostBackKeyTarget() const;
  // Gives this frame's back-key press to the topmost target, if there is one and the press
  // has not been taken; true when a target took it. The input phase calls it after the
  // pointers; tests may call it directly.
  bool DeliverBackKey();
  // Open targets that take all keys (BackKeyTarget.h counts itself).
  void CountKeyTaker(int change) { keyTakers_ += change; }

  // The best control on an object with this name: a usable one if any, else the one that
  // comes closest (so its Problem() says what is wrong). Scene order breaks ties.
  ControlInfo FindControl(std::string_view objectName) const;
  // How `control` looks to the scenario runner: see ControlInfo.
  ControlInfo Inspect(UiControl& control) const;
  // Every interactable control on an active object, in scene order (appended).
  void CollectControls(std::vector<UiControl*>& out) const;
  // Every enabled control on an active object of an active canvas that takes pointers on
  // its own rect (its object has an enabled raycast target), in scene order (appended): its
  // rect, and a grid of points across it hit-tested for what covers it.
  void CollectPlacements(std::vector<ControlPlacement>& out) const;
  // Every enabled label on an active object, in scene order (appended).
  void CollectLabels(std::vector<const Label*>& out) const;
  // The active canvases in draw order (replaces `out`).
  void CollectCanvases(std::vector<const Canvas*>& out) const;
  // Everything to draw, in draw order (replaces `out`, keeping its capacity).
  void CollectDrawList(std::vector<UiDrawItem>& out) const;
  // How often the draw list's plan has been made: once, then once per change of the UI's
  // make-up (UiDrawPlan.h).
  std::size_t DrawPlans() const { return drawPlan_.Plans(); }

  // The control pointer `pointerId` is held down on, or none.
  UiControl* PressedBy(int pointerId) const;
  // Lets go of every control a pointer holds down, as a lifted finger does but without a
  // click (the screen turned away under the fingers).
  void CancelPointers();

  DebugOverlay& Overlay() { return overlay_; }
  const DebugOverlay& Overlay() const { return overlay_; }

 private:
  struct PointerState {
    bool used = false;
    int id = 0;
    Ref<UiControl> pressed;
    Ref<UiControl> hovered;
    std::uint64_t lastUse = 0;
  };
  // Plenty for fingers and a mouse; a pointer id beyond these replaces the longest unused
  // one that holds nothing down, so ever-new touch ids cannot grow the table.
  static constexpr std::size_t kMaxPointers = 16;

  void OnFrameStart();
  PointerState* Slot(int pointerId, bool create);
  void PointerDown(const PointerEvent& event);
  void PointerMove(const PointerEvent& event);
  void PointerUp(const PointerEvent& event);
  void Hover(PointerState& state, UiControl* control);
  // The active canvases sorted by sort order, in scratch_ (no allocation once grown).
  const std::vector<Canvas*>& SortedCanvases() const;

  friend class Canvas;
  std::vector<Canvas*> canvases_;  // every created canvas, in the order they came alive
  std::array<PointerState, kMaxPointers> pointers_{};
  std::uint64_t useCounter_ = 0;
  int keyTakers_ = 0;
  DebugOverlay overlay_;
  mutable std::vector<Canvas*> scratch_;
  // The draw list's plan, kept from frame to frame (UiDrawPlan.h), and its canvases.
  mutable UiDrawPlan drawPlan_;
  mutable std::vector<const Canvas*> drawnCanvases_;
};

}  // namespace eng
