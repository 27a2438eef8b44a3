#pragma once
// What the scenario runner and the dump ask of the scene's UI: controls by object name,
// and the labels on show.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

namespace eng {
class Engine;
}

namespace zx {

struct ControlLookup {
  bool usable = false;
  std::string problem;      // why not, when not usable
  glm::vec2 centre{0.0f};   // screen pixels
};

// The active, visible, interactable control on an object of that name.
ControlLookup FindControl(eng::Engine& engine, std::string_view name);
// Whether FindControl would find it usable; without saying why not, it allocates nothing.
bool ControlUsable(eng::Engine& engine, std::string_view name);
// Object name and text of every label on an active object, in scene order.
std::vector<std::pair<std::string, std::string>> VisibleLabels(eng::Engine& engine);
// Names of the objects of every control a click would reach now (active, on the screen,
// interactable, not covered at its centre), in scene order.
std::vector<std::string> ActiveControls(eng::Engine& engine);

}  // namespace zx
