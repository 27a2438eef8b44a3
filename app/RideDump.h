#pragma once
// The ride's part of the scenario dump: the rider of the run and the HUD's score keeping.

#include <nlohmann/json.hpp>

namespace eng {
class Engine;
}

namespace zx {

// {"bike", "speed", "speedmax", "acelleration", "brakepower", "breaklimit", "distance", "x",
//  "z", "controlmode", "pitch", "lean", "brake", "shift", "cooldownshift", "crashed",
//  "effects": {"wind", "brakeLight", "trailAnchor", "trails", "finaLeft", "finaRight",
//  "projector"}}, or null while the game flow has no rider.
nlohmann::ordered_json RiderJson(eng::Engine& engine);
// {"scoretotal", "scorebonus", "acumulatebonus", "auxbonus", "once", "bonuses"}, or null
// without a HUD.
nlohmann::ordered_json HudJson(eng::Engine& engine);

}  // namespace zx
