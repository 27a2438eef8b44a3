#include "content/ui/TurnCard.h"

#include "content/ui/Palette.h"
#include "content/ui/UiKit.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace content {
namespace {

using namespace content::palette;
using glm::vec2;

// The scene's own words that the text table has no row for.
constexpr const char* kTurnPhone = "TURN YOUR PHONE";
constexpr const char* kWidenWindow = "WIDEN THE WINDOW";
constexpr const char* kWhy = "Zephyrax rides sideways. The game waits here until you turn back.";
constexpr const char* kWhyWindow =
    "Zephyrax rides in landscape. The game waits here until the window is wider than tall.";
constexpr const char* kArrow = "\u2192";  // from the phone upright to the phone sideways

// A phone drawn as a frame with a screen inside, `size` its outline.
void Phone(eng::SceneObject& parent, const char* name, vec2 centre, vec2 size) {
  eng::SceneObject& body = ui::MakePanel(
      parent, name, {.anchor = {0.5f, 0.0f}, .offset = centre, .size = size, .colour = kInk});
  body.GetComponent<eng::UiRect>()->pivot = {0.5f, 0.5f};
  ui::MakePanel(body, std::string(name) + "Screen", {.size = size - vec2(24.0f), .colour = kDusk});
}

}  // namespace

eng::SceneObject& BuildTurnCard(eng::Engine& engine) {
  eng::SceneObject& card = engine.CreateObject("TurnPhoneCard");
  engine.KeepAcrossLoads(card);
  auto& canvas = card.AddComponent<eng::Canvas>();
  // Laid out upright: the card only ever shows on a screen taller than wide.
  canvas.referenceResolution = {720.0f, 1280.0f};
  canvas.fitReference = true;
  canvas.sortOrder = 1000;  // over every screen and popup of the game
  eng::SceneObject& page = ui::MakeBackdrop(card, "TurnPhoneBackdrop", kBox);
  page.GetComponent<eng::Image>()->colour = kBox;

  // The icon: the phone upright, an arrow, the phone sideways.
  eng::SceneObject& icon = ui::MakeGroup(page, "TurnPhoneIcon");
  icon.GetComponent<eng::UiRect>()->Place({.position = {0, -200}, .size = {640, 300}});
  Phone(icon, "PhoneUpright", {-200, 150}, {140, 240});
  ui::MakeLabelAt(icon, "TurnPhoneArrow",
                  {.text = kArrow, .size = {140, 140}, .fontSize = 120, .colour = kAmber});
  Phone(icon, "PhoneSideways", {200, 150}, {240, 140});

  const bool desktop = eng::Application::CurrentPlatform() == eng::Platform::Desktop;
  ui::MakeLabelAt(page, "TurnPhoneTitle",
                  {.text = desktop ? kWidenWindow : kTurnPhone,
                   .offset = {0, 60},
                   .size = {660, 90},
                   .fontSize = 64,
                   .colour = kAmber});
  ui::MakeLabelAt(page, "TurnPhoneText",
                  {.text = desktop ? kWhyWindow : kWhy,
                   .offset = {0, 220},
                   .size = {600, 200},
                   .fontSize = 40});
  card.SetActive(false);
  return card;
}

}  // namespace content
