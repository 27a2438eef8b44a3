// The renderer in a real GL ES context (under Xvfb in the tests): what lands in which pixel.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshBuilder.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DebugOverlay.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRect.h"
#include "render/Renderer.h"
#include "render/Window.h"
#include "tests/support/TempDir.h"
#include "tests/window/PngImage.h"

namespace {

// The tests name fixed pixels and compare positions by hand, so the window, the screen size given
// to the engine and the size of the pixels read back must all be this one size.
constexpr int kWidth = 320;
constexpr int kHeight = 240;

// Colours as 0..255 screen values.
glm::ivec3 Screen(const glm::vec3& c) { return glm::ivec3(glm::round(c * 255.0f)); }

// The sRGB curve, from a screen value in 0..1 to linear light, straight near black and a power
// curve above. ToScreen is its inverse. The tests need both to work out what shading done in
// linear light should look like on screen.
float ToLinear(float c) {
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
// For example, half of full light comes back as about 0.735, which is 188 of 255 and not 128. That
// gap is what lets a test tell linear shading from shading done on screen values.
float ToScreen(float c) {
  return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

// One window and one renderer serve the whole suite, while each test gets a fresh engine and so an
// empty scene. A test builds its scene with the Add helpers, calls Draw, then looks at pixels with
// At and Centre. Whatever a test sets on the renderer itself outlives that test.
class RendererTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string why;
    render::WindowSettings settings;
    settings.width = kWidth;
    settings.height = kHeight;
    settings.resizable = false;
    settings.vsync = false;
    // Held as raw pointers because they are static and are freed by hand in TearDownTestSuite.
    // Failing to open a window is not an error here: the reason is kept, and SetUp skips each test
    // with it.
    window_ = render::Window::Open(settings, why).release();
    if (!window_) {
      skipWhy_ = why;
      return;
    }
    renderer_ = render::Renderer::Create(why).release();
    // With a window open there is no excuse for having no renderer, so this fails instead of
    // skipping.
    ASSERT_NE(renderer_, nullptr) << why;
  }
  // The renderer goes first, while the window and its GL context still exist, in the reverse order
  // of their making. Both pointers are null when no window opened, and deleting null does nothing.
  static void TearDownTestSuite() {
    delete renderer_;
    renderer_ = nullptr;
    delete window_;
    window_ = nullptr;
  }
  void SetUp() override {
    if (!window_) GTEST_SKIP() << "no window: " << skipWhy_;
    // A display that scales its windows would give a framebuffer of another size, and each pixel
    // position in the tests would then be off.
    ASSERT_EQ(window_->FramebufferSize(), glm::ivec2(kWidth, kHeight));
    engine_ = std::make_unique<eng::Engine>();
    engine_->GetInput().SetScreenSize({kWidth, kHeight});
  }

  eng::Engine& Engine() { return *engine_; }

  // A camera at the origin looking along +z, and a light that travels along +z (so faces
  // looking back at the camera are lit head-on), no ambient light.
  eng::Camera& AddCamera(const glm::vec4& clear = {0.1f, 0.2f, 0.3f, 1.0f}) {
    eng::Camera& camera = Engine().CreateObject("camera").AddComponent<eng::Camera>();
    camera.clearColour = clear;
    camera.fogEnd = 0.0f;  // no fog unless a test wants it
    return camera;
  }
  eng::Light& AddLight(const glm::vec3& direction = {0, 0, 1}, float ambient = 0.0f) {
    eng::Light& light = Engine().CreateObject("sun").AddComponent<eng::Light>();
    light.lighting.direction = direction;
    light.lighting.colour = glm::vec3(1.0f);
    light.lighting.ambient = glm::vec3(ambient);
    return light;
  }
  // The size goes into the renderer and only the position into the transform, so a test can change
  // the local scale afterwards to mirror or shrink the shape on top of its size.
  eng::MeshRenderer& AddShape(eng::Shape shape, const glm::vec3& position, const glm::vec3& size,
                              const glm::vec4& colour) {
    eng::SceneObject& object = Engine().CreateObject("shape");
    object.GetTransform().SetPosition(position);
    eng::MeshRenderer& renderer = object.AddComponent<eng::MeshRenderer>();
    renderer.shape = shape;
    renderer.size = size;
    renderer.colour = colour;
    return renderer;
  }

  // Draws the scene and copies the finished frame into pixels_, so At and Centre show the last
  // Draw and not later changes to the scene. A failed check here leaves only this helper; the
  // calling test carries on.
  void Draw() {
    renderer_->Draw(Engine(), {kWidth, kHeight});
    ASSERT_EQ(renderer_->ReadPixels(pixels_), glm::ivec2(kWidth, kHeight));
  }
  // Four bytes a pixel, rows from the top, with the fourth byte left out of the result. The centre
  // (160, 120) starts at byte (120 * 320 + 160) * 4 = 154240. There is no range check: x must stay
  // below kWidth and y below kHeight.
  glm::ivec3 At(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
  }
  glm::ivec3 Centre() const { return At(kWidth / 2, kHeight / 2); }

  static render::Window* window_;
  static render::Renderer* renderer_;
  static std::string skipWhy_;
  std::unique_ptr<eng::Engine> engine_;
  std::vector<std::uint8_t> pixels_;
};

render::Window* RendererTest::window_ = nullptr;
render::Renderer* RendererTest::renderer_ = nullptr;
std::string RendererTest::skipWhy_;

// Compares channel by channel, with the tolerance itself still accepted, to leave room for
// rounding on the way through the GPU. The empty description lets gmock make one from the
// matcher's name, and the listener adds the colour that was found.
MATCHER_P2(NearColour, expected, tolerance, "") {
  const glm::ivec3 d = glm::abs(arg - expected);
  *result_listener << "(" << arg.x << ", " << arg.y << ", " << arg.z << ")";
  return d.x <= tolerance && d.y <= tolerance && d.z <= tolerance;
}

TEST_F(RendererTest, ClearsToTheCameraColourOrToTheNightWithoutOne) {
  // Nothing is in the engine yet, so this frame has no camera. Opposite corners are checked to
  // show that the clear reaches the whole frame.
  Draw();
  const glm::ivec3 night = Screen(glm::vec3(render::Renderer::kNoCameraColour));
  EXPECT_THAT(At(0, 0), NearColour(night, 1));
  EXPECT_THAT(At(kWidth - 1, kHeight - 1), NearColour(night, 1));
  AddCamera({0.2f, 0.4f, 0.6f, 1.0f});
  Draw();
  EXPECT_THAT(Centre(), NearColour(Screen({0.2f, 0.4f, 0.6f}), 1));
  EXPECT_EQ(renderer_->ShapesDrawn(), 0u);
}

TEST_F(RendererTest, AFaceLitHeadOnShowsItsColourAndShadingWorksInLinearLight) {
  AddCamera();
  eng::Light& light = AddLight();
  // The box is 2 across and centred at z = 5, so the face the camera sees lies at z = 4 with its
  // normal straight against the light. All the light counts, and the colour should come out
  // unchanged as 204, 51, 26.
  eng::MeshRenderer& box =
      AddShape(eng::Shape::Box, {0, 0, 5}, glm::vec3(2), {0.8f, 0.2f, 0.1f, 1.0f});
  Draw();
  EXPECT_EQ(renderer_->ShapesDrawn(), 1u);
  EXPECT_THAT(Centre(), NearColour(Screen({0.8f, 0.2f, 0.1f}), 2));

  // Light at 60 degrees to the face: half the light, in linear terms.
  box.colour = glm::vec4(1.0f);
  // The direction has length 1, and its part along z is 0.5, which is the cosine between the light
  // and the face's normal.
  light.lighting.direction = {0.0f, -std::sin(glm::radians(60.0f)), 0.5f};
  Draw();
  // About 188. Shading done directly on screen values would give 128, far outside the tolerance.
  const int half = static_cast<int>(std::round(ToScreen(0.5f) * 255.0f));
  EXPECT_THAT(Centre(), NearColour(glm::ivec3(half), 2));

  // Ambient light alone, and glowing shapes that ignore the light.
  light.lighting.direction = {0, 0, -1};  // from the front: the camera's side is dark
  // The light now comes from behind the visible face and adds nothing to it. What is left is 0.6
  // taken to linear (about 0.319), times 0.25 (about 0.080), and back to the screen as 80.
  light.lighting.ambient = glm::vec3(0.25f);
  box.colour = {0.6f, 0.6f, 0.6f, 1.0f};
  Draw();
  const int ambient = static_cast<int>(std::round(ToScreen(ToLinear(0.6f) * 0.25f) * 255.0f));
  EXPECT_THAT(Centre(), NearColour(glm::ivec3(ambient), 2));
  // The light and the ambient stay as they were, so getting the full 0.6 (153) shows that neither
  // is applied.
  box.unlit = true;
  Draw();
  EXPECT_THAT(Centre(), NearColour(Screen(glm::vec3(0.6f)), 2));
}

TEST_F(RendererTest, OnlyTheOutsideOfAShapeIsDrawnEvenWhenMirrored) {
  AddCamera({0, 0, 0, 1});
  AddLight();
  eng::MeshRenderer& room = AddShape(eng::Shape::Box, {0, 0, 0}, glm::vec3(20), {1, 1, 1, 1});
  Draw();  // the camera is inside the box: every face looks away from it
  EXPECT_THAT(Centre(), NearColour(glm::ivec3(0), 1));

  room.Owner().GetTransform().SetPosition({0, 0, 30});
  // A negative scale on one axis reverses the winding of every triangle. Unless the renderer
  // allows for that, it would take the near face for a back face and drop it, and the centre would
  // stay black.
  room.Owner().GetTransform().SetLocalScale({-1, 1, 1});
  Draw();  // mirrored along x, seen from outside
  EXPECT_THAT(Centre(), NearColour(glm::ivec3(255), 2));
  // With no height left the box lies in the plane y = 0, which also holds the camera, so it is
  // seen exactly edge-on. Its scale has determinant zero and is neither mirrored nor unmirrored.
  room.Owner().GetTransform().SetLocalScale({1, 0, 1});
  Draw();  // flattened to nothing
  EXPECT_THAT(Centre(), NearColour(glm::ivec3(0), 1));
}

TEST_F(RendererTest, NearerShapesHideFartherOnesAndSeeThroughOnesBlend) {
  AddCamera({0, 0, 0, 1});
  AddLight();
  AddShape(eng::Shape::Box, {0, 0, 8}, glm::vec3(2), {1, 0, 0, 1});
  // Added after the red box. Later only its distance changes and not its place in the scene, so
  // passing both checks takes a real depth test and not a lucky order of drawing.
  eng::MeshRenderer& green = AddShape(eng::Shape::Box, {0, 0, 4}, glm::vec3(1), {0, 1, 0, 1});
  Draw();
  EXPECT_THAT(Centre(), NearColour(glm::ivec3(0, 255, 0), 2));
  green.Owner().GetTransform().SetPosition({0, 0, 12});  // now behind the red one
  Draw();
  EXPECT_THAT(Centre(), NearColour(glm::ivec3(255, 0, 0), 2));

  green.visible = false;
  eng::MeshRenderer& glass = AddShape(eng::Shape::Box, {0, 0, 3}, glm::vec3(1), {0, 0, 1, 0.5f});
  Draw();
  // Blending works on screen values, unlike the shading: half of blue's 255 and half of red's 255
  // give 128 each. Blending in linear light would give about 188.
  EXPECT_THAT(Centre(), NearColour(glm::ivec3(128, 0, 128), 3));
  glass.colour.a = 0.0f;  // fully clear: not drawn at all
  Draw();
  EXPECT_THAT(Centre(), NearColour(glm::ivec3(255, 0, 0), 2));
  // Just the red box is left in the count: the green one is invisible and the clear one is skipped
  // before it is drawn.
  EXPECT_EQ(renderer_->ShapesDrawn(), 1u);
}

TEST_F(RendererTest, FogFadesDistantShapesIntoTheClearColour) {
  eng::Camera& camera = AddCamera({0.0f, 0.0f, 1.0f, 1.0f});
  // The fog goes by the distance of the surface and not of the object's centre. The near face at 5
  // is before the start and keeps its red; the one at 35 is past the end and is all clear colour.
  camera.fogStart = 10.0f;
  camera.fogEnd = 20.0f;
  AddLight();
  eng::MeshRenderer& box = AddShape(eng::Shape::Box, {0, 0, 6}, glm::vec3(2), {1, 0, 0, 1});
  Draw();
  EXPECT_THAT(Centre(), NearColour(glm::ivec3(255, 0, 0), 2));
  box.Owner().GetTransform().SetPosition({0, 0, 40});
  box.size = glm::vec3(10);
  Draw();
  EXPECT_THAT(Centre(), NearColour(glm::ivec3(0, 0, 255), 2));
  box.Owner().GetTransform().SetPosition({0, 0, 20});  // the near face at 15: half way
  Draw();
  // The near face at 15 gives (15 - 10) / (20 - 10) = 0.5. The mix is made in linear light, so red
  // and blue both come out near 188 instead of 128.
  const int half = static_cast<int>(std::round(ToScreen(0.5f) * 255.0f));
  EXPECT_THAT(Centre(), NearColour(glm::ivec3(half, 0, half), 3));
}

TEST_F(RendererTest, TheActiveCameraIsTheOneThatDraws) {
  eng::Camera& front = AddCamera();
  eng::Camera& back = AddCamera();
  // Both cameras stand at the origin and look opposite ways, the front one at the red sphere and
  // this one at the green cylinder, so the centre's colour tells which of them drew.
  back.GetTransform().SetRotation(eng::EulerDegrees({0, 180, 0}));
  back.depth = 1;
  // Full ambient light shows both shapes in their own colour from either side, whichever camera is
  // looking.
  AddLight({0, -1, 0}, 1.0f);
  AddShape(eng::Shape::Sphere, {0, 0, 5}, glm::vec3(2), {1, 0, 0, 1});
  AddShape(eng::Shape::Cylinder, {0, 0, -5}, glm::vec3(2), {0, 1, 0, 1});
  Draw();
  EXPECT_THAT(Centre(), NearColour(glm::ivec3(0, 255, 0), 2));
  // The two ways of switching a camera off are both tried: here its whole object, below only the
  // component. With no camera left the frame falls back to the night colour.
  back.Owner().SetActive(false);
  Draw();
  EXPECT_THAT(Centre(), NearColour(glm::ivec3(255, 0, 0), 2));
  front.SetEnabled(false);
  Draw();
  EXPECT_THAT(Centre(), NearColour(Screen(glm::vec3(render::Renderer::kNoCameraColour)), 1));
}

TEST_F(RendererTest, LibraryMeshesDrawAndAreUploadedAgainWhenReplaced) {
  AddCamera({0, 0, 0, 1});
  AddLight({0, 0, 1}, 0.0f);
  eng::MeshLibrary& library = eng::MeshLibrary::Of(Engine());
  eng::MeshBuilder red;
  red.SetColour({1, 0, 0, 1}).AddBox({0, 0, 0}, glm::vec3(2));
  const eng::MeshId id = library.Add("crate", red.Take());
  eng::MeshRenderer& crate = AddShape(eng::Shape::Mesh, {0, 0, 5}, glm::vec3(1), {1, 1, 1, 1});
  crate.mesh = id;
  Draw();
  EXPECT_THAT(Centre(), NearColour(glm::ivec3(255, 0, 0), 2));

  eng::MeshBuilder green;
  green.SetColour({0, 1, 0, 1}).AddBox({0, 0, 0}, glm::vec3(2));
  // Added under the same name while the crate still holds the id from the first Add. That id must
  // now lead to the new mesh, and a copy already on the GPU must not be used again.
  library.Add("crate", green.Take());
  Draw();
  EXPECT_THAT(Centre(), NearColour(glm::ivec3(0, 255, 0), 2));

  // A shared paint over the mesh's own colours; a renderer naming no mesh draws nothing.
  auto paint = std::make_shared<eng::Material>();
  paint->colour = {0.5f, 0.5f, 0.5f, 1.0f};
  crate.material = paint;
  crate.colour = {1, 1, 1, 1};
  Draw();
  // The paint multiplies the mesh's green: (0.5, 0.5, 0.5) times (0, 1, 0) leaves half green, 128
  // on the screen.
  EXPECT_THAT(Centre(), NearColour(glm::ivec3(0, 128, 0), 2));
  crate.mesh = eng::MeshId{};
  Draw();
  EXPECT_THAT(Centre(), NearColour(glm::ivec3(0), 1));
  EXPECT_EQ(renderer_->ShapesDrawn(), 0u);
}

TEST_F(RendererTest, HiddenShapesAreNotDrawn) {
  AddCamera({0, 0, 0, 1});
  AddLight();
  eng::MeshRenderer& box = AddShape(eng::Shape::Box, {0, 0, 5}, glm::vec3(2), {1, 1, 1, 1});
  // Draws first, then asks for both a black centre and a count of zero, so a shape that is counted
  // but not seen, or the other way round, does not pass as hidden.
  const auto hidden = [&] {
    Draw();
    return Centre() == glm::ivec3(0) && renderer_->ShapesDrawn() == 0u;
  };
  box.visible = false;
  EXPECT_TRUE(hidden());
  // Each switch is put back before the next is tried, so that each has to hide the box alone. The
  // last check shows that the box does return once all are on again.
  box.visible = true;
  box.SetEnabled(false);
  EXPECT_TRUE(hidden());
  box.SetEnabled(true);
  box.Owner().SetActive(false);
  EXPECT_TRUE(hidden());
  box.Owner().SetActive(true);
  EXPECT_FALSE(hidden());
}

TEST_F(RendererTest, ShapesOutsideTheViewAreLeftOutAndThoseReachingIntoItAreDrawn) {
  AddCamera({0, 0, 0, 1});
  AddLight();
  AddShape(eng::Shape::Box, {0, 0, -5}, glm::vec3(2), {1, 1, 1, 1});    // behind the camera
  AddShape(eng::Shape::Box, {60, 0, 5}, glm::vec3(2), {1, 1, 1, 1});    // far to the right
  AddShape(eng::Shape::Box, {0, 0, 5000}, glm::vec3(2), {1, 1, 1, 1});  // beyond the far plane
  Draw();
  EXPECT_EQ(renderer_->ShapesDrawn(), 0u);
  // Its centre far out to the side, but long enough to reach the middle of the picture.
  eng::MeshRenderer& wall = AddShape(eng::Shape::Box, {40, 0, 10}, {82, 2, 1}, {1, 0, 0, 1});
  Draw();
  EXPECT_EQ(renderer_->ShapesDrawn(), 1u);
  EXPECT_THAT(Centre(), NearColour(glm::ivec3(255, 0, 0), 2));
  // Shrinks about its own centre to 41 long, from x = 19.5 to 60.5, so the middle of the picture
  // is clear again.
  wall.Owner().GetTransform().SetLocalScale({0.5f, 1.0f, 1.0f});  // now short of it
  Draw();
  EXPECT_THAT(Centre(), NearColour(glm::ivec3(0), 1));
}

// The solids of one mesh go in one draw call, each shape in its own place and colour; one
// mirrored (its winding turned round) or of another mesh goes in a call of its own.
TEST_F(RendererTest, SolidShapesOfOneMeshShareADrawCallEachInItsOwnPlaceAndColour) {
  const eng::Camera& camera = AddCamera({0, 0, 0, 1});
  AddLight();
  const glm::vec4 colours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};
  const glm::vec3 places[] = {{-4, 2, 12}, {0, 2, 12}, {4, 2, 12}, {0, -3, 12}};
  // In scene order: a box, the sphere, two boxes, and a box mirrored.
  AddShape(eng::Shape::Box, places[0], glm::vec3(2), colours[0]);
  // Put between the boxes on purpose: the boxes must be gathered into one call even when they do
  // not follow one another in the scene.
  AddShape(eng::Shape::Sphere, {-4, -3, 12}, glm::vec3(2), {1, 0, 1, 1});
  AddShape(eng::Shape::Box, places[1], glm::vec3(2), colours[1]);
  AddShape(eng::Shape::Box, places[2], glm::vec3(2), colours[2]);
  eng::MeshRenderer& mirrored = AddShape(eng::Shape::Box, places[3], glm::vec3(2), colours[3]);
  mirrored.Owner().GetTransform().SetLocalScale({-1, 1, 1});
  Draw();
  EXPECT_EQ(renderer_->ShapesDrawn(), 5u);
  EXPECT_EQ(renderer_->SceneDrawCalls(), 3u);  // three boxes; the sphere; the mirrored box
  // The cast matters, since 320 / 240 in whole numbers would give an aspect of 1 instead of 1.33.
  const glm::mat4 viewProjection =
      camera.ProjectionMatrix(static_cast<float>(kWidth) / kHeight) * camera.ViewMatrix();
  for (int i = 0; i < 4; ++i) {
    // The line from the camera to a box's centre such as (-4, 2, 12) enters it at about (-3.7,
    // 1.8, 11), on the face lit head-on, so the pixel found here should have the full colour.
    const glm::vec4 clip = viewProjection * glm::vec4(places[i], 1.0f);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    const int x = static_cast<int>((ndc.x * 0.5f + 0.5f) * kWidth);
    // Turned over because clip space has y going up and the pixel rows go down: an ndc y of 1 is
    // row 0.
    const int y = static_cast<int>((0.5f - ndc.y * 0.5f) * kHeight);
    EXPECT_THAT(At(x, y), NearColour(Screen(glm::vec3(colours[i])), 2)) << "shape " << i;
  }
}

