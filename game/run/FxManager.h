#pragma once
// The ride's effects, switched on and off for the rider and the HUD: wind streaks at speed,
// the brake light and brake trail, the fire trail of the top-speed bonus, and the near-miss
// streak on the passing side. One in the game scene.

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"

class FxManager : public eng::Component {
 public:
  // Scene data.
  eng::Ref<eng::SceneObject> windfx;  // wind streaks, shown while fast
  // Copied under the rider's trail anchor at each brake press; a copy spent earlier (hidden
  // with the anchor, SpentWhenHidden) is shown again instead of building one.
  eng::Prefab braketrailfx;
  eng::Prefab firefx;  // the same at the top-speed bonus

  // Shows or hides the wind streaks (nothing happens when they already are so).
  void WindFX(bool _iswind);
  // Brake light on or off; on a press, also a new brake trail under `_trail`.
  void BrakeFX(bool _isbrake, eng::SceneObject* _light, eng::SceneObject* _trail);
  // With true, a new fire trail under `_trail`; with false nothing happens.
  void FireFX(bool _isfire, eng::SceneObject* _trail);
  // Shows or hides a near-miss streak.
  void FinaFX(bool _isfina, eng::SceneObject* _windfina);
  // Builds a spent copy of each trail under `anchor` where there is none yet: made at the
  // start of a run, so that no frame of the ride builds one (the first brake may come late).
  void PrepareTrails(eng::SceneObject& anchor);

 private:
  // A copy of `effect` at the anchor's world pose, as the anchor's last child.
  void PlaceAt(const eng::Prefab& effect, eng::SceneObject& anchor);
  // A spent copy of `effect` under the anchor, or none.
  static eng::SceneObject* SpentCopy(const eng::Prefab& effect, const eng::SceneObject& anchor);
};
