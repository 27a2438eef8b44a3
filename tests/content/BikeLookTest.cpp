// The bikes' looks: every part of a bike's body (wheels, frame, seat, bars, lights) is
// joined to the rest, as one machine, with nothing floating beside it.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include <glm/gtc/matrix_inverse.hpp>

#include "content/ride/BikeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/prefs/Preferences.h"
#include "game/garage/SaveLoadMotoWexlo.h"
#include "game/run/CrabMovement.h"

namespace {

// Whether `p`, in a primitive's unit cube (MeshRenderer.h), lies in the primitive.
bool Inside(eng::Shape shape, const glm::vec3& p) {
  const bool inCube = std::fabs(p.x) <= 0.5f && std::fabs(p.y) <= 0.5f && std::fabs(p.z) <= 0.5f;
  switch (shape) {
    case eng::Shape::Box: return inCube;
    case eng::Shape::Sphere: return glm::length(p) <= 0.5f;
    case eng::Shape::Cylinder:
      return std::fabs(p.y) <= 0.5f && glm::length(glm::vec2(p.x, p.z)) <= 0.5f;
    case eng::Shape::Wedge: return inCube && p.y <= p.z;  // under the slope
    case eng::Shape::Quad:
    case eng::Shape::Mesh: break;
  }
  return false;
}

// Points on the surface of a primitive (and its centre), in its unit cube.
std::vector<glm::vec3> Samples(eng::Shape shape) {
  std::vector<glm::vec3> points;
  const float h = 0.5f;
  if (shape == eng::Shape::Sphere) {
    points.push_back(glm::vec3(0.0f));
    for (int axis = 0; axis < 3; ++axis) {
      for (float s : {-h, h}) {
        glm::vec3 p(0.0f);
        p[axis] = s;
        points.push_back(p);
      }
    }
    const float d = h / std::sqrt(3.0f);
    for (float x : {-d, d})
      for (float y : {-d, d})
        for (float z : {-d, d}) points.push_back({x, y, z});
    return points;
  }
  if (shape == eng::Shape::Cylinder) {
    for (float y : {-h, 0.0f, h}) {
      points.push_back({0.0f, y, 0.0f});
      for (int i = 0; i < 8; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 8.0f;
        points.push_back({h * std::cos(a), y, h * std::sin(a)});
      }
    }
    return points;
  }
  for (float x : {-h, 0.0f, h}) {
    for (float y : {-h, 0.0f, h}) {
      for (float z : {-h, 0.0f, h}) {
        if (Inside(shape, {x, y, z})) points.push_back({x, y, z});
      }
    }
  }
  return points;
}

class BikeLook : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    eng::Preferences::SetCurrent(&prefs);
    SaveLoadMotoWexlo::SeedFirstLaunch();
  }
  void TearDown() override { eng::Preferences::SetCurrent(nullptr); }
  eng::Preferences prefs;
};

TEST_P(BikeLook, EveryPartOfTheBodyIsJoinedToTheRest) {
  eng::Engine engine;
  eng::SceneObject& holder = engine.CreateObject("Motos");
  CrabMovement& rider = content::BuildBike(engine, holder, static_cast<MotoType>(GetParam()));
  eng::SceneObject& body = *rider.motoMesh;
  // The machine's solid parts: not the rider on it, not the light it casts.
  std::vector<eng::MeshRenderer*> all;
  body.GetComponentsInChildren(all, true);
  std::vector<const eng::MeshRenderer*> parts;
  for (const eng::MeshRenderer* part : all) {
    bool onRider = false;
    for (const eng::Transform* t = &part->GetTransform(); t; t = t->Parent()) {
      onRider = onRider || &t->Owner() == rider.player.Get();
    }
    if (!onRider && !part->additive && part->shape != eng::Shape::Mesh) parts.push_back(part);
  }
  ASSERT_GT(parts.size(), 6u);
  // Two parts are joined when a point of one's surface lies within the other, a little
  // inside its surface: resting on a single point (a seat on the top of a ball) is not.
  std::vector<std::size_t> group(parts.size());
  std::iota(group.begin(), group.end(), 0);
  auto root = [&](std::size_t i) {
    while (group[i] != i) i = group[i];
    return i;
  };
  for (std::size_t a = 0; a < parts.size(); ++a) {
    const glm::mat4 fromA = parts[a]->WorldMatrix();
    for (std::size_t b = 0; b < parts.size(); ++b) {
      if (a == b) continue;
      const glm::mat4 intoB = glm::inverse(parts[b]->WorldMatrix());
      for (const glm::vec3& p : Samples(parts[a]->shape)) {
        const glm::vec3 q(intoB * (fromA * glm::vec4(p, 1.0f)));
        if (Inside(parts[b]->shape, q * 1.02f)) {
          group[root(a)] = root(b);
          break;
        }
      }
    }
  }
  std::vector<std::string> apart;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (root(i) != root(0)) apart.push_back(parts[i]->Owner().Name());
  }
  EXPECT_TRUE(apart.empty()) << "not joined to " << parts[0]->Owner().Name() << ": "
                             << ::testing::PrintToString(apart);
}

INSTANTIATE_TEST_SUITE_P(EachBike, BikeLook, ::testing::Values(0, 1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& p) {
                           return content::BikeObjectName(static_cast<MotoType>(p.param));
                         });

}  // namespace
