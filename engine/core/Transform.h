#pragma once
// Position, rotation and scale of a scene object relative to its parent, and the world
// pose derived from the parent chain. Axes: +x right, +y up, +z forward. Angles in degrees.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

class SceneObject;

enum class Space { Self, World };

// Rotation from Euler angles in degrees: roll about z first, then pitch about x, then yaw
// about y.
glm::quat EulerDegrees(const glm::vec3& degrees);
// The Euler angles (each in [0, 360)) of a rotation, in the order of EulerDegrees.
glm::vec3 ToEulerDegrees(const glm::quat& rotation);

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& Owner() const { return owner_; }
  // The parent's transform, or nullptr for a root object.
  Transform* Parent() const;

  const glm::vec3& LocalPosition() const { return localPosition_; }
  const glm::quat& LocalRotation() const { return localRotation_; }
  const glm::vec3& LocalScale() const { return localScale_; }
  void SetLocalPosition(const glm::vec3& p) { localPosition_ = p; }
  void SetLocalRotation(const glm::quat& r) { localRotation_ = glm::normalize(r); }
  void SetLocalScale(const glm::vec3& s) { localScale_ = s; }
  glm::vec3 LocalEulerAngles() const { return ToEulerDegrees(localRotation_); }
  void SetLocalEulerAngles(const glm::vec3& degrees) { localRotation_ = EulerDegrees(degrees); }

  glm::vec3 Position() const;
  glm::quat Rotation() const;
  glm::vec3 EulerAngles() const { return ToEulerDegrees(Rotation()); }
  void SetPosition(const glm::vec3& world);
  void SetRotation(const glm::quat& world);
  void SetPositionAndRotation(const glm::vec3& world, const glm::quat& rotation);

  glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }

  // Moves by `delta`, given in the object's own axes (Self) or in world axes.
  void Translate(const glm::vec3& delta, Space space = Space::Self);
  // Turns by Euler angles in degrees, about the object's own axes (Self) or world axes.
  void Rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);

  glm::mat4 LocalToWorld() const;
  glm::mat4 WorldToLocal() const { return glm::inverse(LocalToWorld()); }
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 TransformDirection(const glm::vec3& local) const { return Rotation() * local; }

 private:
  SceneObject& owner_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
};

}  // namespace eng
