#pragma once
// Small builders for the game's UI: canvases, panels, labels that fill themselves from the
// text table, buttons and switches. Each returns the object it made, named as given: controls
// are named after the operation they call.

#include <functional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "content/ui/Palette.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Switch.h"
#include "engine/ui/UiRect.h"

namespace content::ui {

// Sizes that hold on the smallest screen the game lays out on, a phone 375 CSS pixels high
// (the canvas's 720 units are then 375 pixels): a thumb's control and the smallest text.
inline constexpr float kThumb = 96.0f;      // 50 CSS pixels
inline constexpr float kSmallText = 28.0f;  // a line of 14.6 CSS pixels: 12.5 of em

// A screen-filling canvas over a 1280 x 720 reference, scaled so that all of it is on the
// screen (see Canvas::fitReference): layouts get at least 1280 x 720 units.
eng::SceneObject& MakeCanvas(eng::Engine& engine, std::string name, int sortOrder = 0);

// An empty layout object stretched over its parent (a screen or a group).
eng::SceneObject& MakeGroup(eng::SceneObject& parent, std::string name);

// Where a control, label or panel of a fixed size sits in its parent. `anchor` is a point of
// the parent as fractions, (0, 0) top left .. (1, 1) bottom right, and the same point of the
// rect itself is put there: {1, 0} puts the rect's top right corner at the parent's. `offset`
// then moves it (reference units, right and down); `size` is its width and height.
//
// Each builder below takes a definition of this kind, written with the fields it sets; a
// field left out keeps the default it shows (a rect in the middle of its parent, in the
// builder's usual colour):
//   ui::MakeButton(box, "BuyMotoCycle", {.rowId = "TXT_Yes", .anchor = {0.0f, 1.0f},
//                                        .offset = {40, -32}, .size = {260, 112}});

// A coloured panel.
struct PanelDef {
  glm::vec2 anchor{0.5f, 0.5f};
  glm::vec2 offset{0.0f, 0.0f};
  glm::vec2 size{100.0f, 100.0f};
  glm::vec4 colour = palette::kNight;
};
eng::SceneObject& MakePanel(eng::SceneObject& parent, std::string name, const PanelDef& def);

// A panel over the whole of its parent in `colour`: a backdrop, which keeps pointers from
// everything beneath it.
eng::SceneObject& MakeBackdrop(eng::SceneObject& parent, std::string name, glm::vec4 colour);

// A popup: a dimmed backdrop named `name` over its parent in `dim`, with an opaque box (name +
// "Box") placed as above.
struct DialogDef {
  glm::vec2 anchor{0.5f, 0.5f};
  glm::vec2 offset{0.0f, 0.0f};
  glm::vec2 size{600.0f, 400.0f};
  glm::vec4 dim = palette::kScrim;
};
struct Dialog {
  eng::SceneObject* root = nullptr;
  eng::SceneObject* box = nullptr;
};
Dialog MakeDialog(eng::SceneObject& parent, const std::string& name, const DialogDef& def);

// A label stretched over its parent. With a row id (TXT_...) as `rowId`, its text comes
// from the text table; otherwise it shows `text`.
eng::Label& MakeLabel(eng::SceneObject& parent, std::string name, std::string_view rowId,
                      float fontSize, glm::vec4 colour, std::string_view text = {});
// A label at a fixed place: its text from the text table's row `rowId` if one is given,
// otherwise `text`.
struct LabelDef {
  std::string_view rowId{};
  std::string_view text{};
  glm::vec2 anchor{0.5f, 0.5f};
  glm::vec2 offset{0.0f, 0.0f};
  glm::vec2 size{100.0f, 100.0f};
  float fontSize = 32.0f;
  glm::vec4 colour = palette::kInk;
  eng::TextAlign alignment = eng::TextAlign::MiddleCentre;
};
eng::Label& MakeLabelAt(eng::SceneObject& parent, std::string name, const LabelDef& def);

// A button with a caption from the text table (`rowId`), or else showing `text` (a label
// named name + "Caption"); with neither, no caption.
struct ButtonDef {
  std::string_view rowId{};
  std::string_view text{};
  glm::vec2 anchor{0.5f, 0.5f};
  glm::vec2 offset{0.0f, 0.0f};
  glm::vec2 size{kThumb, kThumb};
  glm::vec4 colour = palette::kSlate;
};
eng::Button& MakeButton(eng::SceneObject& parent, std::string name, const ButtonDef& def);

// An on/off switch that says "ON" or "OFF" (the text table's TXT_On, TXT_Off): its "on"
// graphic is a child named name + "On", its "off" one name + "Off". `rowId`, if not empty,
// adds a caption of its own over both.
struct SwitchDef {
  std::string_view rowId{};
  glm::vec2 anchor{0.5f, 0.5f};
  glm::vec2 offset{0.0f, 0.0f};
  glm::vec2 size{2.0f * kThumb, kThumb};
};
eng::Switch& MakeSwitch(eng::SceneObject& parent, std::string name, const SwitchDef& def);

// Makes `popup` (a popup, panel or page over its screen) take the back key while it is the
// topmost one open: the press does what a click on `dismiss` does (cancel, close, resume),
// and the screen beneath never sees it.
void TakeBackKey(eng::SceneObject& popup, eng::Button& dismiss);

// A popup of the game: it takes the back key as above, and plays the popup cue each time it
// opens and closes.
void AsPopup(eng::SceneObject& popup, eng::Button& dismiss);

}  // namespace content::ui
