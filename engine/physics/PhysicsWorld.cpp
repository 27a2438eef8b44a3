/*
 * Advances box colliders and rigid bodies one step at a time and answers ray casts from the same
 * cached boxes. Colliders and bodies sit in dense arrays and are linked by index, so removal has
 * to patch the index of the element it moves, and bodiesVersion_ tells proxies to look up their
 * body again. Within Step, bodyWork_ carries poses and pushes up to MoveBodies, while pairs_ and
 * touches_ carry overlaps from FindPairs to ResolveContacts and CollectEvents. previous_ then
 * keeps the pair keys, so the next step can tell a new touch from a lasting one. Callbacks run
 * last, once locked_ is cleared.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/internal/EngineModules.h"
#include "engine/physics/internal/PhysicsWorldInternals.h"

namespace eng {
namespace {

// A signature of the chain of objects from `object` up to its root.
constexpr std::uint64_t kChainSeed = 1469598103934665603ull;
// The multiply after the xor makes the order of ancestors count, not just which ones they are.
// Overflow wraps, as unsigned arithmetic does; the result is only compared for equality.
std::uint64_t ChainStep(std::uint64_t chain, const SceneObject* object) {
  return (chain ^ static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(object))) *
         1099511628211ull;
}
// Recurses once per ancestor until the null parent of a root yields the seed. SyncTransforms
// relies on this shape: it keeps the parent's value and adds one ChainStep per collider.
std::uint64_t ChainOf(const SceneObject* object) {
  // Root first, so that a child's signature is one step from its parent's.
  if (!object) return kChainSeed;
  return ChainStep(ChainOf(object->Parent()), object);
}

// Layers index layerMatrix_, so a number outside 0 to kLayerCount - 1 falls back to the default
// layer instead of reading past the array.
int LayerIndex(int layer) { return layer >= 0 && layer < kLayerCount ? layer : kDefaultLayer; }

// Zeroes the axes whose flag is set. The shift needs the y and z flags to be the two bits right
// after firstAxisFlag, for positions and rotations alike.
glm::vec3 Unfrozen(glm::vec3 v, std::uint32_t constraints, std::uint32_t firstAxisFlag) {
  for (int i = 0; i < 3; ++i) {
    if (constraints & (firstAxisFlag << i)) v[i] = 0.0f;
  }
  return v;
}

// A root has depth 0 and its child 1; IntegrateBodies sorts by this to write parents before
// children.
int Depth(const SceneObject& object) {
  int depth = 0;
  for (const SceneObject* p = object.Parent(); p; p = p->Parent()) ++depth;
  return depth;
}

// Calls `fn` on every component of `object`, while the object is active and staying.
template <class Fn>
void ForComponentsOf(SceneObject& object, Fn&& fn) {
  if (!object.ActiveInHierarchy() || object.IsDestroyPending()) return;
  const auto& components = object.Components();
  // Walks by index and rereads the size on each pass, so a list that grows while `fn` runs leaves
  // no stale iterator behind.
  for (std::size_t i = 0; i < components.size(); ++i) fn(*components[i]);
}

// The components of the collider's object and, when the collider belongs to a body on
// another object (a child collider of a ragdoll, say), those of the body's object too.
template <class Fn>
void ForListenersOf(Collider& collider, Rigidbody* body, Fn&& fn) {
  SceneObject& own = collider.Owner();
  ForComponentsOf(own, fn);
  // The owner comparison keeps a component from being called twice when body and collider share an
  // object.
  if (body && &body->Owner() != &own) ForComponentsOf(body->Owner(), fn);
}

// Slack above the plane that still counts as resting, since a body lifted to exactly ground height
// can end a rounding error above it. With the ground at 0, a lowest point of 0.00005 is grounded
// but not pushed.
constexpr float kGroundTouch = 1e-4f;
// Landing slower than this (units per second) never bounces.
constexpr float kSlowestBounce = 1.5f;

}  // namespace

// --- The world of an engine ----------------------------------------------------------

PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
  // A reference to the engine's own slot, so the reset below stores the world there for later
  // calls.
  std::shared_ptr<PhysicsWorld>& world = engine.Modules().physics;
  if (!world) {
    // The constructor is private, which rules out std::make_shared.
    world.reset(new PhysicsWorld(engine));
    // The handler holds a plain pointer and does not keep the world alive; the engine's module
    // slot does that.
    engine.AddPhaseHandler(FramePhase::Physics,
                           [w = world.get()] { w->Step(w->engine_.GetTime().deltaTime); });
  }
  return *world;
}

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine) {
  // Every layer starts out colliding with every layer, which also makes the matrix symmetric from
  // the start.
  for (LayerMask& row : layerMatrix_) row = kAllLayers;
  // Starting capacities, not limits: the vectors still grow past them.
  proxies_.reserve(256);
  sweep_.reserve(256);
  bodies_.reserve(32);
  bodyWork_.reserve(32);
  bodyOrder_.reserve(32);
  pairs_.reserve(256);
  touches_.reserve(64);
  previous_.reserve(256);
  events_.reserve(256);
}

PhysicsWorld::~PhysicsWorld() {
  // Clears the back pointers so that a collider or body outliving the world does not try to
  // unregister from it.
  for (Proxy& p : proxies_) p.collider->world_ = nullptr;
  for (Rigidbody* b : bodies_) b->world_ = nullptr;
}

// Writes both rows, because FindPairs looks up only one of them and which collider comes first
// there depends on the sweep. For layers 2 and 5, row 2 changes bit 5 and row 5 changes bit 2.
void PhysicsWorld::SetLayerCollision(int layerA, int layerB, bool collide) {
  const int a = LayerIndex(layerA);
  const int b = LayerIndex(layerB);
  if (collide) {
    layerMatrix_[a] |= LayerBit(b);
    layerMatrix_[b] |= LayerBit(a);
  } else {
    layerMatrix_[a] &= ~LayerBit(b);
    layerMatrix_[b] &= ~LayerBit(a);
  }
}

bool PhysicsWorld::LayersCollide(int layerA, int layerB) const {
  return (layerMatrix_[LayerIndex(layerA)] & LayerBit(LayerIndex(layerB))) != 0;
}

// --- Registration ----------------------------------------------------------------------

void PhysicsWorld::Register(Collider& collider) {
  if (collider.world_) return;
  Proxy proxy;
  proxy.collider = &collider;
  proxy.object = &collider.Owner();
  // Serials only grow, so a collider registered again gets a new one, and its pairs count as new
  // touches.
  proxy.serial = ++nextSerial_;
  proxy.centre = collider.centre_;
  proxy.size = collider.size_;
  proxy.trigger = collider.isTrigger_;
  proxy.bodiesVersion = bodiesVersion_ - 1;  // finds its body on the first update
  UpdateProxy(proxy);
  // Must follow UpdateProxy, which computes the box. Starting from the present centre keeps the
  // first PointVelocity from counting travel before registration.
  proxy.lastCentre = proxy.box.centre;
  collider.world_ = this;
  collider.proxy_ = static_cast<std::uint32_t>(proxies_.size());
  // Appended out of order; the insertion sort in FindPairs moves it into place at the next step.
  sweep_.push_back(collider.proxy_);
  proxies_.push_back(proxy);
}

// Fills the gap with the last proxy, then corrects the two places that name it by index: its
// collider and its sweep entry. With proxies 0, 1 and 2, removing 1 puts proxy 2 in slot 1 and
// turns the 2 in sweep_ into a 1.
void PhysicsWorld::Unregister(Collider& collider) {
  if (collider.world_ != this) return;
  const std::uint32_t index = collider.proxy_;
  const std::uint32_t last = static_cast<std::uint32_t>(proxies_.size() - 1);
  sweep_.erase(std::find(sweep_.begin(), sweep_.end(), index));
  // When the last proxy itself is removed its sweep entry is already erased, so searching for it
  // again would give end().
  if (index != last) {
    proxies_[index] = proxies_[last];
    proxies_[index].collider->proxy_ = index;
    *std::find(sweep_.begin(), sweep_.end(), last) = index;
  }
  proxies_.pop_back();
  collider.world_ = nullptr;
}

// The collider must be registered, as proxy_ is used unchecked. Only the inputs are copied here;
// the box follows at the next sync, which dirty_ forces before a ray cast.
void PhysicsWorld::ColliderChanged(const Collider& collider) {
  Proxy& proxy = proxies_[collider.proxy_];
  proxy.centre = collider.centre_;
  proxy.size = collider.size_;
  proxy.trigger = collider.isTrigger_;
  dirty_ = true;
}

void PhysicsWorld::Register(Rigidbody& body) {
  if (body.world_) return;
  body.world_ = this;
  body.index_ = static_cast<std::uint32_t>(bodies_.size());
  body.serial_ = ++nextBodySerial_;
  bodies_.push_back(&body);
  // Proxies cache a body index, and a new body may now be the nearest one above some of them. The
  // new version makes each search again at its next update.
  ++bodiesVersion_;
  dirty_ = true;
}

void PhysicsWorld::Unregister(Rigidbody& body) {
  if (body.world_ != this) return;
  const std::uint32_t index = body.index_;
  // The last body takes the freed index; if the body is itself the last, this assigns it to itself
  // and the pop removes it. With four bodies, removing index 1 turns body 3 into body 1, so
  // proxies that cached 3 need the version change below.
  bodies_[index] = bodies_.back();
  bodies_[index]->index_ = index;
  bodies_.pop_back();
  body.world_ = nullptr;
  ++bodiesVersion_;
  dirty_ = true;
}

std::size_t PhysicsWorld::ColliderCount() const { return proxies_.size(); }
std::size_t PhysicsWorld::PairCount() const { return pairs_.size(); }

// Climbs from the object to its root and takes the first body registered here. An unregistered
// body is passed over, leaving its colliders to a body higher up; -1 means there is none.
int PhysicsWorld::FindBody(const SceneObject& object) const {
  for (const SceneObject* o = &object; o; o = o->Parent()) {
    const Rigidbody* body = o->GetComponent<Rigidbody>();
    if (body && body->world_ == this) return static_cast<int>(body->index_);
  }
  return -1;
}

// Accepts the -1 of FindBody, so callers need no check of their own.
bool PhysicsWorld::Simulated(int body) const {
  return body >= 0 && !bodies_[static_cast<std::size_t>(body)]->kinematic_;
}

// --- Poses -----------------------------------------------------------------------------

void PhysicsWorld::UpdateProxy(Proxy& proxy) {
  UpdateProxy(proxy, ComputeParentFrame(*proxy.object), ChainOf(proxy.object));
}

// `parent` is the frame of the object's parent, while `chain` already includes the object itself.
void PhysicsWorld::UpdateProxy(Proxy& proxy, const WorldFrame& parent, std::uint64_t chain) {
  proxy.box = PlaceBox(parent, *proxy.object, proxy.centre, proxy.size);
  proxy.bounds = BoundsOf(proxy.box);
  proxy.layer = LayerIndex(proxy.object->Layer());
  proxy.layerBit = LayerBit(proxy.layer);
  // Finding the body walks components; only needed when the chain or the bodies changed.
  if (chain != proxy.chain || proxy.bodiesVersion != bodiesVersion_) {
    proxy.body = FindBody(*proxy.object);
    proxy.chain = chain;
    proxy.bodiesVersion = bodiesVersion_;
  }
}

void PhysicsWorld::SyncTransforms() {
  // Colliders of one parent (the cars of a traffic group) tend to sit next to each other
  // in the list: the parent's frame is worked out once for the run of them.
  const SceneObject* parent = nullptr;
  // The default frame and the seed match a null parent, so colliders on root objects at the head
  // of the list need no computation.
  WorldFrame parentFrame;
  std::uint64_t parentChain = kChainSeed;
  for (Proxy& p : proxies_) {
    const SceneObject* own = p.object->Parent();
    if (own != parent) {
      parent = own;
      parentFrame = own ? ComputeWorldFrame(*own) : WorldFrame{};
      parentChain = ChainOf(own);
    }
    UpdateProxy(p, parentFrame, ChainStep(parentChain, p.object));
  }
  syncedFrame_ = engine_.GetTime().frameCount;
  dirty_ = false;
}

void PhysicsWorld::SyncIfStale() {
  if (dirty_ || syncedFrame_ != engine_.GetTime().frameCount) SyncTransforms();
}

// Needs dt above 0, which Step ensures. Spin is left out: this is the speed of the body or of the
// box centre. A centre that moved 0.5 units in 1/60 s gives 30 units per second.
glm::vec3 PhysicsWorld::PointVelocity(const Proxy& proxy, float dt) const {
  if (Simulated(proxy.body)) return bodies_[static_cast<std::size_t>(proxy.body)]->velocity_;
  // Kinematic and body-less colliders move by transform: measure how far they went.
  return (proxy.box.centre - proxy.lastCentre) / dt;
}

// --- Ray casts -------------------------------------------------------------------------

bool PhysicsWorld::RayCast(const glm::vec3& origin, const glm::vec3& direction, RayHit& hit,
                           float maxDistance, LayerMask layers, bool hitTriggers) {
  const float length = glm::length(direction);
  // The negated comparisons also turn away NaN. During a step the boxes are only partly up to
  // date, so the query reports no hit.
  if (!(length > 0.0f) || !(maxDistance >= 0.0f) || locked_) return false;
  // Unit length makes distances come out in world units, however long the caller's direction is.
  const glm::vec3 dir = direction / length;
  const Ray ray(origin, dir);
  // Also renews the cached body indices, since adding or removing a body sets dirty_; the lookup
  // of hit.rigidbody depends on that.
  SyncIfStale();
  // Shrinks with each nearer hit, so the bounds test discards more of the remaining colliders.
  float best = maxDistance;
  const Proxy* found = nullptr;
  glm::vec3 foundNormal(0.0f);
  for (const Proxy& p : proxies_) {
    if (!(layers & p.layerBit) || (p.trigger && !hitTriggers)) continue;
    if (!RayHitsBounds(p.bounds, ray, best)) continue;
    float distance = 0.0f;
    glm::vec3 normal(0.0f);
    if (!RayHitsBox(p.box, origin, dir, best, distance, normal)) continue;
    // The box test stops at `best`, so distance <= best here. Equal distances go to the
    // earlier registered collider, whatever the storage order.
    if (!found || distance < best || p.serial < found->serial) {
      best = distance;
      found = &p;
      foundNormal = normal;
    }
  }
  // On a miss `hit` keeps whatever the caller had in it.
  if (!found) return false;
  hit.collider = found->collider;
  hit.object = found->object;
  hit.rigidbody = found->body >= 0 ? bodies_[static_cast<std::size_t>(found->body)] : nullptr;
  hit.distance = best;
  hit.point = origin + dir * best;
  hit.normal = foundNormal;
  return true;
}

// --- The step --------------------------------------------------------------------------

void PhysicsWorld::Step(float dt) {
  // Stops zero, negative and NaN steps before PointVelocity could divide by them.
  if (!(dt > 0.0f)) return;
  locked_ = true;
  ++steps_;
  IntegrateBodies(dt);
  // Has to follow the integration: the ground and pair tests must see where the bodies are now.
  SyncTransforms();
  bodyWork_.resize(bodies_.size());
  for (BodyWork& w : bodyWork_) {
    w.pushUp = w.pushDown = glm::vec3(0.0f);
    w.touched = false;
  }
  if (settings_.groundEnabled) ResolveGround(dt);
  FindPairs(dt);
  ResolveContacts();
  // Touching bodies lose spin, so that a tumbling body settles instead of spinning on.
  const float spinKept = std::max(0.0f, 1.0f - settings_.contactSpinDamping * dt);
  // With the default damping of 4 and a step of 1/60 s, spinKept is about 0.933. `touched` is a
  // flag, so the loss applies once per step however many contacts a body has.
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    if (bodyWork_[i].touched) bodies_[i]->angularVelocity_ *= spinKept;
  }
  MoveBodies();
  CollectEvents();
  // Taken after MoveBodies, so a body that is switched to kinematic later does not count its last
  // push as travel.
  for (Proxy& p : proxies_) p.lastCentre = p.box.centre;
  // Unlocking comes first so that callbacks can cast rays.
  locked_ = false;
  DeliverEvents();
}

void PhysicsWorld::IntegrateBodies(float dt) {
  bodyWork_.resize(bodies_.size());
  bodyOrder_.clear();
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    Rigidbody& b = *bodies_[i];
    BodyWork& w = bodyWork_[i];
    w.moved = w.rotated = false;
    // Taken and cleared before the kinematic check, so forces added just before a body turned
    // kinematic are dropped rather than released later.
    const glm::vec3 force = b.pendingForce_;
    const glm::vec3 impulse = b.pendingImpulse_;
    b.pendingForce_ = b.pendingImpulse_ = glm::vec3(0.0f);
    if (b.kinematic_) continue;

    const float inverseMass = 1.0f / b.mass_;
    // A force acts over the step, an impulse all at once. For mass 2 and dt 1/60, a force of 12
    // adds 0.1 units per second and an impulse of 12 adds 6.
    glm::vec3 v = b.velocity_ + force * (inverseMass * dt) + impulse * inverseMass;
    if (b.useGravity_) v += settings_.gravity * dt;
    // Dividing by more than 1 slows the body but cannot reverse it, however large the drag. A drag
    // of 60 at 1/60 s halves the speed.
    if (b.drag_ > 0.0f) v *= 1.0f / (1.0f + b.drag_ * dt);
    // Comes after gravity and forces, so a frozen axis does not build up speed.
    v = Unfrozen(v, b.constraints_, kFreezePositionX);
    glm::vec3 w0 = b.angularVelocity_;
    if (b.angularDrag_ > 0.0f) w0 *= 1.0f / (1.0f + b.angularDrag_ * dt);
    w0 = Unfrozen(w0, b.constraints_, kFreezeRotationX);
    b.velocity_ = v;
    b.angularVelocity_ = w0;
    // A body at rest is left out of bodyOrder_ and its transform is not written.
    if (v == glm::vec3(0.0f) && w0 == glm::vec3(0.0f)) continue;

    // Every pose is read before any is written, so a body under another moving body
    // still ends where its own motion takes it.
    const WorldPose pose = ComputeWorldPose(b.Owner());
    // Uses the velocity just updated, not the one from before the step.
    w.position = pose.position + v * dt;
    w.rotation = pose.rotation;
    if (w0 != glm::vec3(0.0f)) {
      // q' = q + dt/2 * (0, w) * q: no trigonometry, so every platform turns alike.
      const glm::quat spin(0.0f, w0.x, w0.y, w0.z);
      // The sum is slightly longer than a unit quaternion, so it is normalized to remain a pure
      // rotation.
      w.rotation = glm::normalize(pose.rotation + (spin * pose.rotation) * (0.5f * dt));
      w.rotated = true;
    }
    w.moved = true;
    w.depth = Depth(b.Owner());
    bodyOrder_.push_back(static_cast<std::uint32_t>(i));
  }
  // Parents first (then by registration), by insertion sort: the list is short.
  auto before = [this](std::uint32_t x, std::uint32_t y) {
    const BodyWork& a = bodyWork_[x];
    const BodyWork& b = bodyWork_[y];
    return a.depth != b.depth ? a.depth < b.depth : bodies_[x]->serial_ < bodies_[y]->serial_;
  };
  for (std::size_t i = 1; i < bodyOrder_.size(); ++i) {
    for (std::size_t j = i; j > 0 && before(bodyOrder_[j], bodyOrder_[j - 1]); --j) {
      std::swap(bodyOrder_[j], bodyOrder_[j - 1]);
    }
  }
  // Writing a parent after its child would carry the child along and spoil the world position just
  // set.
  for (std::uint32_t i : bodyOrder_) {
    const BodyWork& w = bodyWork_[i];
    Transform& t = bodies_[i]->GetTransform();
    t.SetPosition(w.position);
    if (w.rotated) t.SetRotation(w.rotation);
  }
}

// Finds the lowest point of each body's solid colliders, then lifts, stops or bounces the body and
// slows its slide. The lift is only noted in pushUp; velocities change at once, so FindPairs
// already sees them.
void PhysicsWorld::ResolveGround(float dt) {
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    bodyWork_[i].hasSolid = false;
    bodyWork_[i].lowest = 0.0f;
    bodies_[i]->grounded_ = false;
  }
  for (const Proxy& p : proxies_) {
    if (p.body < 0 || p.trigger) continue;
    BodyWork& w = bodyWork_[static_cast<std::size_t>(p.body)];
    // The first solid collider replaces the initial 0 instead of being compared with it; otherwise
    // a body floating at height 5 would seem to touch a ground at 0.
    w.lowest = w.hasSolid ? std::min(w.lowest, p.bounds.min.y) : p.bounds.min.y;
    w.hasSolid = true;
  }
  const float ground = settings_.groundHeight;
  // With the default settings and a step of 1/60 s this is about 0.098 units per second.
  const float slowing = settings_.friction * std::fabs(settings_.gravity.y) * dt;
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    Rigidbody& b = *bodies_[i];
    if (b.kinematic_) continue;
    BodyWork& w = bodyWork_[i];
    // A body without solid colliders rests on its origin.
    const float lowest = w.hasSolid ? w.lowest : ComputeWorldPose(b.Owner()).position.y;
    if (lowest > ground + kGroundTouch) continue;
    b.grounded_ = true;
    w.touched = true;
    // A body frozen in y still counts as grounded but is not lifted.
    if (lowest < ground && !(b.constraints_ & kFreezePositionY)) {
      w.pushUp.y = std::max(w.pushUp.y, ground - lowest);
    }
    glm::vec3& v = b.velocity_;
    // At bounciness 0.5, falling at 3 turns into rising at 1.5, while falling at 1 simply stops.
    // Upward speed is left alone.
    if (v.y < 0.0f) v.y = v.y < -kSlowestBounce ? -v.y * b.bounciness_ : 0.0f;
    // Sliding friction: the speed along the ground falls by mu * g * dt, down to rest.
    const float along = std::sqrt(v.x * v.x + v.z * v.z);
    if (along > 0.0f) {
      const float kept = std::max(0.0f, along - slowing) / along;
      v.x *= kept;
      v.z *= kept;
    }
  }
}

void PhysicsWorld::FindPairs(float dt) {
  // Sort and sweep along z, the road's axis. The order barely changes between steps, so
  // an insertion sort is close to one pass.
  auto before = [this](std::uint32_t x, std::uint32_t y) {
    const Proxy& a = proxies_[x];
    const Proxy& b = proxies_[y];
    // Serials break ties, so the order does not depend on which slot a proxy occupies.
    return a.bounds.min.z != b.bounds.min.z ? a.bounds.min.z < b.bounds.min.z : a.serial < b.serial;
  };
  for (std::size_t i = 1; i < sweep_.size(); ++i) {
    const std::uint32_t moving = sweep_[i];
    std::size_t j = i;
    for (; j > 0 && before(moving, sweep_[j - 1]); --j) sweep_[j] = sweep_[j - 1];
    sweep_[j] = moving;
  }

  pairs_.clear();
  touches_.clear();
  const std::size_t n = sweep_.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Proxy& first = proxies_[sweep_[i]];
    for (std::size_t k = i + 1; k < n; ++k) {
      const Proxy& second = proxies_[sweep_[k]];
      // The list is sorted by min.z, so all later boxes start beyond this one as well.
      if (second.bounds.min.z > first.bounds.max.z) break;
      if (!Overlaps(first.bounds, second.bounds)) continue;
      if (!(layerMatrix_[first.layer] & second.layerBit)) continue;
      // The check for a body keeps two colliders without one, both at -1, from passing as parts of
      // the same body.
      if (first.object == second.object || (first.body >= 0 && first.body == second.body)) {
        continue;
      }
      // Making the lower serial `a` gives a pair the same key in every step, even when the two
      // swap places along z.
      const bool firstIsA = first.serial < second.serial;
      const std::uint32_t ia = firstIsA ? sweep_[i] : sweep_[k];
      const std::uint32_t ib = firstIsA ? sweep_[k] : sweep_[i];
      const Proxy& a = proxies_[ia];
      const Proxy& b = proxies_[ib];
      // Serials 3 and 7 give 3 * 2^32 + 7, so sorting by key orders by a's serial, then b's.
      const std::uint64_t key = (static_cast<std::uint64_t>(a.serial) << 32) | b.serial;
      if (a.trigger || b.trigger) {
        // Trigger events carry no contact, so only solid pairs work one out.
        if (BoxesOverlap(a.box, b.box, nullptr)) pairs_.push_back({key, ia, ib, -1});
        continue;
      }
      Touch touch;
      if (!BoxesOverlap(a.box, b.box, &touch.contact)) continue;
      // Measured before ResolveContacts changes velocities, so listeners learn the speed of the
      // impact.
      touch.relativeVelocity = PointVelocity(b, dt) - PointVelocity(a, dt);
      // The size before the push is the slot the touch is about to take. Touches are not sorted
      // with the pairs, so this index is the link between them.
      pairs_.push_back({key, ia, ib, static_cast<std::int32_t>(touches_.size())});
      touches_.push_back(touch);
    }
  }
  std::sort(pairs_.begin(), pairs_.end(),
            [](const Pair& x, const Pair& y) { return x.key < y.key; });
}

// One pass in key order: each pair works with the velocities earlier pairs left behind. The normal
// points from a to b, so a is pushed against it and b along it.
void PhysicsWorld::ResolveContacts() {
  const float friction = settings_.friction;
  for (const Pair& pair : pairs_) {
    if (!pair.Solid()) continue;
    const BoxContact& contact = touches_[static_cast<std::size_t>(pair.touch)].contact;
    const Proxy& pa = proxies_[pair.a];
    const Proxy& pb = proxies_[pair.b];
    Rigidbody* a = Simulated(pa.body) ? bodies_[static_cast<std::size_t>(pa.body)] : nullptr;
    Rigidbody* b = Simulated(pb.body) ? bodies_[static_cast<std::size_t>(pb.body)] : nullptr;
    // Zero stands for a side that cannot be moved: no body, or a kinematic one. Two such sides
    // leave nothing to resolve.
    const float invA = a ? 1.0f / a->mass_ : 0.0f;
    const float invB = b ? 1.0f / b->mass_ : 0.0f;
    const float invSum = invA + invB;
    if (invSum <= 0.0f) continue;
    const glm::vec3 n = contact.normal;
    if (a) bodyWork_[a->index_].touched = true;
    if (b) bodyWork_[b->index_].touched = true;

    // Push apart in proportion to the inverse masses. Per body and axis only the largest
    // push in each direction counts, so two contacts on the same side do not add up.
    auto push = [this](Rigidbody* body, const glm::vec3& shift) {
      if (!body) return;
      BodyWork& w = bodyWork_[body->index_];
      const glm::vec3 s = Unfrozen(shift, body->constraints_, kFreezePositionX);
      w.pushUp = glm::max(w.pushUp, s);
      w.pushDown = glm::min(w.pushDown, s);
    };
    // For masses 1 and 3 and a depth of 0.4, a moves 0.3 and b moves 0.1.
    push(a, -n * (contact.depth * invA / invSum));
    push(b, n * (contact.depth * invB / invSum));

    // Stop the approach along the normal (no bounce), with Coulomb friction across it.
    glm::vec3 va = a ? a->velocity_ : glm::vec3(0.0f);
    glm::vec3 vb = b ? b->velocity_ : glm::vec3(0.0f);
    const float approach = glm::dot(vb - va, n);
    // Sides already moving apart keep their velocities; the push above still applies.
    if (approach >= 0.0f) continue;
    // Two bodies of mass 1 closing at 4 give j = 2, so each changes by 2 and the approach ends.
    const float j = -approach / invSum;
    va -= n * (j * invA);
    vb += n * (j * invB);
    const glm::vec3 relative = vb - va;
    const glm::vec3 slide = relative - n * glm::dot(relative, n);
    const float slideSpeed = glm::length(slide);
    if (slideSpeed > 1e-6f) {
      // The first term would end the slide completely, the second is the friction limit. With a
      // slide of 5, invSum 2, j 2 and friction 0.6 the limit of 1.2 wins, and the slide drops to
      // 2.6.
      const float jt = std::min(slideSpeed / invSum, friction * j);
      const glm::vec3 t = slide / slideSpeed;
      va += t * (jt * invA);
      vb -= t * (jt * invB);
    }
    if (a) a->velocity_ = Unfrozen(va, a->constraints_, kFreezePositionX);
    if (b) b->velocity_ = Unfrozen(vb, b->constraints_, kFreezePositionX);
  }
}

void PhysicsWorld::MoveBodies() {
  bool any = false;
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    const BodyWork& w = bodyWork_[i];
    // Opposite pushes offset each other: 0.3 up and 0.1 down move the body 0.2 up.
    const glm::vec3 shift = w.pushUp + w.pushDown;
    if (shift == glm::vec3(0.0f)) continue;
    Transform& t = bodies_[i]->GetTransform();
    t.SetPosition(t.Position() + shift);
    any = true;
  }
  if (!any) return;
  // Shifts the cached boxes by the same amount, so ray casts from callbacks see the pushed
  // positions without another sync.
  for (Proxy& p : proxies_) {
    if (p.body < 0) continue;
    const BodyWork& w = bodyWork_[static_cast<std::size_t>(p.body)];
    const glm::vec3 shift = w.pushUp + w.pushDown;
    p.box.centre += shift;
    p.bounds.min += shift;
    p.bounds.max += shift;
  }
}

// Walks pairs_ and previous_ side by side; both are sorted by key, so `old` only moves forward. A
// pair absent for a single step counts as new when it returns.
void PhysicsWorld::CollectEvents() {
  events_.clear();
  std::size_t old = 0;
  for (const Pair& pair : pairs_) {
    while (old < previous_.size() && previous_[old].key < pair.key) ++old;
    // The solid flag must match too, so a trigger turned solid while overlapping begins a
    // collision.
    const bool wasTouching = old < previous_.size() && previous_[old].key == pair.key &&
                             previous_[old].solid == pair.Solid();
    if (!pair.Solid() && wasTouching) continue;  // still inside: entered in an earlier step
    const Proxy& a = proxies_[pair.a];
    const Proxy& b = proxies_[pair.b];
    Event e{EventKind::TriggerEntered,
            Ref<Collider>(a.collider),
            Ref<Collider>(b.collider),
            Ref<Rigidbody>(a.body >= 0 ? bodies_[static_cast<std::size_t>(a.body)] : nullptr),
            Ref<Rigidbody>(b.body >= 0 ? bodies_[static_cast<std::size_t>(b.body)] : nullptr),
            glm::vec3(0.0f),
            glm::vec3(0.0f),
            glm::vec3(0.0f),
            0.0f};
    if (!pair.Solid()) {
      events_.push_back(e);
      continue;
    }
    const Touch& touch = touches_[static_cast<std::size_t>(pair.touch)];
    e.point = touch.contact.point;
    e.normal = touch.contact.normal;
    e.depth = touch.contact.depth;
    e.relativeVelocity = touch.relativeVelocity;
    // A new solid pair yields CollisionBegun and then Contact with the same data; a lasting one
    // yields only Contact.
    if (!wasTouching) {
      e.kind = EventKind::CollisionBegun;
      events_.push_back(e);
    }
    e.kind = EventKind::Contact;
    events_.push_back(e);
  }
  previous_.clear();
  // Keys rather than proxy indices are kept, since indices can change when colliders are removed
  // between steps.
  for (const Pair& pair : pairs_) previous_.push_back({pair.key, pair.Solid()});
}

void PhysicsWorld::DeliverEvents() {
  for (std::size_t i = 0; i < events_.size(); ++i) {
    const Event e = events_[i];
    // Handles are resolved at each event's turn, because an earlier callback may have destroyed a
    // collider. The event is then dropped for both sides, while a missing body is passed on as
    // null.
    Collider* a = e.a.Get();
    Collider* b = e.b.Get();
    if (!a || !b) continue;
    Rigidbody* bodyA = e.bodyA.Get();
    Rigidbody* bodyB = e.bodyB.Get();
    if (e.kind == EventKind::TriggerEntered) {
      ForListenersOf(*a, bodyA, [b](Component& c) { c.OnTriggerEntered(*b); });
      ForListenersOf(*b, bodyB, [a](Component& c) { c.OnTriggerEntered(*a); });
      continue;
    }
    // Each side sees the other: the normal points towards itself, the velocity is the
    // other's minus its own.
    const Collision forA{b, &b->Owner(), bodyB, e.point, -e.normal, e.depth, e.relativeVelocity};
    // With a on the left and b on the right, the stored normal is +x: b receives +x and a receives
    // -x.
    const Collision forB{a, &a->Owner(), bodyA, e.point, e.normal, e.depth, -e.relativeVelocity};
    if (e.kind == EventKind::CollisionBegun) {
      ForListenersOf(*a, bodyA, [&forA](Component& c) { c.OnCollisionBegun(forA); });
      ForListenersOf(*b, bodyB, [&forB](Component& c) { c.OnCollisionBegun(forB); });
    } else {
      ForListenersOf(*a, bodyA, [&forA](Component& c) { c.OnContact(forA); });
      ForListenersOf(*b, bodyB, [&forB](Component& c) { c.OnContact(forB); });
    }
  }
}

}  // namespace eng