TEST_F(RendererTest, TheUiDrawsOverTheSceneAndTheOverlayOverTheUi) {
  AddCamera({0, 0, 0, 1});
  AddLight();
  AddShape(eng::Shape::Box, {0, 0, 15}, glm::vec3(20), {1, 0, 0, 1});
  eng::SceneObject& canvasObject = Engine().CreateObject("canvas");
  // The same as the frame's size, so the rects below can be read as pixels.
  canvasObject.AddComponent<eng::Canvas>().referenceResolution = {kWidth, kHeight};
  eng::SceneObject& panel = Engine().CreateObject("panel", &canvasObject);
  panel.AddComponent<eng::UiRect>().Place(
      {.anchor = {0, 0}, .position = {20, 20}, .size = {100, 60}});
  panel.AddComponent<eng::Image>().colour = {0, 0, 1, 1};
  eng::SceneObject& caption = Engine().CreateObject("caption", &canvasObject);
  caption.AddComponent<eng::UiRect>().Place(
      {.anchor = {0, 0}, .position = {160, 140}, .size = {140, 60}});
  eng::Label& label = caption.AddComponent<eng::Label>();
  label.colour = {1, 1, 1, 1};
  label.fontSize = 40;
  label.SetText("Play");
  Engine().Step();
  eng::DebugOverlay::Text(Engine(), glm::vec2(200, 10), "FPS: 60.0");
  Draw();

  EXPECT_THAT(At(70, 50), NearColour(glm::ivec3(0, 0, 255), 1));  // the panel's middle
  EXPECT_THAT(At(10, 50), NearColour(glm::ivec3(255, 0, 0), 2));  // the scene beside it
  // Looks 20 pixels past the caption's rect on each side. Only pure white counts, so the softened
  // edges of the letters are in neither sum.
  int ink = 0, stray = 0;
  for (int y = 120; y < 220; ++y) {
    for (int x = 140; x < 320; ++x) {
      const bool inside = x >= 160 && x < 300 && y >= 140 && y < 200;
      const bool white = At(x, y) == glm::ivec3(255);
      if (white && inside) ++ink;
      if (white && !inside) ++stray;
    }
  }
  EXPECT_GT(ink, 100);  // the letters are there
  EXPECT_EQ(stray, 0);  // and in their rect
  // The panel ends at x = 120 and the caption starts at y = 140, so white up here can only be the
  // overlay's text.
  int overlay = 0;
  for (int y = 5; y < 40; ++y) {
    for (int x = 200; x < 320; ++x) overlay += At(x, y) == glm::ivec3(255) ? 1 : 0;
  }
  EXPECT_GT(overlay, 30);
}

