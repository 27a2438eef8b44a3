/*
 * Builds full-screen layers of UI objects in whichever engine was attached last, and keeps that
 * engine, with whether the game is visible, in one shared state. A caller attaches an engine
 * first, opens a layer, fills it by passing the layer or a box inside it as the parent of boxes,
 * texts and buttons, and closes it through the object it was given. The builders reach the engine
 * through their parent, so only opening a layer depends on the attached state.
 */
#include "platform/overlay/ServiceOverlay.h"

#include "engine/core/Engine.h"
#include "engine/ui/BackKeyTarget.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UiRect.h"
#include "platform/StandInReset.h"

namespace plat {
namespace {

struct OverlayState {
  eng::Engine* engine = nullptr;
  bool onScreen = false;
};

// Made on first use, so it is ready even when called while other files' statics are still being
// set up.
OverlayState& State() {
  static OverlayState state;
  return state;
}

// Back to the start in plat::ResetStandIns().
const StandInReset kReset{[] { State() = OverlayState{}; }};

}  // namespace

void ServiceOverlay::Attach(eng::Engine* engine, bool onScreen) {
  // Both fields are replaced together, and a null engine forces onScreen to false whatever was
  // passed, so OnScreen() being true means there is an engine to build in.
  State() = OverlayState{engine, engine && onScreen};
}

eng::Engine* ServiceOverlay::AttachedEngine() { return State().engine; }
bool ServiceOverlay::OnScreen() { return State().onScreen; }

eng::SceneObject* ServiceOverlay::OpenLayer(std::string name, glm::vec4 colour,
                                            std::function<void()> onBack) {
  eng::Engine* engine = State().engine;
  if (!engine) return nullptr;
  eng::SceneObject& layer = engine->CreateObject(std::move(name));
  engine->KeepAcrossLoads(layer);
  auto& canvas = layer.AddComponent<eng::Canvas>();
  canvas.referenceResolution = {1280.0f, 720.0f};
  canvas.fitReference = true;  // the whole card on every screen, as the game's screens
  canvas.sortOrder = kSortOrder;
  layer.AddComponent<eng::Panel>().colour = colour;
  auto& keys = layer.AddComponent<eng::BackKeyTarget>();
  keys.SetTakesAllKeys(true);
  // An empty std::function throws when called, so a layer without a handler gets none added.
  if (onBack) keys.onBack.Add(std::move(onBack));
  return &layer;
}

void ServiceOverlay::CloseLayer(eng::SceneObject& layer) {
  layer.SetActive(false);  // gone from the screen and the controls at once
  layer.GetEngine().Destroy(layer);
}

eng::SceneObject& ServiceOverlay::Box(eng::SceneObject& parent, std::string name,
                                      const BoxDef& def) {
  eng::SceneObject& box = parent.GetEngine().CreateObject(std::move(name), &parent);
  box.AddComponent<eng::UiRect>().Place(
      {.anchor = def.anchor, .position = def.offset, .size = def.size});
  box.AddComponent<eng::Image>().colour = def.colour;
  return box;
}

eng::Label& ServiceOverlay::Text(eng::SceneObject& parent, std::string name, const TextDef& def) {
  eng::SceneObject& object = parent.GetEngine().CreateObject(std::move(name), &parent);
  object.AddComponent<eng::UiRect>().Place(
      {.anchor = def.anchor, .position = def.offset, .size = def.size});
  auto& label = object.AddComponent<eng::Label>();
  label.SetText(def.text);
  label.fontSize = def.fontSize;
  label.colour = def.colour;
  label.alignment = def.alignment;
  return label;
}

eng::Button& ServiceOverlay::Button(eng::SceneObject& parent, std::string name,
                                    const ButtonDef& def, std::function<void()> onClick) {
  // The name is copied, not moved, because the caption's name is made from it below.
  eng::SceneObject& box =
      Box(parent, name,
          {.anchor = def.anchor, .offset = def.offset, .size = def.size, .colour = def.colour});
  auto& button = box.AddComponent<eng::Button>();
  if (onClick) button.onClick.Add(std::move(onClick));
  if (!def.caption.empty()) {
    eng::SceneObject& text = parent.GetEngine().CreateObject(name + "Caption", &box);
    text.AddComponent<eng::UiRect>().Stretch();
    auto& label = text.AddComponent<eng::Label>();
    label.SetText(def.caption);
    // A button 100 units high gets a caption of size 45.
    label.fontSize = def.size.y * 0.45f;
    label.colour = def.captionColour;
  }
  return button;
}

}  // namespace plat
