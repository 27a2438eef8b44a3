#pragma once
// The traffic spawner of a road segment. When the segment is placed it takes two traffic
// groups from the pool, one for the front lanes and one for the back lanes, and sets them
// at the segment's markers; when the segment is dropped it gives them back. The kinds
// depend on the segment type `idbloco`:
//
//   idbloco  segment         front group      back group
//   0        city, type 2    CidadeT2frente   CidadeT2back
//   1        city, type 3    CidadeT3frente   CidadeT3back
//   2        desert          Desertofrente    Desertoback
//   3        bridge, type 1  PonteT1frente    PonteT1back
//   4        bridge, type 2  PonteT2frente    Pontet2back
//
// Any other idbloco takes and gives back nothing.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/world/PoolKind.h"

namespace eng {
class SceneObject;
}
class ObjectPoolManager;

struct TrafficKinds {
  PoolKind front;
  PoolKind back;
};

// The two group kinds of a segment type; false for a type that has none.
bool TrafficKindsOf(std::int32_t idbloco, TrafficKinds& kinds);

class CarInstantiator : public eng::Component {
 public:
  // Scene data.
  std::vector<eng::Ref<eng::SceneObject>> fwdCarsArray;   // front group markers; the first counts
  std::vector<eng::Ref<eng::SceneObject>> backCarsArray;  // back group markers; the first counts
  std::int32_t idbloco = 0;

  // Found on the first frame (or at the first placement, if that comes sooner).
  eng::Ref<ObjectPoolManager> poolManager;

  void OnFirstFrame() override;

  // Takes the segment's two groups from the pool and sets them at the markers. Groups it
  // still holds from an earlier placement go back to the pool first.
  void SetCars();
  // Gives the groups it holds back to the pool (each side on its own: a side the pool could
  // not fill does not keep the other from going back).
  void Recyclecars();

  // The groups of the current (or last) placement.
  eng::SceneObject* GetObjf() const { return _objf.Get(); }
  eng::SceneObject* GetObjb() const { return _objb.Get(); }
  // Whether it holds groups that have not been given back.
  bool HoldsGroups() const { return holding_; }

 private:
  ObjectPoolManager* Pool();
  eng::Ref<eng::SceneObject> TakeGroup(ObjectPoolManager& pool, PoolKind kind,
                                       const std::vector<eng::Ref<eng::SceneObject>>& markers);

  eng::Ref<eng::SceneObject> _objf;
  eng::Ref<eng::SceneObject> _objb;
  bool holding_ = false;
};
