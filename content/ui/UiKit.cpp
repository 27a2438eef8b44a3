/*
 * Builds the UI's objects in one pattern: create an object through the engine, give it a UiRect,
 * then add the graphic or control; canvases alone have no parent and no rect here. The larger
 * builders are composed from the smaller ones: a dialog is a backdrop with a panel in it, and
 * buttons and switches get their words from MakeLabel. Both label builders end in AddText, where a
 * label is tied to its text table row. TakeBackKey and AsPopup add behaviour to a popup whose
 * dismiss button already exists.
 */
#include "content/ui/UiKit.h"

#include <algorithm>

#include "content/ui/Palette.h"
#include "content/ui/UiSounds.h"
#include "engine/ui/BackKeyTarget.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Panel.h"
#include "game/data/ChangeLabelLanguage.h"

namespace content::ui {

eng::SceneObject& MakeCanvas(eng::Engine& engine, std::string name, int sortOrder) {
  eng::SceneObject& object = engine.CreateObject(std::move(name));
  auto& canvas = object.AddComponent<eng::Canvas>();
  canvas.referenceResolution = {1280.0f, 720.0f};
  // The whole reference on every screen: extra width on wide phones and monitors, extra
  // height on tablets.
  canvas.fitReference = true;
  // Keep this below 1000, the order BuildTurnCard gives its own canvas so that it covers every
  // screen.
  canvas.sortOrder = sortOrder;
  return object;
}

eng::SceneObject& MakeGroup(eng::SceneObject& parent, std::string name) {
  eng::SceneObject& object = parent.GetEngine().CreateObject(std::move(name), &parent);
  object.AddComponent<eng::UiRect>().Stretch();
  return object;
}

eng::SceneObject& MakePanel(eng::SceneObject& parent, std::string name, const PanelDef& def) {
  eng::SceneObject& object = parent.GetEngine().CreateObject(std::move(name), &parent);
  object.AddComponent<eng::UiRect>().Place(
      {.anchor = def.anchor, .position = def.offset, .size = def.size});
  object.AddComponent<eng::Panel>().colour = def.colour;
  return object;
}

eng::SceneObject& MakeBackdrop(eng::SceneObject& parent, std::string name, glm::vec4 colour) {
  eng::SceneObject& object = MakeGroup(parent, std::move(name));
  object.AddComponent<eng::Panel>().colour = colour;
  return object;
}

// The box is a child of the backdrop, which fills `parent`, so the definition's anchor and offset
// are measured against the whole dimmed area.
Dialog MakeDialog(eng::SceneObject& parent, const std::string& name, const DialogDef& def) {
  Dialog dialog;
  dialog.root = &MakeBackdrop(parent, name, def.dim);
  dialog.box = &MakePanel(
      *dialog.root, name + "Box",
      {.anchor = def.anchor, .offset = def.offset, .size = def.size, .colour = palette::kBox});
  return dialog;
}

namespace {

eng::Label& AddText(eng::SceneObject& object, std::string_view rowId, float fontSize,
                    glm::vec4 colour, std::string_view text) {
  auto& label = object.AddComponent<eng::Label>();
  label.fontSize = fontSize;
  label.colour = colour;
  label.SetText(text);
  if (!rowId.empty()) {
    auto& language = object.AddComponent<ChangeLabelLanguage>();
    // A label named after its row leaves SheetID at its default, as "TXT_On" does in MakeSwitch;
    // one with another name has to carry the row id itself.
    if (object.Name() != rowId) language.SheetID = std::string(rowId);
  }
  return label;
}

}  // namespace

eng::Label& MakeLabel(eng::SceneObject& parent, std::string name, std::string_view rowId,
                      float fontSize, glm::vec4 colour, std::string_view text) {
  eng::SceneObject& object = parent.GetEngine().CreateObject(std::move(name), &parent);
  object.AddComponent<eng::UiRect>().Stretch();
  return AddText(object, rowId, fontSize, colour, text);
}

eng::Label& MakeLabelAt(eng::SceneObject& parent, std::string name, const LabelDef& def) {
  eng::SceneObject& object = parent.GetEngine().CreateObject(std::move(name), &parent);
  object.AddComponent<eng::UiRect>().Place(
      {.anchor = def.anchor, .position = def.offset, .size = def.size});
  eng::Label& label = AddText(object, def.rowId, def.fontSize, def.colour, def.text);
  label.alignment = def.alignment;
  return label;
}

eng::Button& MakeButton(eng::SceneObject& parent, std::string name, const ButtonDef& def) {
  const std::string_view rowId = def.rowId;
  const glm::vec2 size = def.size;
  const glm::vec4 colour = def.colour;
  // `name` is copied, not moved, because the caption's name may be built from it below.
  eng::SceneObject& object = parent.GetEngine().CreateObject(name, &parent);
  object.AddComponent<eng::UiRect>().Place(
      {.anchor = def.anchor, .position = def.offset, .size = size});
  object.AddComponent<eng::Image>().colour = colour;
  auto& button = object.AddComponent<eng::Button>();
  // The caption is 45% of the button's height, at most 52: a height of 96 gives 43.2, while 120
  // would give 54 and is held to 52. Its ink follows the sum of red, green and blue: kAmber's 1.72
  // is under 1.8 and takes the light ink, kSky's 1.92 takes the dark one.
  if (!rowId.empty() || !def.text.empty()) {
    eng::Label& caption = MakeLabel(
        object, rowId.empty() ? name + "Caption" : std::string(rowId), rowId,
        std::min(size.y * 0.45f, 52.0f),
        colour.r + colour.g + colour.b > 1.8f ? palette::kInkDark : palette::kInk, def.text);
    // Clear of the rounded corners.
    caption.Owner().GetComponent<eng::UiRect>()->Stretch(
        {.offsetMin = {12, 0}, .offsetMax = {-12, 0}});
  }
  return button;
}

eng::Switch& MakeSwitch(eng::SceneObject& parent, std::string name, const SwitchDef& def) {
  const std::string_view rowId = def.rowId;
  const glm::vec2 size = def.size;
  eng::SceneObject& object = parent.GetEngine().CreateObject(name, &parent);
  object.AddComponent<eng::UiRect>().Place(
      {.anchor = def.anchor, .position = def.offset, .size = size});
  object.AddComponent<eng::Image>().colour = palette::kOff;
  auto& toggle = object.AddComponent<eng::Switch>();
  // Stretched over the switch with its own kOn image, this child hides the kOff colour beneath it
  // while it is shown.
  eng::SceneObject& on = parent.GetEngine().CreateObject(name + "On", &object);
  on.AddComponent<eng::UiRect>().Stretch();
  on.AddComponent<eng::Image>().colour = palette::kOn;
  MakeLabel(on, "TXT_On", "TXT_On", size.y * 0.45f, palette::kInkDark);
  toggle.onGraphic = &on;
  // Off, the switch's own colour shows through, with its word.
  eng::SceneObject& off = MakeGroup(object, name + "Off");
  MakeLabel(off, "TXT_Off", "TXT_Off", size.y * 0.45f, palette::kInk);
  toggle.offGraphic = &off;
  // A child of the switch itself, not of either graphic, so the caption doesn't come and go with
  // the state.
  if (!rowId.empty()) MakeLabel(object, std::string(rowId), rowId, size.y * 0.45f, palette::kInk);
  return toggle;
}

void TakeBackKey(eng::SceneObject& popup, eng::Button& dismiss) {
  // The handler holds a Ref and looks the button up at each press, so it does nothing when there
  // is no button or it isn't interactable. Firing onClick runs the button's own handlers, which
  // keeps one path for closing.
  eng::Ref<eng::Button> control = &dismiss;
  popup.AddComponent<eng::BackKeyTarget>().onBack.Add([control] {
    if (eng::Button* button = control.Get(); button && button->IsInteractable()) {
      button->onClick.Fire();
    }
  });
}

// Code that shows or hides the popup needs no sound call: PopupSound plays from its own enable and
// disable callbacks.
void AsPopup(eng::SceneObject& popup, eng::Button& dismiss) {
  TakeBackKey(popup, dismiss);
  popup.AddComponent<sound::PopupSound>();
}

}  // namespace content::ui
