#pragma once
// Geometry of oriented boxes: world poses, bounds, box-against-box overlap and ray hits.
// Only arithmetic and square roots are used, so results are the same on every platform.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

class SceneObject;

// An object's pose in world space; `scale` is the product of the local scales up the chain.
struct WorldPose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
};

// The object's world pose, composed from its own local values up to the root.
WorldPose ComputeWorldPose(const SceneObject& object);

struct OrientedBox {
  glm::vec3 centre{0.0f};
  glm::mat3 axes{1.0f};          // columns: the box's own x, y and z axes (unit length)
  glm::vec3 halfExtents{0.0f};   // along those axes, never negative
};

struct Aabb {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
};

// A box given in an object's local units (centre and full size) placed at the object's pose.
OrientedBox PlaceBox(const WorldPose& pose, const glm::vec3& centre, const glm::vec3& size);
Aabb BoundsOf(const OrientedBox& box);
bool Overlaps(const Aabb& a, const Aabb& b);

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
// The same test against bounds, for culling (a ray starting inside counts as a hit).
bool RayHitsBounds(const Aabb& box, const glm::vec3& origin, const glm::vec3& direction,
                   float maxDistance);

glm::vec3 ClosestPointInBox(const OrientedBox& box, const glm::vec3& point);

}  // namespace eng
