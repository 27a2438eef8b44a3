#pragma once
// The layout part of the scenario dump: where every control and label is on the screen, so
// that a test can check that each screen fits the screen it is shown on.

#include <nlohmann/json.hpp>

namespace eng {
class Engine;
}

namespace zx {

// {"screen": [width, height], "upright" (taller than wide: the turn card is shown),
//  "controls": [{"name", "rect": [x, y, width, height], "interactable", "onScreen" (all of it),
//    "cover": "none" | "partly" | "fully" (how much of it others take the pointer at),
//    "coveredBy": [object names], "box": the rect of the nearest panel or control it sits on,
//    or null}] for every active control that takes pointers itself,
//  "labels": [{"name", "text", "rect", "fontPixels" (its line height on the screen),
//    "box": the rect of the nearest panel or control it sits on, or null, "covered": a panel
//    drawn after it takes the pointer at its middle (a popup over it)}] for every active label
//    with a text}, in scene order; rects in screen pixels from the top left.
nlohmann::ordered_json LayoutJson(eng::Engine& engine);

}  // namespace zx
