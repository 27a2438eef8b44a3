// The mesh library, the primitives' geometry, the mesh builder and the mesh renderer's data.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshBuilder.h"
#include "engine/graphics/MeshLibrary.h"
#include "engine/graphics/MeshRenderer.h"

namespace {

// The order of the corners gives (1,0,0) x (0,1,0) = +z, opposite to the -z direction passed last.
// The mesh has 3 positions, 3 normals and no colours, which the broken meshes below count on.
eng::MeshData Triangle() {
  eng::MeshBuilder builder;
  builder.AddTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1});
  return builder.Take();
}

TEST(MeshLibrary, IsOnePerEngineAndOutlivesSceneLoads) {
  eng::Engine engine;
  engine.Scenes().Add("A", [](eng::Engine& e) { e.CreateObject("a"); });
  // This must be asked before the first call of Of, which makes the library; OfIfAny only looks
  // for one.
  EXPECT_EQ(eng::MeshLibrary::OfIfAny(engine), nullptr);
  eng::MeshLibrary& library = eng::MeshLibrary::Of(engine);
  EXPECT_EQ(&eng::MeshLibrary::Of(engine), &library);
  EXPECT_EQ(eng::MeshLibrary::OfIfAny(engine), &library);
  const eng::MeshId id = library.Add("tri", Triangle());

  // LoadScene only requests the scene. The switch comes at the end of the step, so the checks mean
  // something only after it.
  ASSERT_TRUE(engine.LoadScene("A"));
  engine.Step();
  EXPECT_EQ(eng::MeshLibrary::OfIfAny(engine), &library);
  EXPECT_EQ(library.Find("tri"), id);

  eng::Engine other;
  EXPECT_EQ(eng::MeshLibrary::OfIfAny(other), nullptr);
}

TEST(MeshLibrary, ANewEngineNeverSeesALibraryOfAGoneOne) {
  auto first = std::make_unique<eng::Engine>();
  eng::MeshLibrary::Of(*first).Add("tri", Triangle());
  first.reset();
  eng::Engine second;  // may well sit where the first one was
  EXPECT_EQ(eng::MeshLibrary::OfIfAny(second), nullptr);
  EXPECT_EQ(eng::MeshLibrary::Of(second).Count(), 0u);
}

TEST(MeshLibrary, AddsFindsAndReplacesByName) {
  eng::Engine engine;
  eng::MeshLibrary& library = eng::MeshLibrary::Of(engine);
  const eng::MeshId tri = library.Add("tri", Triangle());
  eng::MeshBuilder boxBuilder;
  boxBuilder.AddBox({0, 0, 0}, {2, 1, 4});
  const eng::MeshId box = library.Add("box", boxBuilder.Take());
  ASSERT_FALSE(tri.IsNone());
  ASSERT_FALSE(box.IsNone());
  EXPECT_FALSE(tri == box);
  EXPECT_EQ(library.Find("box"), box);
  EXPECT_TRUE(library.Find("Box").IsNone());
  // A box has 6 faces of 2 triangles each.
  EXPECT_EQ(library.Get(box)->TriangleCount(), 12u);
  EXPECT_EQ(library.Revision(box), 1u);

  eng::MeshBuilder bigger;
  bigger.AddBox({0, 0, 0}, {2, 1, 4});
  bigger.AddBox({0, 1, 0}, {1, 1, 1});
  // Adding under a known name replaces the mesh but keeps its id, so ids already handed out lead
  // to the new one. The revision goes from 1 to 2, which lets a holder notice the change, and the
  // count stays at 2.
  EXPECT_EQ(library.Add("box", bigger.Take()), box);
  EXPECT_EQ(library.Get(box)->TriangleCount(), 24u);
  EXPECT_EQ(library.Revision(box), 2u);
  EXPECT_EQ(library.Count(), 2u);

  EXPECT_EQ(library.Get(eng::MeshId{}), nullptr);
  EXPECT_EQ(library.Get(eng::MeshId{99}), nullptr);
  // An unknown id has revision 0, which no stored mesh can be mistaken for, as the first Add gives
  // 1.
  EXPECT_EQ(library.Revision(eng::MeshId{99}), 0u);
}

// The last field is a piece of the text that MeshProblem must return; the first only labels a
// failed check.
struct BadMeshCase {
  const char* what;
  eng::MeshData mesh;
  const char* problem;
};

