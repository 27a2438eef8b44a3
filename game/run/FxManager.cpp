#include "game/run/FxManager.h"

namespace {

void SetShown(eng::SceneObject* object, bool shown) {
  if (object && object->ActiveSelf() != shown) object->SetActive(shown);
}

}  // namespace

void FxManager::WindFX(bool _iswind) { SetShown(windfx.Get(), _iswind); }

void FxManager::BrakeFX(bool _isbrake, eng::SceneObject* _light, eng::SceneObject* _trail) {
  SetShown(_light, _isbrake);
  if (_isbrake && _trail) PlaceAt(braketrailfx, *_trail);
}

void FxManager::FireFX(bool _isfire, eng::SceneObject* _trail) {
  if (_isfire && _trail) PlaceAt(firefx, *_trail);
}

void FxManager::FinaFX(bool _isfina, eng::SceneObject* _windfina) { SetShown(_windfina, _isfina); }

void FxManager::PlaceAt(const eng::Prefab& effect, eng::SceneObject& anchor) {
  if (!effect.build) return;
  const eng::Transform& pose = anchor.GetTransform();
  GetEngine().Instantiate(effect, pose.Position(), pose.Rotation(), &anchor);
}
