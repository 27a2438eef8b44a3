#pragma once
// What the phone's own services put over the game, locally: a test ad, the store's review
// card. Each is a full-screen layer on a canvas above every canvas of the game, kept across
// scene loads, that takes all input while it is open: its opaque backdrop catches every
// pointer that misses its controls, and the game hears no key (the back key goes to the
// layer). Its controls are scene objects like the game's, so scripts and the autopilot
// press them by name.
//
// The program attaches the engine the layers are built in. Unit tests of the stand-ins
// attach none: then nothing is built, and the stand-ins work through their own calls.

#include <functional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/ui/Label.h"

namespace eng {
class Button;
class Engine;
class SceneObject;
}  // namespace eng

namespace plat {

class ServiceOverlay {
 public:
  // Above every canvas the game makes.
  static constexpr int kSortOrder = 30000;

  // `engine`: where layers are built (none: no layers). `onScreen`: a window or a browser
  // page shows the game (false headless, where a layer still has its controls).
  static void Attach(eng::Engine* engine, bool onScreen);
  static eng::Engine* AttachedEngine();
  static bool OnScreen();

  // A new layer with a backdrop of `colour` over the whole screen; `onBack` hears the
  // back key while the layer is the topmost. None when no engine is attached.
  static eng::SceneObject* OpenLayer(std::string name, glm::vec4 colour,
                                     std::function<void()> onBack);
  // Closes the layer at the end of the frame.
  static void CloseLayer(eng::SceneObject& layer);

  // Builders for a layer's contents, in reference units of a 1280 x 720 screen (all of it
  // on every screen, as the game's screens). Each takes a definition written with the fields
  // it sets; a field left out keeps the default it shows:
  //   O::Button(card, "CloseStoreReview", {.caption = "Not now", .anchor = {0.5f, 1.0f},
  //                                        .offset = {-175, -60}, .size = {310, 100}}, close);
  // `anchor` is a point of the parent as fractions, (0, 0) top left .. (1, 1) bottom right, and
  // the same point of the rect itself is put there; `offset` then moves it (right and down).
  // Colours, font size and alignment left out are the engine's own: white, 32, centred.

  // A plain coloured rect.
  struct BoxDef {
    glm::vec2 anchor{0.5f, 0.5f};
    glm::vec2 offset{0.0f, 0.0f};
    glm::vec2 size{100.0f, 100.0f};
    glm::vec4 colour{1.0f};
  };
  static eng::SceneObject& Box(eng::SceneObject& parent, std::string name, const BoxDef& def);

  // A label showing `text`.
  struct TextDef {
    std::string_view text{};
    glm::vec2 anchor{0.5f, 0.5f};
    glm::vec2 offset{0.0f, 0.0f};
    glm::vec2 size{100.0f, 100.0f};
    float fontSize = 32.0f;
    glm::vec4 colour{1.0f};
    eng::TextAlign alignment = eng::TextAlign::MiddleCentre;
  };
  static eng::Label& Text(eng::SceneObject& parent, std::string name, const TextDef& def);

  // A button in `colour`, with `caption` centred on it (a label named name + "Caption", its
  // font 0.45 of the button's height) unless the caption is empty.
  struct ButtonDef {
    std::string_view caption{};
    glm::vec2 anchor{0.5f, 0.5f};
    glm::vec2 offset{0.0f, 0.0f};
    glm::vec2 size{100.0f, 100.0f};
    glm::vec4 colour{1.0f};
    glm::vec4 captionColour{1.0f};
  };
  static eng::Button& Button(eng::SceneObject& parent, std::string name, const ButtonDef& def,
                             std::function<void()> onClick);
};

}  // namespace plat
