#pragma once
// Small builders for the game's UI: canvases, panels, labels that fill themselves from the
// text table, buttons and switches. Each returns the object it made, named as given: controls
// are named after the operation they call.

#include <functional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Switch.h"
#include "engine/ui/UiRect.h"

namespace content::ui {

// A screen-filling canvas over a 1280 x 720 reference, scaled by the shorter side.
eng::SceneObject& MakeCanvas(eng::Engine& engine, std::string name, int sortOrder = 0);

// An empty layout object stretched over its parent (a screen or a group).
eng::SceneObject& MakeGroup(eng::SceneObject& parent, std::string name);

// A coloured panel placed at `anchor` (pivot the same) with `size`, moved by `offset`.
eng::SceneObject& MakePanel(eng::SceneObject& parent, std::string name, glm::vec2 anchor,
                            glm::vec2 offset, glm::vec2 size, glm::vec4 colour);

// A label stretched over its parent. With a row id (TXT_...) as `rowId`, its text comes
// from the text table; otherwise it shows `text`.
eng::Label& MakeLabel(eng::SceneObject& parent, std::string name, std::string_view rowId,
                      float fontSize, glm::vec4 colour, std::string_view text = {});
// A label at a fixed place.
eng::Label& MakeLabelAt(eng::SceneObject& parent, std::string name, std::string_view rowId,
                        glm::vec2 anchor, glm::vec2 offset, glm::vec2 size, float fontSize,
                        glm::vec4 colour, std::string_view text = {});

// A button with a caption from the text table (`rowId`, may be empty).
eng::Button& MakeButton(eng::SceneObject& parent, std::string name, std::string_view rowId,
                        glm::vec2 anchor, glm::vec2 offset, glm::vec2 size, glm::vec4 colour);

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
