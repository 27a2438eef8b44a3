#pragma once
// The physics of one engine: box colliders, rigid bodies, a ground plane and ray casts.
//
// Each frame, in the engine's Physics phase, the world takes one step of the frame's
// (scaled) time, 1/60 s:
//   1. moves the simulated rigid bodies (forces of this step, gravity, drag, velocity);
//   2. reads every collider's box from its object's current pose, so objects that move by
//      their transform (the rider, the traffic) take part like any other;
//   3. lifts bodies that sank below the ground plane, with friction;
//   4. finds every overlapping pair of colliders (triggers included) and pushes simulated
//      bodies out of solid colliders;
//   5. collects the events of the step: a trigger entered (once per entry), a collision
//      begun, and a contact for every solid pair that touches in this step;
//   6. unlocks and delivers the events, in the order of the colliders' registration, to the
//      components on both objects (and on the object of each collider's rigid body).
// Nothing in steps 1 to 5 runs game code, so the world cannot change under its own feet;
// the callbacks of step 6 may change anything (the events hold handles, not pointers).
//
// Overlaps are tested between the poses of each step, with no sweeping: two boxes whose
// lengths along their relative motion add up to less than one step's travel can pass
// through each other unseen. At the rider's top speed of 115 units per second one step is
// about 1.9 units, so the rider's box plus a car's trigger or a division volume must be
// longer than that along the road.
//
// The ground plane is not a collider: bodies rest on it (bouncing only as much as their own
// bounciness says, none by default) and slide to a stop by friction, with no callbacks. Touching
// bodies lose their spin over a fraction of a second; stability matters more here than realism.
//
// Pairs that never interact: two colliders on the same object, two colliders of the same
// rigid body, and layers told apart with SetLayerCollision. No heap allocation per step or
// per query once the buffers have grown to the scene's size.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/physics/BoxGeometry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

class Engine;

struct PhysicsSettings {
  glm::vec3 gravity{0.0f, -9.81f, 0.0f};  // units per second squared
  bool groundEnabled = true;
  float groundHeight = 0.0f;        // world y of the ground plane
  float friction = 0.6f;            // Coulomb coefficient on the ground and in contacts
  float contactSpinDamping = 4.0f;  // share of angular velocity lost per second while touching
};

class PhysicsWorld {
 public:
  // The engine's world, made on first use; from then on it steps in the Physics phase of
  // every frame and lives as long as the engine.
  static PhysicsWorld& Of(Engine& engine);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  PhysicsSettings& Settings() { return settings_; }
  const PhysicsSettings& Settings() const { return settings_; }

  // Whether colliders on these two layers interact (all do by default). Ray casts use masks.
  void SetLayerCollision(int layerA, int layerB, bool collide);
  bool LayersCollide(int layerA, int layerB) const;

  // The nearest collider that the ray enters within `maxDistance`, among colliders on the
  // `layers` (triggers too, unless `hitTriggers` is false). A collider that contains the
  // origin is not hit, so a ray cast from inside one's own box sees past it. Poses are
  // read at the first query of a frame (and after any collider changes); after moving
  // objects by transform, call SyncTransforms before querying again in the same frame.
  bool RayCast(const glm::vec3& origin, const glm::vec3& direction, RayHit& hit,
               float maxDistance = kUnlimited, LayerMask layers = kDefaultRaycastLayers,
               bool hitTriggers = true);
  // Rereads every collider's pose now.
  void SyncTransforms();

  // One step of `dt` seconds; nothing happens for dt <= 0 (time frozen). The engine calls
  // this in its Physics phase; call it directly only on a world whose engine does not step.
  void Step(float dt);
  // True while a step is computing (before its events are delivered).
  bool IsLocked() const { return locked_; }

  std::size_t ColliderCount() const;
  std::size_t BodyCount() const { return bodies_.size(); }
  // Overlapping pairs found by the last step.
  std::size_t PairCount() const;
  std::uint64_t StepCount() const { return steps_; }

 private:
  friend class Collider;
  friend class Rigidbody;
  explicit PhysicsWorld(Engine& engine);

  // The world's own records of colliders, pairs, touches, events and bodies at work:
  // engine/physics/internal/PhysicsWorldInternals.h, seen only by the physics code.
  struct Proxy;
  struct Pair;
  struct Touch;
  struct PairMark;
  enum class EventKind : std::uint8_t;
  struct Event;
  struct BodyWork;

  void Register(Collider& collider);
  void Unregister(Collider& collider);
  void Register(Rigidbody& body);
  void Unregister(Rigidbody& body);
  void ColliderChanged(const Collider& collider);  // its centre, size or trigger flag

  void UpdateProxy(Proxy& proxy);
  void UpdateProxy(Proxy& proxy, const WorldFrame& parent, std::uint64_t chain);
  void SyncIfStale();
  int FindBody(const SceneObject& object) const;
  bool Simulated(int body) const;
  glm::vec3 PointVelocity(const Proxy& proxy, float dt) const;

  void IntegrateBodies(float dt);
  void ResolveGround(float dt);
  void FindPairs(float dt);
  void ResolveContacts();
  void MoveBodies();  // applies the corrections gathered in BodyWork
  void CollectEvents();
  void DeliverEvents();

  Engine& engine_;
  PhysicsSettings settings_;
  LayerMask layerMatrix_[kLayerCount];
  std::vector<Proxy> proxies_;
  std::vector<std::uint32_t> sweep_;  // proxy indices sorted by (bounds.min.z, serial)
  std::vector<Rigidbody*> bodies_;
  std::vector<BodyWork> bodyWork_;
  std::vector<std::uint32_t> bodyOrder_;
  std::vector<Pair> pairs_;  // by key: the order of response and events
  std::vector<Touch> touches_;
  std::vector<PairMark> previous_;  // pairs of the last step, sorted by key
  std::vector<Event> events_;
  std::uint32_t nextSerial_ = 0;
  std::uint32_t nextBodySerial_ = 0;
  std::uint64_t bodiesVersion_ = 1;
  std::uint64_t syncedFrame_ = ~std::uint64_t{0};
  std::uint64_t steps_ = 0;
  bool dirty_ = true;
  bool locked_ = false;
};

}  // namespace eng
