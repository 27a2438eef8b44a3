#pragma once
// The object pool: ready-made copies of the traffic groups, so that a ride never creates or
// destroys traffic while it runs. Each kind has its own stock of spare copies, made when
// the pool is built and refilled by a fixed step when the kind runs dry. Spares are
// deactivated and kept under the pool's object, which survives scene loads.
//
// Copies that are handed out stand at the scene's root and go with the scene when it is
// reloaded. The pool notices the next load: it forgets those copies (it never keeps a
// reference to a destroyed one) and makes as many fresh spares, so the next run finds the
// stock it had.

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "game/world/PoolKind.h"

// One entry of the pool's list, all of it scene data.
struct PoolObject {
  eng::Prefab prefab;              // the template; its name must be a PoolKind name
  std::int32_t poolStep = 1;       // copies added when the kind has no spare (at least 1)
  std::int32_t poolStartSize = 0;  // copies made when the pool is built (at least 0)
};

// The copies of one kind.
struct PoolItem {
  std::vector<eng::Ref<eng::SceneObject>> activeObjects;    // handed out, oldest first
  std::vector<eng::Ref<eng::SceneObject>> inactiveObjects;  // spares; the first goes next
};

class ObjectPoolManager : public eng::Component {
 public:
  // Scene data: one entry per kind the game uses, no kind twice.
  std::vector<PoolObject> objectList;

  // Keeps the pool's object across scene loads, then builds the pool.
  void OnCreated() override;
  // Notices a scene load (see the top of this file).
  void OnFrame() override;

  // Builds the pool from objectList: startSize copies of each kind, deactivated, under the
  // pool's object. Runs once, when the component is created.
  void CreatePool();
  // Hands out one copy of `kind`, activated, then placed at the world pose given; none
  // (and a warning) when the pool does not hold the kind.
  eng::SceneObject* Instantiate(PoolKind kind, const glm::vec3& position,
                                const glm::quat& rotation);
  eng::SceneObject* Instantiate(PoolKind kind);
  // Takes back a copy handed out for `kind`; a warning, and nothing else, if it is not one.
  void RecicleObject(PoolKind kind, eng::SceneObject* instance);

  // --- What the pool holds (tests, benchmarks, the state dump) ---
  const std::map<std::int32_t, PoolItem>& Pool() const { return pool; }
  // The item of a kind, or nullptr.
  const PoolItem* Item(PoolKind kind) const;
  // Copies that exist now, spare or handed out, over every kind.
  std::size_t CopyCount() const;
  std::size_t HandedOutCount() const;
  // Hand-outs and take-backs since the pool was built.
  std::uint64_t HandOuts() const { return handOuts_; }
  std::uint64_t TakeBacks() const { return takeBacks_; }

 private:
  // Adds poolStep spares to a kind that has none; false (and a warning) when objectList
  // has no entry of that name.
  bool ExpandPool(PoolItem& item, PoolKind kind);
  // A new spare copy of the entry's template, at the origin under the pool's object.
  eng::SceneObject& MakeSpare(const PoolObject& entry);
  // After a scene load: drops references to copies that went with the old scene and makes
  // a fresh spare for each.
  void ForgetLostCopies();
  void CheckForSceneLoad();

  std::map<std::int32_t, PoolItem> pool;
  std::uint64_t sceneLoadsSeen_ = 0;
  std::uint64_t handOuts_ = 0;
  std::uint64_t takeBacks_ = 0;
};