// The notice that progress is not being saved: over everything, in the top edge's middle
// (where the screens keep no control), light text on a red band; gone when it is cleared.
TEST_F(RendererTest, TheNoticeDrawsInTheTopMiddleUntilCleared) {
  AddCamera({0, 0, 1, 1});
  Engine().Step();
  renderer_->SetNotice("Progress is not being saved: cannot write prefs.json: disk full");
  Draw();
  int band = 0, ink = 0;
  for (int y = 0; y < 24; ++y) {
    for (int x = kWidth / 4; x < kWidth * 3 / 4; ++x) {
      const glm::ivec3 c = At(x, y);
      // Tells three things apart: the blue background has no red, the white letters have too much
      // blue, and only the backing passes both limits.
      band += c.x > 80 && c.z < 60 ? 1 : 0;
      ink += c == glm::ivec3(255) ? 1 : 0;
    }
  }
  EXPECT_GT(band, 200);  // the red backing
  EXPECT_GT(ink, 50);    // and its letters
  // The corners of the top edge, where the back and pause buttons sit, stay the game's.
  EXPECT_THAT(At(8, 8), NearColour(glm::ivec3(0, 0, 255), 1));
  EXPECT_THAT(At(kWidth - 8, 8), NearColour(glm::ivec3(0, 0, 255), 1));
  EXPECT_THAT(At(kWidth / 2, kHeight / 2), NearColour(glm::ivec3(0, 0, 255), 1));
  // Also needed for the tests that follow, since they share this renderer and would find the
  // notice over their own frames.
  renderer_->SetNotice("");
  Draw();
  EXPECT_THAT(At(kWidth / 2, 8), NearColour(glm::ivec3(0, 0, 255), 1));
}