// After the empty mesh, each case takes a fresh sound triangle and breaks one thing, so the
// problem reported can only come from that.
std::vector<BadMeshCase> BadMeshes() {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<BadMeshCase> cases;
  cases.push_back({"empty", {}, "no triangles"});
  eng::MeshData m = Triangle();
  m.normals.pop_back();
  cases.push_back({"normals short", m, "3 positions but 2 normals"});
  m = Triangle();
  // Colours may be missing altogether, but if there are some, there must be one for each position.
  m.colours = {glm::vec4(1.0f)};
  cases.push_back({"colours short", m, "3 positions but 1 colours"});
  m = Triangle();
  m.indices = {0, 1};
  cases.push_back({"partial triangle", m, "2 corners"});
  m = Triangle();
  // Three vertices are numbered 0 to 2, so 3 is the first index out of range.
  m.indices = {0, 1, 3};
  cases.push_back({"index out of range", m, "index 3 beyond the 3 vertices"});
  m = Triangle();
  m.positions[1].y = nan;
  cases.push_back({"nan position", m, "not a finite number"});
  m = Triangle();
  m.normals[0].x = std::numeric_limits<float>::infinity();
  cases.push_back({"infinite normal", m, "not a finite number"});
  return cases;
}

TEST(MeshLibrary, RefusesBrokenMeshesAndKeepsWhatItHad) {
  eng::Engine engine;
  eng::MeshLibrary& library = eng::MeshLibrary::Of(engine);
  const eng::MeshId kept = library.Add("kept", Triangle());
  for (const BadMeshCase& c : BadMeshes()) {
    EXPECT_NE(eng::MeshProblem(c.mesh).find(c.problem), std::string::npos)
        << c.what << ": " << eng::MeshProblem(c.mesh);
    // A new capture for each mesh, so that a message from an earlier case cannot satisfy the
    // check.
    eng::LogCapture log;
    EXPECT_TRUE(library.Add("broken", c.mesh).IsNone()) << c.what;
    // A refused replacement returns no id even though the name is known; the old mesh stays, still
    // at revision 1.
    EXPECT_TRUE(library.Add("kept", c.mesh).IsNone()) << c.what;
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "mesh \"kept\" refused")) << c.what;
  }
  EXPECT_TRUE(library.Find("broken").IsNone());
  EXPECT_EQ(library.Get(kept)->positions, Triangle().positions);
  EXPECT_EQ(library.Revision(kept), 1u);
  EXPECT_EQ(eng::MeshProblem(Triangle()), "");
}

// --- Primitives ----------------------------------------------------------------------

class Primitive : public ::testing::TestWithParam<eng::Shape> {};

TEST_P(Primitive, FillsItsUnitCubeWithOutwardFacingTriangles) {
  const eng::MeshData mesh = eng::PrimitiveMesh(GetParam());
  ASSERT_EQ(eng::MeshProblem(mesh), "");
  // The bounds start inside out, so the first vertex sets both of them.
  glm::vec3 lo(1e9f), hi(-1e9f), areaSum(0.0f);
  // Takes every three positions as one triangle without reading the indices, so it holds only for
  // meshes that share no vertices between triangles.
  for (std::size_t i = 0; i < mesh.positions.size(); i += 3) {
    const glm::vec3 a = mesh.positions[i], b = mesh.positions[i + 1], c = mesh.positions[i + 2];
    // The cross product points to the side the winding faces, and its length is twice the
    // triangle's area.
    const glm::vec3 facing = glm::cross(b - a, c - a);
    areaSum += facing;
    const glm::vec3 centroid = (a + b + c) / 3.0f;
    for (int k = 0; k < 3; ++k) {
      lo = glm::min(lo, mesh.positions[i + k]);
      hi = glm::max(hi, mesh.positions[i + k]);
      EXPECT_NEAR(glm::length(mesh.normals[i + k]), 1.0f, 1e-5f);
      // Only the sign is checked: on a curved shape a vertex normal may lean away from the flat
      // triangle's own.
      EXPECT_GT(glm::dot(facing, mesh.normals[i + k]), 0.0f) << "triangle " << i / 3;
    }
    // Every primitive is convex around a point inside it, so each face looks away from it.
    if (GetParam() != eng::Shape::Quad) {
      // The wedge's slope runs from y = -0.5 at the back to y = 0.5 at the front and so passes
      // through the origin, where the product for the slope would be 0. The point (0, -0.2, 0.2)
      // lies below the slope, inside the solid.
      const glm::vec3 inside =
          GetParam() == eng::Shape::Wedge ? glm::vec3(0, -0.2f, 0.2f) : glm::vec3(0.0f);
      EXPECT_GT(glm::dot(facing, centroid - inside), 0.0f) << "triangle " << i / 3;
    }
  }
  // The quad lies in the plane y = 0, so both its bounds on that axis are 0; the other shapes
  // reach from -0.5 to 0.5 on all three.
  const float flatY = GetParam() == eng::Shape::Quad ? 0.0f : -0.5f;
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(lo[axis], axis == 1 ? flatY : -0.5f, 1e-5f);
    EXPECT_NEAR(hi[axis], axis == 1 ? -flatY : 0.5f, 1e-5f);
  }
  if (GetParam() != eng::Shape::Quad) {
    // A closed surface: the area vectors of its faces cancel out.
    EXPECT_NEAR(glm::length(areaSum), 0.0f, 1e-4f);
  } else {
    EXPECT_NEAR(areaSum.y, 2.0f, 1e-5f);  // two triangles of area 1/2, facing up, times 2
  }
}

