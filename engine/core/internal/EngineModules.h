#pragma once
// The modules an engine owns, one of each: made on first use by the module itself
// (PhysicsWorld::Of, UiSystem::Of, MeshLibrary::Of, the animators' pass) and gone with the
// engine, after its objects. Two engines in one process never share one. The engine's own:
// nothing outside the engine library sees this header.

#include <memory>

#include "engine/core/Object.h"

namespace eng {

class AnimationPass;
class MeshLibrary;
class PhysicsWorld;
class UiSystem;

struct EngineModules {
  std::shared_ptr<PhysicsWorld> physics;
  std::shared_ptr<AnimationPass> animation;
  // These two are components on objects of the engine's that survive scene loads: the
  // handles read as none if those objects were ever destroyed.
  Ref<UiSystem> ui;
  Ref<MeshLibrary> meshes;
};

}  // namespace eng
