#pragma once
// A small road kit for the road and traffic tests: pool entries and groups made in one line,
// bare road segments with their markers, and a probe that notes when a copy is switched on.

#include <gtest/gtest.h>

#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/run/GameManager.h"
#include "game/world/CarInstantiator.h"
#include "game/world/MapComponent.h"
#include "game/world/MapInstantiator.h"
#include "game/world/ObjectPoolManager.h"
#include "game/world/PoolKind.h"

namespace worldtest {

// Notes how often its object was switched on, and where it stood at that moment.
class EnableProbe : public eng::Component {
 public:
  void OnEnabled() override {
    ++enabled;
    enabledAt = GetTransform().Position();
  }
  int enabled = 0;
  glm::vec3 enabledAt{-1.0f};
};

// A group template named after its kind, with a probe on the root; `extra` adds more.
inline PoolObject Entry(PoolKind kind, int startSize, int step,
                        std::function<void(eng::SceneObject&)> extra = {}) {
  PoolObject entry;
  entry.prefab.name = PoolKindName(kind);
  entry.prefab.build = [extra](eng::SceneObject& root) {
    root.AddComponent<EnableProbe>();
    if (extra) extra(root);
  };
  entry.poolStartSize = startSize;
  entry.poolStep = step;
  return entry;
}

inline ObjectPoolManager& MakePool(eng::Engine& engine, std::vector<PoolObject> entries) {
  // The list is scene data: it is set while the object is built, before the component
  // comes alive and builds the pool.
  ObjectPoolManager* made = nullptr;
  const eng::Prefab prefab{"ObjectPoolManager", [&](eng::SceneObject& root) {
                             made = &root.AddComponent<ObjectPoolManager>();
                             made->objectList = std::move(entries);
                           }};
  engine.Instantiate(prefab);
  return *made;
}

// Every kind of the game, `startSize` copies each.
inline std::vector<PoolObject> AllKinds(int startSize, int step) {
  std::vector<PoolObject> entries;
  for (int k = 0; k <= 9; ++k) entries.push_back(Entry(static_cast<PoolKind>(k), startSize, step));
  return entries;
}

// A bare road segment along +z: MapComponent on the root, its next-segment marker at
// (0, 0, length), and, when idbloco is given, a spawner with its two markers.
struct Segment {
  eng::SceneObject* root = nullptr;
  MapComponent* map = nullptr;
  CarInstantiator* spawner = nullptr;
  eng::SceneObject* front = nullptr;  // fwdCarsArray[0]
  eng::SceneObject* back = nullptr;   // backCarsArray[0]
};

inline constexpr int kNoSpawner = -1000;

inline Segment MakeSegment(eng::Engine& engine, const std::string& name, float length,
                           int idbloco = kNoSpawner) {
  Segment s;
  s.root = &engine.CreateObject(name);
  s.map = &s.root->AddComponent<MapComponent>();
  eng::SceneObject& next = engine.CreateObject("LOCALDOPROXIMOBLOCO", s.root);
  next.GetTransform().SetLocalPosition({0.0f, 0.0f, length});
  s.map->LOCALDOPROXIMOBLOCO = &next;
  if (idbloco != kNoSpawner) {
    s.spawner = &s.root->AddComponent<CarInstantiator>();
    s.spawner->idbloco = idbloco;
    s.front = &engine.CreateObject("front", s.root);
    s.front->GetTransform().SetLocalPosition({2.0f, 0.0f, 0.75f * length});
    s.back = &engine.CreateObject("back", s.root);
    s.back->GetTransform().SetLocalPosition({-2.0f, 0.0f, 0.25f * length});
    s.spawner->fwdCarsArray = {s.front};
    s.spawner->backCarsArray = {s.back};
    s.map->carinstantiator = s.spawner;
  }
  return s;
}

// Runs frames until `seconds` of scaled time have passed.
inline void RunFor(eng::Engine& engine, double seconds) {
  const auto frames = eng::Time::FramesFor(seconds);
  for (std::uint64_t i = 0; i < frames; ++i) engine.Step();
}

// The run state is process-wide: every test starts in play and leaves it paused.
class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override { GameManager::gamecontroller = GameController::play; }
  void TearDown() override { GameManager::gamecontroller = GameController::pause; }
  eng::Engine engine;
};

}  // namespace worldtest