// The names are picked by the enum's number, so they must stand in the enum's order, and a shape
// added to the suite needs its name here. GoogleTest wants the names unique and made of letters,
// digits or underscores.
std::string ShapeName(const ::testing::TestParamInfo<eng::Shape>& info) {
  const char* names[] = {"Box", "Cylinder", "Wedge", "Quad", "Sphere"};
  return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Shapes, Primitive,
                         ::testing::Values(eng::Shape::Box, eng::Shape::Cylinder, eng::Shape::Wedge,
                                           eng::Shape::Quad, eng::Shape::Sphere),
                         ShapeName);

TEST(PrimitiveShapes, TheWedgeClimbsTowardsForward) {
  const eng::MeshData wedge = eng::PrimitiveMesh(eng::Shape::Wedge);
  for (const glm::vec3& p : wedge.positions) {
    if (p.y > 0.0f) {
      EXPECT_FLOAT_EQ(p.z, 0.5f);  // the top edge is at the front
    }
  }
  // Shape::Mesh has no geometry of its own, which is why it is not in the suite above.
  EXPECT_TRUE(eng::PrimitiveMesh(eng::Shape::Mesh).positions.empty());
}

// The first triangle is added before a colour is set. Setting one later must fill in white for
// those 3 vertices, or the colours would be fewer than the positions and the mesh would be
// refused.
TEST(MeshBuilder, ColoursEveryVertexOnceAColourIsSet) {
  eng::MeshBuilder builder;
  builder.AddTriangle({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0});
  EXPECT_TRUE(builder.Data().colours.empty());
  builder.SetColour({1, 0, 0, 1}).AddBox({0, 0, 0}, {1, 1, 1});
  const eng::MeshData mesh = builder.Take();
  ASSERT_EQ(eng::MeshProblem(mesh), "");
  ASSERT_EQ(mesh.colours.size(), mesh.positions.size());
  EXPECT_EQ(mesh.colours[0], glm::vec4(1.0f));
  EXPECT_EQ(mesh.colours.back(), glm::vec4(1, 0, 0, 1));
}

TEST(MeshBuilder, KeepsFacesOutwardThroughAnyPlacement) {
  // Corners given in the "wrong" order, a mirroring placement, a squashed one.
  eng::MeshBuilder builder;
  // In the order given the corners turn towards +y, as (0,0,1) x (1,0,1) = (0,1,0), while the quad
  // is to face -y.
  builder.AddQuad({0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}, {0, -1, 0});
  // The negative x scale mirrors the shape and so reverses the winding of its triangles, which has
  // to be turned back.
  builder.AddShape(eng::Shape::Wedge, glm::scale(glm::mat4(1.0f), {-2.0f, 1.0f, 1.0f}));
  builder.AddShape(eng::Shape::Cylinder, glm::translate(glm::mat4(1.0f), {5, 0, 0}) *
                                             glm::scale(glm::mat4(1.0f), {1.0f, 0.1f, 3.0f}));
  // Squashed to no height at all, the box adds no triangles, not even its top and bottom: the
  // count below has no term for it.
  builder.AddShape(eng::Shape::Box, glm::scale(glm::mat4(1.0f), {1.0f, 0.0f, 1.0f}));
  const eng::MeshData mesh = builder.Take();
  ASSERT_EQ(eng::MeshProblem(mesh), "");
  EXPECT_EQ(mesh.TriangleCount(), 2u + eng::PrimitiveMesh(eng::Shape::Wedge).TriangleCount() +
                                      eng::PrimitiveMesh(eng::Shape::Cylinder).TriangleCount());
  for (std::size_t i = 0; i < mesh.positions.size(); i += 3) {
    const glm::vec3 facing = glm::cross(mesh.positions[i + 1] - mesh.positions[i],
                                        mesh.positions[i + 2] - mesh.positions[i]);
    // Winding and normal must agree after each placement, and the normals must be back at length 1
    // after the uneven scales.
    EXPECT_GT(glm::dot(facing, mesh.normals[i]), 0.0f) << "triangle " << i / 3;
    EXPECT_NEAR(glm::length(mesh.normals[i]), 1.0f, 1e-5f);
  }
  EXPECT_EQ(mesh.normals[0], glm::vec3(0, -1, 0));
}

