#include "engine/core/Transform.h"

#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"

namespace eng {
namespace {

float WrapDegrees(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0.0f) d += 360.0f;
  if (d >= 360.0f) d -= 360.0f;
  return d;
}

}  // namespace

glm::quat EulerDegrees(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  const glm::quat yaw = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat pitch = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat roll = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return yaw * pitch * roll;
}

glm::vec3 ToEulerDegrees(const glm::quat& q) {
  // Inverse of yaw(y) * pitch(x) * roll(z): read the angles off the rotation matrix.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // m[col][row]; with R = Ry * Rx * Rz, element (row 1, col 2) = -sin(pitch).
  const float sinPitch = -m[2][1];
  float pitch, yaw, roll;
  if (std::fabs(sinPitch) < 0.99999f) {
    pitch = std::asin(sinPitch);
    yaw = std::atan2(m[2][0], m[2][2]);
    roll = std::atan2(m[0][1], m[1][1]);
  } else {
    // Looking straight up or down: yaw and roll turn about the same axis.
    pitch = sinPitch > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
    yaw = std::atan2(-m[0][2], m[0][0]);
    roll = 0.0f;
  }
  return {WrapDegrees(glm::degrees(pitch)), WrapDegrees(glm::degrees(yaw)),
          WrapDegrees(glm::degrees(roll))};
}

Transform* Transform::Parent() const {
  SceneObject* parent = owner_.Parent();
  return parent ? &parent->GetTransform() : nullptr;
}

glm::mat4 Transform::LocalToWorld() const {
  glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                    glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1.0f), localScale_);
  const Transform* parent = Parent();
  return parent ? parent->LocalToWorld() * local : local;
}

glm::vec3 Transform::Position() const {
  const Transform* parent = Parent();
  return parent ? parent->TransformPoint(localPosition_) : localPosition_;
}

glm::quat Transform::Rotation() const {
  const Transform* parent = Parent();
  return parent ? glm::normalize(parent->Rotation() * localRotation_) : localRotation_;
}

void Transform::SetPosition(const glm::vec3& world) {
  const Transform* parent = Parent();
  localPosition_ = parent ? parent->InverseTransformPoint(world) : world;
}

void Transform::SetRotation(const glm::quat& world) {
  const Transform* parent = Parent();
  localRotation_ = glm::normalize(parent ? glm::inverse(parent->Rotation()) * world : world);
}

void Transform::SetPositionAndRotation(const glm::vec3& world, const glm::quat& rotation) {
  SetPosition(world);
  SetRotation(rotation);
}

void Transform::Translate(const glm::vec3& delta, Space space) {
  const glm::vec3 worldDelta = space == Space::Self ? Rotation() * delta : delta;
  SetPosition(Position() + worldDelta);
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space space) {
  const glm::quat turn = EulerDegrees(eulerDegrees);
  if (space == Space::Self) {
    localRotation_ = glm::normalize(localRotation_ * turn);
  } else {
    SetRotation(turn * Rotation());
  }
}

// Points go up (and down) the parent chain one level at a time: scale, turn, move. That is
// exact for any scales and much cheaper than building and inverting matrices, which matters
// for the traffic that moves every frame.
glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  const glm::vec3 inParent = localPosition_ + localRotation_ * (localScale_ * local);
  const Transform* parent = Parent();
  return parent ? parent->TransformPoint(inParent) : inParent;
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  const Transform* parent = Parent();
  const glm::vec3 inParent = parent ? parent->InverseTransformPoint(world) : world;
  return (glm::inverse(localRotation_) * (inParent - localPosition_)) / localScale_;
}

}  // namespace eng
