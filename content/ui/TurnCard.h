#pragma once
// The card the game shows while the screen is taller than wide: the game is landscape, so a
// phone held upright (or a window made narrow) sees only this, full-screen and opaque, over
// a game that stands still behind it until the screen turns back (app/GameSession.cpp).

namespace eng {
class Engine;
class SceneObject;
}  // namespace eng

namespace content {

// A canvas above every other, kept across scene loads and hidden: its object is named
// "TurnPhoneCard". It asks to turn the phone, or on the desktop to widen the window.
eng::SceneObject& BuildTurnCard(eng::Engine& engine);

}  // namespace content
