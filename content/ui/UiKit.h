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

// A coloured panel placed at `anchor` (pivot the same) with `size`, moved by `offset`.
eng::SceneObject& MakePanel(eng::SceneObject& parent, std::string name, glm::vec2 anchor,
                            glm::vec2 offset, glm::vec2 size, glm::vec4 colour);

// A panel over the whole of its parent in `colour`: a backdrop, which keeps pointers from
// everything beneath it.
eng::SceneObject& MakeBackdrop(eng::SceneObject& parent, std::string name, glm::vec4 colour);

// A popup: a dimmed backdrop named `name` over its parent with an opaque box (name + "Box")
// of `size` at `anchor` (pivot the same), moved by `offset`.
struct Dialog {
  eng::SceneObject* root = nullptr;
  eng::SceneObject* box = nullptr;
};
Dialog MakeDialog(eng::SceneObject& parent, const std::string& name, glm::vec2 size,
                  glm::vec2 anchor = {0.5f, 0.5f}, glm::vec2 offset = {0.0f, 0.0f},
                  glm::vec4 dim = palette::kScrim);

// A label stretched over its parent. With a row id (TXT_...) as `rowId`, its text comes
// from the text table; otherwise it shows `text`.
eng::Label& MakeLabel(eng::SceneObject& parent, std::string name, std::string_view rowId,
                      float fontSize, glm::vec4 colour, std::string_view text = {});
// A label at a fixed place.
eng::Label& MakeLabelAt(eng::SceneObject& parent, std::string name, std::string_view rowId,
                        glm::vec2 anchor, glm::vec2 offset, glm::vec2 size, float fontSize,
                        glm::vec4 colour, std::string_view text = {});

// A button with a caption from the text table (`rowId`), or else showing `text` (a label
// named name + "Caption"); with neither, no caption.
eng::Button& MakeButton(eng::SceneObject& parent, std::string name, std::string_view rowId,
                        glm::vec2 anchor, glm::vec2 offset, glm::vec2 size, glm::vec4 colour,
                        std::string_view text = {});

// An on/off switch that says "ON" or "OFF" (the text table's TXT_On, TXT_Off): its "on"
// graphic is a child named name + "On", its "off" one name + "Off". `rowId`, if not empty,
// adds a caption of its own over both.
eng::Switch& MakeSwitch(eng::SceneObject& parent, std::string name, std::string_view rowId,
                        glm::vec2 anchor, glm::vec2 offset, glm::vec2 size);

// Makes `popup` (a popup, panel or page over its screen) take the back key while it is the
// topmost one open: the press does what a click on `dismiss` does (cancel, close, resume),
// and the screen beneath never sees it.
void TakeBackKey(eng::SceneObject& popup, eng::Button& dismiss);

// A popup of the game: it takes the back key as above, and plays the popup cue each time it
// opens and closes.
void AsPopup(eng::SceneObject& popup, eng::Button& dismiss);

}  // namespace content::ui
