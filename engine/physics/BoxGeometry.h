#pragma once
// Geometry of oriented boxes: world poses, bounds, box-against-box overlap and ray hits.
// Only arithmetic and square roots are used, so results are the same on every platform.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/SceneObject.h"

namespace eng {

// An object's pose in world space; `scale` is the product of the local scales up the chain.
struct WorldPose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
};

// The object's world pose, composed from its own local values up to the root.
WorldPose ComputeWorldPose(const SceneObject& object);

// An object's frame in world space: the affine map of its whole transform chain (exact for
// points), the chain's rotation, and the product of its scales (for box sizes).
struct WorldFrame {
  glm::mat3 linear{1.0f};
  glm::vec3 translation{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
};

WorldFrame ComputeWorldFrame(const SceneObject& object);
// The frame of the object's parent, or the identity for a root object.
WorldFrame ComputeParentFrame(const SceneObject& object);

struct OrientedBox {
  glm::vec3 centre{0.0f};
  glm::mat3 axes{1.0f};         // columns: the box's own x, y and z axes (unit length)
  glm::vec3 halfExtents{0.0f};  // along those axes, never negative
  bool aligned = true;          // the axes are exactly the world's (most road boxes)
};

struct Aabb {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
};

// A box given in an object's local units (centre and full size), placed by the object's
// own transform under its parent's frame. Under a rotated parent with unequal scales the
// box keeps its edges square (it cannot shear) but its centre is exact.
inline OrientedBox PlaceBox(const WorldFrame& parent, const SceneObject& object,
                            const glm::vec3& centre, const glm::vec3& size) {
  const Transform& t = object.GetTransform();
  const glm::quat& turn = t.LocalRotation();
  // Most boxes sit unturned on their object's origin: skip the work that changes nothing.
  const bool unturned = turn.x == 0.0f && turn.y == 0.0f && turn.z == 0.0f;
  glm::vec3 local = t.LocalPosition();
  if (centre != glm::vec3(0.0f))
    local += unturned ? t.LocalScale() * centre : turn * (t.LocalScale() * centre);
  OrientedBox box;
  box.centre = parent.linear * local + parent.translation;
  // Both rotations are unit length, and so (to rounding) is their product.
  const glm::quat rotation = unturned ? parent.rotation : parent.rotation * turn;
  box.aligned = rotation.x == 0.0f && rotation.y == 0.0f && rotation.z == 0.0f;
  if (!box.aligned) box.axes = glm::mat3_cast(rotation);
  box.halfExtents = glm::abs(parent.scale * t.LocalScale() * size) * 0.5f;
  return box;
}

inline Aabb BoundsOf(const OrientedBox& box) {
  glm::vec3 extent = box.halfExtents;
  if (!box.aligned) {
    extent = glm::vec3(0.0f);
    for (int j = 0; j < 3; ++j) extent += glm::abs(box.axes[j]) * box.halfExtents[j];
  }
  return {box.centre - extent, box.centre + extent};
}

inline bool Overlaps(const Aabb& a, const Aabb& b) {
  return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y &&
         a.min.z <= b.max.z && b.min.z <= a.max.z;
}

struct BoxContact {
  glm::vec3 normal{0.0f};  // unit, from box a towards box b
  float depth = 0.0f;      // overlap along the normal (0 when the boxes only touch)
  glm::vec3 point{0.0f};   // a point between the two boxes' nearest points
};

// Whether the boxes overlap or touch (separating axis test); fills `contact` if given.
bool BoxesOverlap(const OrientedBox& a, const OrientedBox& b, BoxContact* contact);

// The distance along a unit `direction` at which the ray enters the box, if it does so
// within `maxDistance`. A ray that starts inside the box does not hit it.
bool RayHitsBox(const OrientedBox& box, const glm::vec3& origin, const glm::vec3& direction,
                float maxDistance, float& distance, glm::vec3& normal);
// A ray prepared for many bounds tests.
struct Ray {
  Ray(const glm::vec3& from, const glm::vec3& unitDirection);
  glm::vec3 origin;
  glm::vec3 direction;
  glm::vec3 inverse;  // 1 / direction, 0 where the direction has no component
  bool parallel[3];   // no component along that world axis
};
// The same test against bounds, for culling (a ray starting inside counts as a hit).
bool RayHitsBounds(const Aabb& box, const Ray& ray, float maxDistance);

glm::vec3 ClosestPointInBox(const OrientedBox& box, const glm::vec3& point);

}  // namespace eng
