#include "engine/physics/BoxGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/SceneObject.h"

namespace eng {

WorldPose ComputeWorldPose(const SceneObject& object) {
  // Child first: each parent in turn maps the pose found so far into its own parent's space.
  const Transform& own = object.GetTransform();
  WorldPose pose{own.LocalPosition(), own.LocalRotation(), own.LocalScale()};
  for (const SceneObject* p = object.Parent(); p; p = p->Parent()) {
    const Transform& t = p->GetTransform();
    pose.position = t.LocalPosition() + t.LocalRotation() * (t.LocalScale() * pose.position);
    pose.rotation = t.LocalRotation() * pose.rotation;
    pose.scale = t.LocalScale() * pose.scale;
  }
  if (object.Parent()) pose.rotation = glm::normalize(pose.rotation);
  return pose;
}

namespace {

// The affine map of one transform: rotate and scale, then translate.
WorldFrame LocalFrame(const Transform& t) {
  WorldFrame f;
  f.linear = glm::mat3_cast(t.LocalRotation());
  for (int i = 0; i < 3; ++i) f.linear[i] *= t.LocalScale()[i];
  f.translation = t.LocalPosition();
  f.rotation = t.LocalRotation();
  f.scale = t.LocalScale();
  return f;
}

// `outer` applied after `inner`.
WorldFrame Compose(const WorldFrame& outer, const WorldFrame& inner) {
  WorldFrame f;
  f.linear = outer.linear * inner.linear;
  f.translation = outer.linear * inner.translation + outer.translation;
  f.rotation = outer.rotation * inner.rotation;
  f.scale = outer.scale * inner.scale;
  return f;
}

}  // namespace

WorldFrame ComputeWorldFrame(const SceneObject& object) {
  WorldFrame frame = LocalFrame(object.GetTransform());
  for (const SceneObject* p = object.Parent(); p; p = p->Parent()) {
    frame = Compose(LocalFrame(p->GetTransform()), frame);
  }
  frame.rotation = glm::normalize(frame.rotation);
  return frame;
}

WorldFrame ComputeParentFrame(const SceneObject& object) {
  return object.Parent() ? ComputeWorldFrame(*object.Parent()) : WorldFrame{};
}

namespace {

float ProjectedRadius(const OrientedBox& box, const glm::vec3& axis) {
  return box.halfExtents.x * std::fabs(glm::dot(box.axes[0], axis)) +
         box.halfExtents.y * std::fabs(glm::dot(box.axes[1], axis)) +
         box.halfExtents.z * std::fabs(glm::dot(box.axes[2], axis));
}

struct AxisSearch {
  const OrientedBox& a;
  const OrientedBox& b;
  glm::vec3 offset;  // from a's centre to b's
  float bestDepth = std::numeric_limits<float>::infinity();
  glm::vec3 bestAxis{0.0f, 1.0f, 0.0f};

