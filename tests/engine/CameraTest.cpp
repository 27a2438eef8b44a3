// Which camera draws, and how its matrices map the left-handed world to clip space.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/MeshBuilder.h"

namespace {

// One camera of a case. The defaults leave everything on, so a case names only what differs: {9,
// true, false} is depth 9, enabled, on an inactive object.
struct CameraCase {
  int depth = 0;
  bool enabled = true;
  bool active = true;
  bool parentActive = true;
};

struct ActiveCameraCase {
  const char* what;
  std::vector<CameraCase> cameras;
  int expected;  // index into cameras, -1 for none
};

class ActiveCamera : public ::testing::TestWithParam<ActiveCameraCase> {};

// Builds the cameras in order, each on a child of its own parent, so that the parent can be
// switched off without touching the object's own flag. Both forms of FindActiveCamera, with a
// caller's vector and without, have to agree.
TEST_P(ActiveCamera, IsTheEnabledOneOnAnActiveObjectWithTheHighestDepth) {
  const ActiveCameraCase& c = GetParam();
  eng::Engine engine;
  std::vector<eng::Camera*> made;
  for (std::size_t i = 0; i < c.cameras.size(); ++i) {
    const CameraCase& plan = c.cameras[i];
    eng::SceneObject& parent = engine.CreateObject("rig" + std::to_string(i));
    eng::SceneObject& object = engine.CreateObject("camera" + std::to_string(i), &parent);
    eng::Camera& camera = object.AddComponent<eng::Camera>();
    camera.depth = plan.depth;
    camera.SetEnabled(plan.enabled);
    object.SetActive(plan.active);
    parent.SetActive(plan.parentActive);
    made.push_back(&camera);
  }
  engine.Step();
  std::vector<const eng::Camera*> scratch;
  // -1 is dealt with before the cast, which would turn it into a huge index.
  const eng::Camera* expected =
      c.expected < 0 ? nullptr : made[static_cast<std::size_t>(c.expected)];
  EXPECT_EQ(eng::FindActiveCamera(engine, scratch), expected) << c.what;
  EXPECT_EQ(eng::FindActiveCamera(engine), expected) << c.what;
}

// In the skipped cases the camera that is off has depth 9 against 1, so a search that ignored the
// flag would pick it. The negative depths catch a search that starts from a best depth of 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ActiveCamera,
    ::testing::Values(ActiveCameraCase{"no camera", {}, -1}, ActiveCameraCase{"one", {{}}, 0},
                      ActiveCameraCase{"highest depth", {{0}, {5}, {2}}, 1},
                      ActiveCameraCase{"negative depths", {{-3}, {-1}}, 1},
                      ActiveCameraCase{"equal depth: the first", {{1}, {1}, {0}}, 0},
                      ActiveCameraCase{"disabled one skipped", {{9, false}, {1}}, 1},
                      ActiveCameraCase{"inactive object skipped", {{9, true, false}, {1}}, 1},
                      ActiveCameraCase{"inactive parent skipped", {{9, true, true, false}, {1}}, 1},
                      ActiveCameraCase{"all off", {{1, false}, {2, true, false}}, -1}),
    [](const ::testing::TestParamInfo<ActiveCameraCase>& p) {
      // "equal depth: the first" -> EqualDepthTheFirst
      std::string name;
      bool upper = true;
      for (const char* c = p.param.what; *c; ++c) {
        // Test names cannot hold spaces or punctuation, so these are dropped and the next kept
        // character is made upper case. The casts matter because isalnum and toupper are undefined
        // for a negative char.
        if (!std::isalnum(static_cast<unsigned char>(*c))) {
          upper = true;
          continue;
        }
        name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
        upper = false;
      }
      return name;
    });

TEST(ActiveCameraSwitch, FollowsActivationAndDestroy) {
  // The flow swaps the follow camera and the crash camera by activating objects.
  eng::Engine engine;
  eng::SceneObject& follow = engine.CreateObject("maincamera");
  eng::Camera& followCamera = follow.AddComponent<eng::Camera>();
  eng::SceneObject& crash = engine.CreateObject("deathcam");
  eng::Camera& crashCamera = crash.AddComponent<eng::Camera>();
  crash.SetActive(false);
  engine.Step();
  EXPECT_EQ(eng::FindActiveCamera(engine), &followCamera);

  follow.SetActive(false);
  crash.SetActive(true);
  // No Step since the swap: the search has to see activation at once.
  EXPECT_EQ(eng::FindActiveCamera(engine), &crashCamera);

  follow.SetActive(true);
  followCamera.depth = -1;
  EXPECT_EQ(eng::FindActiveCamera(engine), &crashCamera);
  engine.Destroy(crash);
  EXPECT_EQ(eng::FindActiveCamera(engine), &followCamera);  // destroy pending counts as gone
  engine.Step();
  EXPECT_EQ(eng::FindActiveCamera(engine), &followCamera);
}

struct CameraRig : ::testing::Test {
  eng::Engine engine;
  // Made from engine, so it has to be declared after it. The engine owns the camera; this is only
  // a reference.
  eng::Camera& camera = engine.CreateObject("camera").AddComponent<eng::Camera>();

  glm::vec4 Clip(const glm::vec3& world, float aspect = 16.0f / 9.0f) const {
    return camera.ProjectionMatrix(aspect) * camera.ViewMatrix() * glm::vec4(world, 1.0f);
  }
  // Divides by w, so it suits points in front of the camera; behind it w is negative and the
  // divide would mirror the point.
  glm::vec3 Ndc(const glm::vec3& world) const {
    const glm::vec4 clip = Clip(world);
    return glm::vec3(clip) / clip.w;
  }
};

