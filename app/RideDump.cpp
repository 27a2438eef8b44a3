/*
 * Takes a snapshot of the run for a dump, copying values out of live components into JSON objects
 * whose keys keep the order they are set in. Both functions look their components up afresh in the
 * engine on each call, hold nothing between calls and change no game state. Where the component is
 * absent they return nullptr, which becomes a JSON null.
 */
#include "app/RideDump.h"

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "game/run/CrabMovement.h"
#include "game/run/FxManager.h"
#include "game/run/GameManager.h"
#include "game/run/RideEffects.h"
#include "game/run/UI_Manager.h"

namespace zx {

using Json = nlohmann::ordered_json;

Json RiderJson(eng::Engine& engine) {
  const GameManager* flow = engine.FindComponent<GameManager>();
  const CrabMovement* rider = flow ? flow->GetPlayer() : nullptr;
  if (!rider) return nullptr;
  const glm::vec3 at = rider->GetTransform().LocalPosition();
  Json out;
  // The enum goes out as its number, so reordering its values changes what dumps say.
  out["bike"] = static_cast<int>(rider->mototype);
  out["speed"] = rider->speed;
  out["speedmax"] = rider->speedmax;
  out["acelleration"] = rider->acelleration;
  out["brakepower"] = rider->brakepower;
  out["breaklimit"] = rider->breaklimit;
  out["distance"] = rider->distance;
  out["x"] = at.x;
  out["z"] = at.z;
  out["controlmode"] = rider->controlmode == ControlMode::touch ? "touch" : "acell";
  out["pitch"] = rider->PitchDegrees();
  out["lean"] = rider->LeanDegrees();
  out["brake"] = rider->brake;
  out["shift"] = rider->shift;
  out["cooldownshift"] = rider->cooldownshift;
  out["crashed"] = rider->Crashed();
  // An empty reference reads as false, and so does an object that is on itself but sits under a
  // parent that is off.
  auto shown = [](const eng::Ref<eng::SceneObject>& object) {
    return object && object->ActiveInHierarchy();
  };
  const FxManager* fx = engine.FindComponent<FxManager>();
  // The trails under the anchor, spent ones left out (kept to be shown again, not shown).
  std::vector<TrailMark*> trails;
  if (eng::SceneObject* anchor = rider->braketrailfx.Get()) {
    anchor->GetComponentsInChildren(trails, true);
  }
  // This reads each trail's own flag, not its parents', so trails can be above 0 while trailAnchor
  // is false.
  std::erase_if(trails, [](const TrailMark* trail) { return !trail->Owner().ActiveSelf(); });
  out["effects"] = {
      {"wind", fx && shown(fx->windfx)},           {"brakeLight", shown(rider->brakelightsfx)},
      {"trailAnchor", shown(rider->braketrailfx)}, {"trails", trails.size()},
      {"finaLeft", shown(rider->finafxleft)},      {"finaRight", shown(rider->finafxright)},
      {"projector", shown(rider->projector)}};
  return out;
}

Json HudJson(eng::Engine& engine) {
  const UI_Manager* hud = engine.FindComponent<UI_Manager>();
  if (!hud) return nullptr;
  Json out;
  out["scoretotal"] = hud->scoretotal;
  out["scorebonus"] = hud->scorebonus;
  out["acumulatebonus"] = hud->acumulatebonus;
  out["auxbonus"] = hud->auxbonus;
  // A static of the class, so its value belongs to no particular HUD.
  out["once"] = UI_Manager::once;
  out["bonuses"] = {{"nearMisses", hud->tally.nearMisses},
                    {"wheelies", hud->tally.wheelies},
                    {"topSpeeds", hud->tally.topSpeeds}};
  return out;
}

}  // namespace zx