  // False when `axis` separates the boxes. Edge axes must beat face axes clearly, so that
  // resting boxes keep pushing along a face normal instead of flickering between axes.
  bool Test(glm::vec3 axis, bool edge) {
    if (edge) {
      const float length2 = glm::dot(axis, axis);
      if (length2 < 1e-10f) return true;  // parallel edges: the face axes cover this case
      axis /= std::sqrt(length2);
    }
    const float distance = glm::dot(offset, axis);
    const float depth = ProjectedRadius(a, axis) + ProjectedRadius(b, axis) - std::fabs(distance);
    if (depth < 0.0f) return false;
    const float compare = edge ? depth * 1.05f + 1e-4f : depth;
    if (compare < bestDepth) {
      bestDepth = depth;
      bestAxis = distance < 0.0f ? -axis : axis;
    }
    return true;
  }
};

}  // namespace

glm::vec3 ClosestPointInBox(const OrientedBox& box, const glm::vec3& point) {
  const glm::vec3 d = point - box.centre;
  glm::vec3 result = box.centre;
  for (int i = 0; i < 3; ++i) {
    const float along =
        glm::clamp(glm::dot(d, box.axes[i]), -box.halfExtents[i], box.halfExtents[i]);
    result += box.axes[i] * along;
  }
  return result;
}

namespace {

// Boxes along the world axes: the bounds test is exact, and the contact axis is the one
// of least overlap.
bool AlignedBoxesOverlap(const OrientedBox& a, const OrientedBox& b, BoxContact* contact) {
  const glm::vec3 offset = b.centre - a.centre;
  const glm::vec3 overlap = a.halfExtents + b.halfExtents - glm::abs(offset);
  if (overlap.x < 0.0f || overlap.y < 0.0f || overlap.z < 0.0f) return false;
  if (contact) {
    int axis = 0;
    if (overlap.y < overlap[axis]) axis = 1;
    if (overlap.z < overlap[axis]) axis = 2;
    contact->normal = glm::vec3(0.0f);
    contact->normal[axis] = offset[axis] < 0.0f ? -1.0f : 1.0f;
    contact->depth = overlap[axis];
    contact->point = (ClosestPointInBox(a, b.centre) + ClosestPointInBox(b, a.centre)) * 0.5f;
  }
  return true;
}

}  // namespace

bool BoxesOverlap(const OrientedBox& a, const OrientedBox& b, BoxContact* contact) {
  if (a.aligned && b.aligned) return AlignedBoxesOverlap(a, b, contact);
  AxisSearch search{a, b, b.centre - a.centre};
  for (int i = 0; i < 3; ++i) {
    if (!search.Test(a.axes[i], false)) return false;
  }
  // Boxes turned alike (most of a road's boxes) need only their shared face axes.
  if (a.axes != b.axes) {
    for (int i = 0; i < 3; ++i) {
      if (!search.Test(b.axes[i], false)) return false;
    }
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) {
        if (!search.Test(glm::cross(a.axes[i], b.axes[j]), true)) return false;
      }
    }
  }
  if (contact) {
    contact->normal = search.bestAxis;
    contact->depth = search.bestDepth;
    contact->point = (ClosestPointInBox(a, b.centre) + ClosestPointInBox(b, a.centre)) * 0.5f;
  }
  return true;
}

Ray::Ray(const glm::vec3& from, const glm::vec3& unitDirection)
    : origin(from), direction(unitDirection), inverse(0.0f) {
  for (int i = 0; i < 3; ++i) {
    parallel[i] = direction[i] == 0.0f;
    if (!parallel[i]) inverse[i] = 1.0f / direction[i];
  }
}

bool RayHitsBounds(const Aabb& box, const Ray& ray, float maxDistance) {
  float near = 0.0f;
  float far = maxDistance;
  for (int i = 0; i < 3; ++i) {
    if (ray.parallel[i]) {
      if (ray.origin[i] < box.min[i] || ray.origin[i] > box.max[i]) return false;
      continue;
    }
    float t1 = (box.min[i] - ray.origin[i]) * ray.inverse[i];
    float t2 = (box.max[i] - ray.origin[i]) * ray.inverse[i];
    if (t1 > t2) std::swap(t1, t2);
    near = std::max(near, t1);
    far = std::min(far, t2);
    if (near > far) return false;
  }
  return true;
}

bool RayHitsBox(const OrientedBox& box, const glm::vec3& origin, const glm::vec3& direction,
                float maxDistance, float& distance, glm::vec3& normal) {
  const glm::vec3 d = origin - box.centre;
  float near = -std::numeric_limits<float>::infinity();
  float far = std::numeric_limits<float>::infinity();
  int nearAxis = -1;
  float nearSign = 1.0f;
  for (int i = 0; i < 3; ++i) {
    const float o = glm::dot(d, box.axes[i]);
    const float dir = glm::dot(direction, box.axes[i]);
    const float h = box.halfExtents[i];
    if (std::fabs(dir) < 1e-12f) {
      if (o < -h || o > h) return false;
      continue;
    }
    const float inverse = 1.0f / dir;
    float t1 = (-h - o) * inverse;
    float t2 = (h - o) * inverse;
    // The ray enters through the face it meets first; that face's normal faces the ray.
    const float sign = dir > 0.0f ? -1.0f : 1.0f;
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > near) {
      near = t1;
      nearAxis = i;
      nearSign = sign;
    }
    far = std::min(far, t2);
    if (near > far) return false;
  }
  // Starting inside the box (near < 0), or a box wholly behind the origin, is no hit.
  if (nearAxis < 0 || near < 0.0f || near > maxDistance) return false;
  distance = near;
  normal = box.axes[nearAxis] * nearSign;
  return true;
}

}  // namespace eng
