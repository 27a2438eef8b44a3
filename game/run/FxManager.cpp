/*
 * Flips the active flag of streaks and lights that already exist, and places trails as copies
 * under an anchor. A trail request first searches the anchor's children for a spent copy and
 * builds a new one only when there is none. PrepareTrails uses the same search, so calling it
 * again adds nothing while spent copies remain.
 */
#include "game/run/FxManager.h"

#include "engine/core/SceneObject.h"
#include "game/run/RideEffects.h"

namespace {

// Accepts null, so callers hand on unset references unchecked.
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
  if (eng::SceneObject* spent = SpentCopy(effect, anchor)) {
    // Shown again as a new copy would be: the anchor's last child, at the anchor's pose.
    spent->SetAsLastSibling();
    // The pose is set while the copy is still hidden, so it never shows where it was last used.
    spent->GetTransform().SetPositionAndRotation(pose.Position(), pose.Rotation());
    spent->SetActive(true);
    return;
  }
  GetEngine().Instantiate(effect, pose.Position(), pose.Rotation(), &anchor);
}

void FxManager::PrepareTrails(eng::SceneObject& anchor) {
  for (const eng::Prefab* effect : {&braketrailfx, &firefx}) {
    if (!effect->build || SpentCopy(*effect, anchor)) continue;
    GetEngine().Instantiate(*effect, &anchor).SetActive(false);
  }
}

eng::SceneObject* FxManager::SpentCopy(const eng::Prefab& effect, const eng::SceneObject& anchor) {
  for (const auto& child : anchor.Children()) {
    if (!child->ActiveSelf() && !child->IsDestroyPending() && child->Name() == effect.name &&
        child->GetComponent<SpentWhenHidden>()) {
      return child.get();
    }
  }
  return nullptr;
}