// --- Renderer data -------------------------------------------------------------------

TEST(MeshRenderer, PlacesItsShapeAndMixesItsColours) {
  eng::Engine engine;
  eng::SceneObject& parent = engine.CreateObject("car");
  parent.GetTransform().SetPosition({10, 0, 0});
  eng::SceneObject& body = engine.CreateObject("body", &parent);
  body.GetTransform().SetLocalScale({2, 2, 2});
  auto& renderer = body.AddComponent<eng::MeshRenderer>();
  renderer.size = {1.0f, 0.5f, 4.0f};
  renderer.centre = {0.0f, 0.25f, 0.0f};
  // The unit cube's top front corner lands on the scaled, shifted box's corner.
  const glm::vec3 corner = glm::vec3(renderer.WorldMatrix() * glm::vec4(0.5f, 0.5f, 0.5f, 1));
  // Size first, then centre, then the transforms: (0.5, 0.5, 0.5) becomes (0.5, 0.25, 2), then
  // (0.5, 0.5, 2), doubled to (1, 1, 4), and the parent's 10 along x gives (11, 1, 4).
  EXPECT_NEAR(glm::distance(corner, glm::vec3(11.0f, 1.0f, 4.0f)), 0.0f, 1e-5f);

  renderer.colour = {0.5f, 1.0f, 1.0f, 0.5f};
  EXPECT_EQ(renderer.FinalColour(), glm::vec4(0.5f, 1.0f, 1.0f, 0.5f));
  auto paint = std::make_shared<eng::Material>();
  paint->colour = {1.0f, 0.2f, 0.4f, 1.0f};
  renderer.material = paint;
  auto& twin = engine.CreateObject("twin").AddComponent<eng::MeshRenderer>();
  twin.material = paint;
  paint->colour = {0.0f, 1.0f, 0.5f, 1.0f};  // repainting the shared material repaints both
  // The renderer's own colour and the material's are multiplied part by part: (0.5, 1, 1, 0.5)
  // times (0, 1, 0.5, 1). The half alpha is the renderer's own, so the twin does not have it.
  EXPECT_EQ(renderer.FinalColour(), glm::vec4(0.0f, 1.0f, 0.5f, 0.5f));
  EXPECT_EQ(twin.FinalColour(), glm::vec4(0.0f, 1.0f, 0.5f, 1.0f));

  EXPECT_TRUE(renderer.ShouldDraw());
  renderer.visible = false;
  EXPECT_FALSE(renderer.ShouldDraw());
  renderer.visible = true;
  // Switching off the parent is enough: the body's own active flag is not touched.
  parent.SetActive(false);
  EXPECT_FALSE(renderer.ShouldDraw());
  parent.SetActive(true);
  renderer.SetEnabled(false);
  EXPECT_FALSE(renderer.ShouldDraw());
}

// Each light has an ambient colour of its own, so the colour returned tells which light was
// chosen. The red one is on an inactive object and the green one is disabled, so the blue one is
// used although it was added after both.
TEST(Light, TheFirstEnabledLightOnAnActiveObjectLights) {
  eng::Engine engine;
  const eng::Lighting defaults;
  EXPECT_EQ(eng::ActiveLighting(engine).direction, defaults.direction);

  eng::SceneObject& off = engine.CreateObject("off");
  off.AddComponent<eng::Light>().lighting.ambient = glm::vec3(1, 0, 0);
  off.SetActive(false);
  eng::SceneObject& rig = engine.CreateObject("rig");
  eng::SceneObject& sun = engine.CreateObject("sun", &rig);
  auto& disabled = sun.AddComponent<eng::Light>();
  disabled.lighting.ambient = glm::vec3(0, 1, 0);
  disabled.SetEnabled(false);
  sun.AddComponent<eng::Light>().lighting.ambient = glm::vec3(0, 0, 1);
  engine.CreateObject("later").AddComponent<eng::Light>().lighting.ambient = glm::vec3(1);
  EXPECT_EQ(eng::ActiveLighting(engine).ambient, glm::vec3(0, 0, 1));
  // The sun goes dark through its inactive parent, and the choice moves on to the next light, the
  // white one.
  rig.SetActive(false);
  EXPECT_EQ(eng::ActiveLighting(engine).ambient, glm::vec3(1));
}

}  // namespace
