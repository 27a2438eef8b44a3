#pragma once
// The garage's part of the scenario dump.

#include <nlohmann/json.hpp>

namespace eng {
class Engine;
}

namespace zx {

// Adds "garage" and "attributes" to the dump (each null until the garage has first opened).
//
// garage: {"index", "mymotos", "labels": {"money", "money2", "motoPrice", "motoPricePOPUP",
//   "motoPriceColorPOPUP", "textNoFounds"}, "popups": {"buyMoto", "buyColor", "noFunds"}
//   (open or not), "buttons": {"left", "right", "equip", "buy", "play", "playBuy"} (each
//   {"shown", "interactable"}), "equippedMark", "lock", "lastAttempt" ("bike" / "colour"),
//   "offeredColor", "colors": [{"unlocked", "choose", "buy"}] by colour index, "paints":
//   [{"colour": [r, g, b, a], "rideParts"}] by bike: the shared material's colour and how many
//   parts of the ride-ready bike are drawn with it}
// attributes: {"bike", "picked", "limited", "price" (the popup's price label), "shortfall",
//   "popups": {"buy", "noFunds"}, "bars": [{"limit" (empty segments shown), "filled": ["base" |
//   "extra" | "other" per filled segment shown], "buy" (the buy control's interactable)}] in
//   the order max speed, acceleration, handling, braking}
void AddGarageDump(nlohmann::ordered_json& dump, eng::Engine& engine);

}  // namespace zx