TEST_F(CameraRig, ForwardIsIntoTheScreenRightIsRightUpIsUp) {
  camera.nearClip = 0.5f;
  camera.farClip = 200.0f;
  const glm::vec3 ahead = Ndc({0, 0, 10});
  EXPECT_NEAR(ahead.x, 0.0f, 1e-5f);
  EXPECT_NEAR(ahead.y, 0.0f, 1e-5f);
  // Depth runs from -1 at the near plane to 1 at the far one, but not evenly: with 0.5 and 200, a
  // point at 10 already lands at about 0.905.
  EXPECT_GT(ahead.z, -1.0f);
  EXPECT_LT(ahead.z, 1.0f);
  EXPECT_GT(Ndc({1, 0, 10}).x, 0.0f);
  EXPECT_GT(Ndc({0, 1, 10}).y, 0.0f);
  EXPECT_LT(Clip({0, 0, -10}).w, 0.0f);  // behind the camera
  EXPECT_NEAR(Ndc({0, 0, 0.5f}).z, -1.0f, 1e-4f);
  EXPECT_NEAR(Ndc({0, 0, 200.0f}).z, 1.0f, 1e-4f);
  EXPECT_LT(Ndc({0, 0, 20}).z, Ndc({0, 0, 40}).z);  // farther is deeper
}

TEST_F(CameraRig, ALensShiftMovesThePictureNotTheDepth) {
  const glm::vec3 before = Ndc({0.4f, -0.3f, 10});
  // The shift applies after the divide, where the picture is 2 wide: -0.4 moves it left by a fifth
  // of its width, at any distance.
  camera.lensShift = {-0.4f, 0.25f};
  const glm::vec3 after = Ndc({0.4f, -0.3f, 10});
  EXPECT_NEAR(after.x, before.x - 0.4f, 1e-5f);
  EXPECT_NEAR(after.y, before.y + 0.25f, 1e-5f);
  EXPECT_NEAR(after.z, before.z, 1e-6f);
  EXPECT_NEAR(Ndc({0, 0, 10}).x, -0.4f, 1e-5f);  // what it looks at, drawn left of the middle
}

TEST_F(CameraRig, FieldOfViewIsVertical) {
  camera.fieldOfView = 90.0f;
  // At 45 degrees up the point is on the top edge, whatever the aspect.
  EXPECT_NEAR(Ndc({0, 10, 10}).y, 1.0f, 1e-4f);
  // Half of 90 degrees has tangent 1, so y is 10 / 10 = 1. A wider aspect may change only x.
  const glm::vec4 wide = Clip({0, 10, 10}, 3.0f);
  EXPECT_NEAR(wide.y / wide.w, 1.0f, 1e-4f);
}

TEST_F(CameraRig, ViewFollowsThePoseButNotTheScale) {
  eng::Transform& t = camera.GetTransform();
  t.SetPosition({5, 2, -3});
  t.SetRotation(eng::EulerDegrees({0, 90, 0}));  // turned right: forward is world +x
  t.SetLocalScale({3, 3, 3});
  const glm::vec3 ahead = Ndc({15, 2, -3});
  EXPECT_NEAR(ahead.x, 0.0f, 1e-5f);
  EXPECT_NEAR(ahead.y, 0.0f, 1e-5f);
  EXPECT_GT(Ndc({15, 2, -4}).x, 0.0f);  // world -z is on the right of a camera facing +x
  // View space has +z ahead, and 15 - 5 = 10. Had the scale of 3 got in, this would be 10 / 3.
  const glm::vec3 eye = glm::vec3(camera.ViewMatrix() * glm::vec4(15, 2, -3, 1));
  EXPECT_NEAR(eye.z, 10.0f, 1e-4f);
}

TEST_F(CameraRig, DegenerateSettingsStillGiveAnInvertibleProjection) {
  // Used as they are, a zero angle or aspect would lead to a divide by zero, so the matrix must be
  // built from usable values instead.
  camera.fieldOfView = 0.0f;
  camera.nearClip = -1.0f;
  camera.farClip = -5.0f;
  for (float aspect : {0.0f, -2.0f, 1.0f}) {
    const glm::mat4 p = camera.ProjectionMatrix(aspect);
    EXPECT_TRUE(std::isfinite(glm::determinant(p)));
    EXPECT_NE(glm::determinant(p), 0.0f);
  }
}

TEST_F(CameraRig, FrontFacesAppearClockwiseOnTheScreen) {
  // The renderer culls with clockwise front faces; this pins that to the mesh winding rule.
  camera.GetTransform().SetPosition({0.3f, 0.2f, -4.0f});
  const eng::MeshData box = eng::PrimitiveMesh(eng::Shape::Box);
  int facing = 0;
  for (std::size_t i = 0; i < box.positions.size(); i += 3) {
    const glm::vec3 a = Ndc(box.positions[i]), b = Ndc(box.positions[i + 1]),
                    c = Ndc(box.positions[i + 2]);
    // Twice the triangle's area, negative when its corners run clockwise with y up: (0,0), (0,1),
    // (1,0) gives 0 * 0 - 1 * 1 = -1.
    const float signedArea = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    const glm::vec3 toCamera = camera.GetTransform().Position() - box.positions[i];
    // Found from the normal in world space, without the projection, so the winding on screen is
    // checked against something independent of it.
    const bool front = glm::dot(box.normals[i], toCamera) > 0.0f;
    if (front) ++facing;
    EXPECT_EQ(signedArea < 0.0f, front) << "triangle " << i / 3;
  }
  // Without this, a view in which no triangle faced the camera would pass and show nothing about
  // front faces.
  EXPECT_GT(facing, 0);
}

}  // namespace