TEST_F(RendererTest, AWordTooLongForItsLabelShrinksInsteadOfSpillingOut) {
  eng::SceneObject& canvasObject = Engine().CreateObject("canvas");
  canvasObject.AddComponent<eng::Canvas>().referenceResolution = {kWidth, kHeight};
  eng::SceneObject& caption = Engine().CreateObject("caption", &canvasObject);
  caption.AddComponent<eng::UiRect>().Place(
      {.anchor = {0, 0}, .position = {100, 100}, .size = {80, 40}});
  eng::Label& label = caption.AddComponent<eng::Label>();
  label.colour = {1, 1, 1, 1};
  label.fontSize = 36;
  label.SetText("Acceleration");  // about 240 pixels wide at this size
  Engine().Step();
  Draw();
  int ink = 0, stray = 0;
  // Covers the full width and 60 rows beyond the rect's top and bottom edges where there is room,
  // to catch letters that run on sideways as well as a word broken onto another line.
  for (int y = 60; y < 180; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const bool inside = x >= 100 && x < 180 && y >= 100 && y < 140;
      const bool white = At(x, y) == glm::ivec3(255);
      if (white && inside) ++ink;
      if (white && !inside) ++stray;
    }
  }
  EXPECT_GT(ink, 20);
  EXPECT_EQ(stray, 0);
}

TEST_F(RendererTest, AScreenshotIsAPngOfTheFrame) {
  AddCamera({0.2f, 0.4f, 0.6f, 1.0f});
  Draw();
  zxtest::TempDir dir;
  std::string why;
  ASSERT_TRUE(renderer_->Screenshot(dir / "shot.png", why)) << why;
  const zxtest::PngImage image = zxtest::ReadPng(dir / "shot.png");
  EXPECT_EQ(image.width, kWidth);
  EXPECT_EQ(image.height, kHeight);
  // A single colour over the whole picture shows that each pixel of the plain frame reached the
  // file, with no stray or unwritten rows.
  EXPECT_EQ(image.colours, 1u);
  // Screenshot does not make missing folders; it returns false and puts the reason in the string.
  EXPECT_FALSE(renderer_->Screenshot(dir / "no-such-folder" / "shot.png", why));
  EXPECT_NE(why.find("cannot write"), std::string::npos);
}

}  // namespace
