/*
 * Answers questions about the scene's UI by asking the engine's UiSystem afresh on each call,
 * keeping no state here. Names and texts are copied into the results, so these stay valid when the
 * scene changes, though they describe only the moment of the call.
 */
#include "app/Controls.h"

#include "app/Quoted.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiControl.h"
#include "engine/ui/UiSystem.h"

namespace zx {

ControlLookup FindControl(eng::Engine& engine, std::string_view name) {
  const eng::ControlInfo info = eng::UiSystem::Of(engine).FindControl(name);
  ControlLookup lookup;
  lookup.usable = info.Usable();
  lookup.centre = info.centre;
  // The text is built only for an unusable control, so a usable one leaves problem empty.
  if (!lookup.usable) lookup.problem = "control " + Quoted(name) + " is " + info.Problem();
  return lookup;
}

bool ControlUsable(eng::Engine& engine, std::string_view name) {
  // Suits checks repeated every frame, since no message is put together.
  return eng::UiSystem::Of(engine).FindControl(name).Usable();
}

std::vector<std::pair<std::string, std::string>> VisibleLabels(eng::Engine& engine) {
  std::vector<const eng::Label*> labels;
  eng::UiSystem::Of(engine).CollectLabels(labels);
  std::vector<std::pair<std::string, std::string>> out;
  out.reserve(labels.size());
  for (const eng::Label* label : labels) out.emplace_back(label->Owner().Name(), label->Text());
  return out;
}

std::vector<std::string> ActiveControls(eng::Engine& engine) {
  const eng::UiSystem& ui = eng::UiSystem::Of(engine);
  std::vector<eng::UiControl*> controls;
  ui.CollectControls(controls);
  std::vector<std::string> out;
  // An upper bound, as controls that fail the check below are left out.
  out.reserve(controls.size());
  for (eng::UiControl* control : controls) {
    // Only what a click would reach: not what a popup covers, nor what is off the screen.
    if (ui.Inspect(*control).Usable()) out.push_back(control->Owner().Name());
  }
  return out;
}

}  // namespace zx
