/*
 * Builds the garage's display scene from simple shapes: a camera, a floor disc and a turntable
 * carrying one model per bike kind. LookOf gives a kind's measurements and parts, BuildModel turns
 * them into objects under the turntable, and BuildGarageStage collects the pointers in the
 * returned GarageStage. Painted parts draw with the materials passed in, so a colour change there
 * reaches the models at once.
 */
#include "content/garage/GarageStage.h"

#include <string>
#include <vector>

#include "content/garage/GarageGlue.h"
#include "content/ride/BikeBuilder.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"

namespace content {
namespace {

using glm::vec3;
using glm::vec4;

constexpr vec3 kStagePosition{-2000.0f, 0.0f, 0.0f};
constexpr vec4 kTyre{0.09f, 0.09f, 0.1f, 1.0f};
constexpr vec4 kDark{0.12f, 0.12f, 0.14f, 1.0f};
constexpr vec4 kChrome{0.82f, 0.84f, 0.88f, 1.0f};

// One part of a display bike; `painted` parts take the kind's shared paint.
struct Part {
  eng::Shape shape;
  vec3 position;
  vec3 size;
  bool painted;
};

// Part positions are measured from the ground point under the rear wheel: y is the height, z runs
// forward to the front wheel at z = wheelbase.
struct DisplayLook {
  float wheelRadius;
  float wheelbase;
  std::vector<Part> parts;
};

DisplayLook LookOf(MotoType kind) {
  using eng::Shape;
  switch (kind) {
    case MotoType::lambreta:
      return {0.27f,
              1.25f,
              {{Shape::Sphere, {0, 0.52f, 0.1f}, {0.56f, 0.46f, 0.86f}, true},
               {Shape::Box, {0, 0.64f, 0.9f}, {0.5f, 0.7f, 0.1f}, true},
               {Shape::Box, {0, 0.3f, 0.55f}, {0.42f, 0.08f, 0.62f}, false},
               {Shape::Box, {0, 0.8f, 0.15f}, {0.36f, 0.1f, 0.6f}, false},
               {Shape::Box, {0, 1.18f, 0.98f}, {0.7f, 0.06f, 0.08f}, false}}};
    case MotoType::cross:
      return {0.36f,
              1.8f,
              {{Shape::Sphere, {0, 0.9f, 1.05f}, {0.4f, 0.28f, 0.75f}, true},
               {Shape::Box, {0, 0.52f, 0.0f}, {0.3f, 0.08f, 0.8f}, true},
               {Shape::Box, {0, 0.45f, 0.9f}, {0.12f, 0.12f, 1.2f}, false},
               {Shape::Box, {0, 0.45f, 0.75f}, {0.36f, 0.4f, 0.45f}, false},
               {Shape::Box, {0, 1.35f, 1.42f}, {0.8f, 0.06f, 0.06f}, false}}};
    case MotoType::harley:
      return {0.4f,
              1.5f,
              {{Shape::Box, {0, 0.98f, 0.95f}, {0.42f, 0.22f, 0.45f}, true},
               {Shape::Box, {0, 0.7f, 0.75f}, {0.12f, 0.12f, 0.9f}, false},
               {Shape::Box, {0, 0.55f, 0.7f}, {0.3f, 0.35f, 0.35f}, false},
               {Shape::Box, {0, 1.02f, 0.35f}, {0.28f, 0.08f, 0.8f}, false},
               {Shape::Box, {0, 1.32f, 1.28f}, {0.85f, 0.05f, 0.05f}, false}}};
    case MotoType::hayabuza:
      return {0.33f,
              1.45f,
              {{Shape::Wedge, {0, 0.75f, 1.25f}, {0.5f, 0.55f, 0.6f}, true},
               {Shape::Box, {0, 0.92f, 0.75f}, {0.42f, 0.22f, 0.5f}, true},
               {Shape::Box, {0, 0.6f, 0.8f}, {0.3f, 0.35f, 0.7f}, false},
               {Shape::Box, {0, 0.85f, 0.3f}, {0.3f, 0.08f, 0.45f}, false},
               {Shape::Box, {0, 0.98f, 1.05f}, {0.6f, 0.05f, 0.05f}, false}}};
  }
  // Fallback for a value outside the four kinds: wheels alone, with no parts, so BuildModel leaves
  // its painted pointer as it was.
  return {0.3f, 1.4f, {}};
}

// The position is relative to the parent, so whatever moves or turns the parent carries the child
// along.
eng::SceneObject& Child(eng::SceneObject& parent, std::string name, vec3 position) {
  eng::SceneObject& object = parent.GetEngine().CreateObject(std::move(name), &parent);
  object.GetTransform().SetLocalPosition(position);
  return object;
}

// Returns the new renderer so that the caller can still give it a material.
eng::MeshRenderer& Draw(eng::SceneObject& object, eng::Shape shape, vec3 size, vec4 colour) {
  auto& renderer = object.AddComponent<eng::MeshRenderer>();
  renderer.shape = shape;
  renderer.size = size;
  renderer.colour = colour;
  return renderer;
}

// A display bike centred on its object, facing the camera's right.
eng::SceneObject& BuildModel(eng::SceneObject& turntable, MotoType kind,
                             const std::shared_ptr<eng::Material>& paint,
                             eng::MeshRenderer*& painted) {
  const DisplayLook look = LookOf(kind);
  eng::SceneObject& model =
      Child(turntable, std::string(BikeObjectName(kind)) + "Display", vec3(0.0f));
  // Shifts the body back by half the wheelbase so that the model turns about its middle: with a
  // wheelbase of 1.45 the rear wheel stands at z -0.725 and the front one at 0.725.
  eng::SceneObject& body = Child(model, "Body", {0.0f, 0.0f, -0.5f * look.wheelbase});
  int n = 0;
  for (const Part& part : look.parts) {
    eng::SceneObject& piece = Child(body, "Part" + std::to_string(n++), part.position);
    // Painted parts get white, which leaves the colour to the shared material; the others stay
    // dark and take no material here.
    eng::MeshRenderer& renderer =
        Draw(piece, part.shape, part.size, part.painted ? vec4(1.0f) : kDark);
    if (part.painted) {
      renderer.material = paint;
      // Keeps the first painted part only. The caller must pass a pointer that starts as null, or
      // no part would be recorded.
      if (!painted) painted = &renderer;
    }
  }
  for (float z : {0.0f, look.wheelbase}) {
    // The centre sits one radius above the ground, so the tyre just touches y = 0. Comparing z
    // with 0.0f is exact here, because the loop takes that very literal from its list.
    eng::SceneObject& wheel =
        Child(body, z == 0.0f ? "WheelRear" : "WheelFront", {0.0f, look.wheelRadius, z});
    // The cylinder's length runs along its y axis; a quarter turn about z lays it across the bike,
    // as an axle lies.
    wheel.GetTransform().SetLocalRotation(eng::EulerDegrees({0.0f, 0.0f, 90.0f}));
    const float d = 2.0f * look.wheelRadius;
    Draw(wheel, eng::Shape::Cylinder, {d, 0.16f, d}, kTyre);
    // The hub inherits the wheel's turn. At 0.18 it is wider than the 0.16 tyre, so it stands out
    // by 0.01 on each side and stays visible.
    Draw(Child(wheel, "Hub", vec3(0.0f)), eng::Shape::Cylinder, {0.6f * d, 0.18f, 0.6f * d},
         kChrome);
  }
  // Each model starts hidden, so none shows until something activates it.
  model.SetActive(false);
  return model;
}

}  // namespace

GarageStage BuildGarageStage(eng::Engine& engine, eng::SceneObject& parent,
                             const std::array<std::shared_ptr<eng::Material>, 4>& paints) {
  GarageStage stage;
  eng::SceneObject& root = engine.CreateObject("GarageStage", &parent);
  root.GetTransform().SetPosition(kStagePosition);
  stage.root = &root;

  eng::SceneObject& camera = Child(root, "GarageCamera", {0.0f, 2.2f, -6.0f});
  // From 2.2 up and 6 back, a tilt of 17.5 degrees brings the line of sight to the turntable's
  // axis about 0.31 above the floor: 2.2 - 6 * tan(17.5 degrees).
  camera.GetTransform().SetLocalRotation(eng::EulerDegrees({17.5f, 0.0f, 0.0f}));
  auto& lens = camera.AddComponent<eng::Camera>();
  lens.depth = 10;  // above the follow camera while the garage is open
  // A starting value: StageLens replaces it once its area is set and has a size on screen.
  lens.fieldOfView = 45.0f;
  lens.clearColour = {0.16f, 0.18f, 0.28f, 1.0f};
  camera.AddComponent<StageLens>();  // the garage screen tells it where the bike shows

  // The disc is 0.1 thick and centred at -0.05, which puts its top at y = 0, where the wheels
  // stand.
  Draw(Child(root, "Floor", {0.0f, -0.05f, 0.0f}), eng::Shape::Cylinder, {3.0f, 0.1f, 3.0f},
       {0.25f, 0.27f, 0.34f, 1.0f});
  eng::SceneObject& turntable = Child(root, "Turntable", vec3(0.0f));
  turntable.AddComponent<Turntable>();
  for (int i = 0; i < 4; ++i) {
    const auto kind = static_cast<MotoType>(i);
    // The loop index serves as kind, paint index and model index, so the paints must come in the
    // order of MotoType's values. The paintedBody entry is passed by reference and starts as null,
    // as BuildModel needs.
    stage.models[static_cast<std::size_t>(i)] =
        &BuildModel(turntable, kind, paints[static_cast<std::size_t>(i)],
                    stage.paintedBody[static_cast<std::size_t>(i)]);
  }
  return stage;
}

}  // namespace content
