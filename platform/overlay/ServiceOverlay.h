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

namespace eng {
class Button;
class Engine;
class Label;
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
  // on every screen, as the game's screens): a rect at `anchor` (its pivot the same) moved
  // by `offset`.
  static eng::SceneObject& Box(eng::SceneObject& parent, std::string name, glm::vec2 anchor,
                               glm::vec2 offset, glm::vec2 size, glm::vec4 colour);
  static eng::Label& Text(eng::SceneObject& parent, std::string name, std::string_view text,
                          glm::vec2 anchor, glm::vec2 offset, glm::vec2 size, float fontSize,
                          glm::vec4 colour);
  // A button with a centred caption.
  static eng::Button& Button(eng::SceneObject& parent, std::string name, std::string_view caption,
                             glm::vec2 anchor, glm::vec2 offset, glm::vec2 size, glm::vec4 colour,
                             glm::vec4 captionColour, std::function<void()> onClick);
};

}  // namespace plat
