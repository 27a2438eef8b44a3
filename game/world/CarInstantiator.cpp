#include "game/world/CarInstantiator.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/world/ObjectPoolManager.h"

bool TrafficKindsOf(std::int32_t idbloco, TrafficKinds& kinds) {
  switch (idbloco) {
    case 0: kinds = {PoolKind::CidadeT2frente, PoolKind::CidadeT2back}; return true;
    case 1: kinds = {PoolKind::CidadeT3frente, PoolKind::CidadeT3back}; return true;
    case 2: kinds = {PoolKind::Desertofrente, PoolKind::Desertoback}; return true;
    case 3: kinds = {PoolKind::PonteT1frente, PoolKind::PonteT1back}; return true;
    case 4: kinds = {PoolKind::PonteT2frente, PoolKind::Pontet2back}; return true;
    default: return false;
  }
}

void CarInstantiator::OnFirstFrame() {
  poolManager = GetEngine().FindComponent<ObjectPoolManager>();
}

ObjectPoolManager* CarInstantiator::Pool() {
  // A segment placed for the first time is switched on and filled in the same frame,
  // before its first frame has come.
  if (!poolManager) poolManager = GetEngine().FindComponent<ObjectPoolManager>();
  return poolManager.Get();
}

void CarInstantiator::SetCars() {
  TrafficKinds kinds{};
  if (!TrafficKindsOf(idbloco, kinds)) return;
  // Placed again while its earlier traffic is still out (a cycle shorter than the list of
  // placed segments): that traffic stands where the segment no longer is, so it goes back.
  if (holding_) Recyclecars();
  ObjectPoolManager* pool = Pool();
  if (!pool) return;
  _objf = TakeGroup(*pool, kinds.front, fwdCarsArray);
  _objb = TakeGroup(*pool, kinds.back, backCarsArray);
  holding_ = _objf || _objb;
}

eng::Ref<eng::SceneObject> CarInstantiator::TakeGroup(
    ObjectPoolManager& pool, PoolKind kind,
    const std::vector<eng::Ref<eng::SceneObject>>& markers) {
  const eng::SceneObject* marker = markers.empty() ? nullptr : markers.front().Get();
  if (!marker) return {};
  const glm::vec3 position = marker->GetTransform().Position();
  eng::SceneObject* group = pool.Instantiate(kind, position, marker->GetTransform().Rotation());
  if (!group) return {};
  group->GetTransform().SetPosition(position);
  return eng::Ref(*group);
}

void CarInstantiator::Recyclecars() {
  if (!holding_) return;
  holding_ = false;
  eng::SceneObject* front = _objf.Get();
  eng::SceneObject* back = _objb.Get();
  if (front) front->GetTransform().SetPosition(glm::vec3(0.0f));
  if (back) back->GetTransform().SetPosition(glm::vec3(0.0f));
  TrafficKinds kinds{};
  if (!TrafficKindsOf(idbloco, kinds)) return;
  ObjectPoolManager* pool = Pool();
  if (!pool) return;
  if (front) pool->RecicleObject(kinds.front, front);
  if (back) pool->RecicleObject(kinds.back, back);
}
