/*
 * Assembles bikes from primitive shapes and connects the components that run them. A BikeLook
 * holds one bike's measures, colours and parts; LookOf picks it by MotoType, and BuildBike turns
 * it into a tree of objects: the bike with its rider component and box collider, and under it a
 * body that carries the parts, wheels, lights and rider figure. The references between components
 * are filled in along the way, so some steps rely on earlier ones. The trail prefabs and the wind
 * streaks share the Glow helper with the bike's own effects.
 */
#include "content/ride/BikeBuilder.h"

#include <cmath>
#include <string>
#include <vector>

#include "content/ride/CrashLook.h"
#include "content/ride/LightMeshes.h"
#include "content/ride/RideVisuals.h"
#include "content/sound/SoundBank.h"
#include "engine/anim/Animator.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/run/BikeAnimation.h"
#include "game/run/CrabMovement.h"
#include "game/run/MotorSound.h"
#include "game/run/RideEffects.h"
#include "game/run/SensorScan.h"

namespace content {
namespace {

using glm::vec3;
using glm::vec4;

// One part of a bike's look: a primitive at a place in the body's space.
struct Part {
  const char* name;
  eng::Shape shape;
  vec3 position;
  vec3 size;
  vec4 colour;
  // Degrees about x, y and z; Child turns them into the part's local rotation. Left out, the part
  // stands square to the body.
  vec3 euler{0.0f};
};

// A bar from `a` to `b` (in the body's y-z plane, at x = a.x): frames, forks, swingarms,
// the pieces that join a bike's parts into one machine.
Part Strut(const char* name, vec3 a, vec3 b, float thickness, vec4 colour) {
  // Both ends need the same x: a difference would lengthen the box but not turn it sideways
  // towards b.
  const vec3 d = b - a;
  // A box along z, turned about x until its z runs from a to b (a turn about x by t takes
  // +z to (0, -sin t, cos t)).
  const float turn = glm::degrees(std::atan2(-d.y, d.z));
  // The scooter's fork runs from (y 0.27, z 1.25) to (0.75, 0.93), so d is (0.48, -0.32): the turn
  // is about -123.7 degrees and the length about 0.58. Because atan2 takes both signs into
  // account, a bar that runs backwards needs no special case.
  return {name, eng::Shape::Box, (a + b) * 0.5f, {thickness, thickness, glm::length(d)}, colour,
          {turn, 0.0f, 0.0f}};
}

// How one bike looks and where its rider's hands and feet go. The body's origin is the rear
// wheel's contact with the road; +z forward.
struct BikeLook {
  // The look functions fill this struct by position, so a field added or moved here must be added
  // or moved in each of their lists too.
  float wheelRadius;
  float wheelWidth;
  // Distance between the axles: the rear wheel sits at z 0 and the front one at this z.
  float wheelbase;
  vec4 tyre;
  vec4 rim;
  vec3 hip;        // the rider's seat
  // Each look puts the grip at the y and z of its handlebar part and within half that bar's width:
  // 0.33 on the scooter's bar, which is 0.7 wide. Move one and the other must follow, or the hands
  // reach for a point off the bar.
  vec3 grip;       // right grip (the left one mirrors it)
  vec3 peg;        // right foot peg
  vec3 headlight;  // the projector
  vec3 tailLight;
  vec4 jacket;
  vec4 helmet;
  std::vector<Part> parts;
};

constexpr vec4 kBlack{0.06f, 0.06f, 0.07f, 1.0f};
constexpr vec4 kTyre{0.09f, 0.09f, 0.1f, 1.0f};
constexpr vec4 kChrome{0.82f, 0.84f, 0.88f, 1.0f};
constexpr vec4 kGrey{0.35f, 0.36f, 0.4f, 1.0f};
constexpr vec4 kLeather{0.28f, 0.16f, 0.09f, 1.0f};
constexpr vec4 kWhite{0.93f, 0.93f, 0.95f, 1.0f};
constexpr vec4 kGlass{0.2f, 0.3f, 0.4f, 0.55f};

// The rider's pelvis box is centred on the hip and 0.18 high, so a hip at 0.9 puts its underside
// at 0.81, just in the seat, whose top is at 0.82. The fork's lower end is the front axle: the
// wheel radius 0.27 high, at the wheelbase 1.25. It is typed in, so it does not follow a change of
// either measure.
BikeLook ScooterLook() {
  const vec4 paint{0.45f, 0.85f, 0.74f, 1.0f};
  return {0.27f, 0.16f, 1.25f, kTyre, kWhite,
          {0.0f, 0.9f, 0.15f}, {0.33f, 1.18f, 0.98f}, {0.15f, 0.38f, 0.6f},
          {0.0f, 1.1f, 1.06f}, {0.0f, 0.6f, -0.32f},
          {0.95f, 0.85f, 0.3f, 1.0f}, {0.95f, 0.95f, 0.97f, 1.0f},
          {{"Floorboard", eng::Shape::Box, {0, 0.3f, 0.55f}, {0.42f, 0.08f, 0.62f}, kGrey},
           {"RearBody", eng::Shape::Sphere, {0, 0.52f, 0.1f}, {0.56f, 0.46f, 0.86f}, paint},
           {"Seat", eng::Shape::Box, {0, 0.77f, 0.15f}, {0.38f, 0.1f, 0.62f}, kLeather},
           {"LegShield", eng::Shape::Box, {0, 0.64f, 0.9f}, {0.5f, 0.7f, 0.1f}, paint},
           {"Column", eng::Shape::Box, {0, 0.95f, 0.98f}, {0.1f, 0.5f, 0.1f}, paint},
           {"Headset", eng::Shape::Box, {0, 1.13f, 0.99f}, {0.28f, 0.14f, 0.2f}, paint},
           {"Handlebar", eng::Shape::Box, {0, 1.18f, 0.98f}, {0.7f, 0.06f, 0.08f}, kChrome},
           Strut("Fork", {0, 0.27f, 1.25f}, {0, 0.75f, 0.93f}, 0.08f, kChrome),
           {"Fender", eng::Shape::Box, {0, 0.6f, 1.23f}, {0.22f, 0.05f, 0.45f}, paint}}};
}

// The fork here is an upright box tilted by hand rather than a Strut. Half its 0.91 length, tilted
// -22.6 degrees, reaches 0.42 down and 0.175 forward of its centre (0.78, 1.62), which puts the
// lower end at about (0.36, 1.795), on the front axle. A new wheel radius or wheelbase needs a new
// centre and tilt. The exhaust is a cylinder turned 90 degrees about x so that it lies along the
// bike, on the right side only.
BikeLook CustomLook() {
  const vec4 paint{0.62f, 0.07f, 0.1f, 1.0f};
  return {0.36f, 0.22f, 1.8f, kTyre, kChrome,
          {0.0f, 0.78f, 0.45f}, {0.4f, 1.35f, 1.42f}, {0.22f, 0.42f, 1.2f},
          {0.0f, 1.1f, 1.56f}, {0.0f, 0.74f, -0.42f},
          {0.12f, 0.1f, 0.1f, 1.0f}, {0.1f, 0.1f, 0.1f, 1.0f},
          {{"Frame", eng::Shape::Box, {0, 0.45f, 0.9f}, {0.12f, 0.12f, 1.2f}, kBlack},
           {"Engine", eng::Shape::Box, {0, 0.45f, 0.75f}, {0.36f, 0.4f, 0.45f}, kChrome},
           {"Tank", eng::Shape::Sphere, {0, 0.9f, 1.05f}, {0.4f, 0.28f, 0.75f}, paint},
           {"Seat", eng::Shape::Box, {0, 0.68f, 0.45f}, {0.38f, 0.1f, 0.6f}, kBlack},
           {"RearFender", eng::Shape::Box, {0, 0.75f, -0.05f}, {0.3f, 0.06f, 0.7f}, paint},
           {"Fork", eng::Shape::Box, {0, 0.78f, 1.62f}, {0.1f, 0.91f, 0.1f}, kChrome,
            {-22.6f, 0.0f, 0.0f}},
           {"Risers", eng::Shape::Box, {0, 1.28f, 1.44f}, {0.08f, 0.18f, 0.08f}, kChrome},
           {"Bars", eng::Shape::Box, {0, 1.35f, 1.42f}, {0.8f, 0.06f, 0.06f}, kChrome},
           Strut("Backbone", {0, 1.15f, 1.44f}, {0, 0.62f, 0.68f}, 0.12f, kBlack),
           Strut("DownTube", {0, 1.1f, 1.42f}, {0, 0.45f, 1.48f}, 0.1f, kBlack),
           {"SeatPost", eng::Shape::Box, {0, 0.56f, 0.45f}, {0.1f, 0.16f, 0.1f}, kBlack},
           Strut("Swingarm", {0, 0.45f, 0.36f}, {0, 0.36f, 0.0f}, 0.08f, kChrome),
           {"Exhaust", eng::Shape::Cylinder, {0.21f, 0.3f, 0.65f}, {0.1f, 1.2f, 0.1f}, kChrome,
            {90.0f, 0.0f, 0.0f}}}};
}

// As on the custom bike, the tilted fork box must end on the front axle: 0.475 of half length at
// -12 degrees goes 0.465 down and 0.1 forward from (0.865, 1.4), to about (0.4, 1.5). The swingarm
// likewise ends at the rear axle, height 0.4 and z 0.
BikeLook OffRoadLook() {
  const vec4 paint{1.0f, 0.5f, 0.05f, 1.0f};
  return {0.4f, 0.12f, 1.5f, {0.14f, 0.12f, 0.1f, 1.0f}, kGrey,
          {0.0f, 1.1f, 0.4f}, {0.42f, 1.32f, 1.28f}, {0.2f, 0.45f, 0.75f},
          {0.0f, 1.15f, 1.45f}, {0.0f, 0.9f, -0.5f},
          {0.2f, 0.35f, 0.2f, 1.0f}, {1.0f, 0.85f, 0.1f, 1.0f},
          {{"Frame", eng::Shape::Box, {0, 0.7f, 0.75f}, {0.12f, 0.12f, 0.9f}, kGrey,
            {-10.0f, 0.0f, 0.0f}},
           {"Engine", eng::Shape::Box, {0, 0.55f, 0.7f}, {0.3f, 0.35f, 0.35f}, kGrey},
           {"Shrouds", eng::Shape::Box, {0, 0.98f, 0.95f}, {0.42f, 0.22f, 0.45f}, paint},
           {"Seat", eng::Shape::Box, {0, 1.02f, 0.35f}, {0.28f, 0.08f, 0.8f}, kBlack},
           {"RearFender", eng::Shape::Box, {0, 0.95f, -0.25f}, {0.22f, 0.04f, 0.6f}, kWhite},
           {"NumberPlate", eng::Shape::Box, {0, 1.2f, 1.42f}, {0.34f, 0.28f, 0.04f}, kWhite},
           {"FrontFender", eng::Shape::Box, {0, 1.02f, 1.58f}, {0.2f, 0.04f, 0.6f}, kWhite},
           {"Fork", eng::Shape::Box, {0, 0.865f, 1.4f}, {0.1f, 0.95f, 0.1f}, kGrey,
            {-12.0f, 0.0f, 0.0f}},
           {"Bars", eng::Shape::Box, {0, 1.32f, 1.28f}, {0.85f, 0.05f, 0.05f}, kBlack},
           Strut("TopTube", {0, 1.2f, 1.3f}, {0, 0.9f, 0.55f}, 0.1f, kGrey),
           Strut("DownTube", {0, 1.15f, 1.3f}, {0, 0.76f, 1.18f}, 0.1f, kGrey),
           Strut("Subframe", {0, 0.62f, 0.32f}, {0, 0.98f, -0.05f}, 0.08f, kGrey),
           Strut("Swingarm", {0, 0.6f, 0.36f}, {0, 0.4f, 0.0f}, 0.08f, kGrey)}};
}

// The tail is the same wedge shape as the fairing, turned half round about y so that it points the
// other way. Fork and swingarm have their ends on the axles, at height 0.33 and z 1.45 and 0.
BikeLook SportLook() {
  const vec4 paint{0.1f, 0.3f, 0.9f, 1.0f};
  return {0.33f, 0.18f, 1.45f, kTyre, kGrey,
          {0.0f, 0.92f, 0.3f}, {0.3f, 0.98f, 1.05f}, {0.18f, 0.5f, 0.35f},
          {0.0f, 0.85f, 1.56f}, {0.0f, 0.95f, -0.32f},
          {0.9f, 0.9f, 0.95f, 1.0f}, {0.9f, 0.1f, 0.1f, 1.0f},
          {{"Engine", eng::Shape::Box, {0, 0.6f, 0.8f}, {0.3f, 0.35f, 0.7f}, kBlack},
           {"Fairing", eng::Shape::Wedge, {0, 0.75f, 1.25f}, {0.5f, 0.55f, 0.6f}, paint},
           {"Windscreen", eng::Shape::Box, {0, 1.05f, 1.2f}, {0.34f, 0.2f, 0.04f}, kGlass,
            {40.0f, 0.0f, 0.0f}},
           {"Tank", eng::Shape::Box, {0, 0.92f, 0.75f}, {0.42f, 0.22f, 0.5f}, paint},
           {"Seat", eng::Shape::Box, {0, 0.85f, 0.3f}, {0.3f, 0.08f, 0.45f}, kBlack},
           {"Tail", eng::Shape::Wedge, {0, 0.92f, -0.05f}, {0.3f, 0.2f, 0.5f}, paint,
            {0.0f, 180.0f, 0.0f}},
           {"ClipOns", eng::Shape::Box, {0, 0.98f, 1.05f}, {0.6f, 0.05f, 0.05f}, kBlack},
           Strut("Fork", {0, 0.33f, 1.45f}, {0, 0.98f, 1.1f}, 0.08f, kGrey),
           Strut("Subframe", {0, 0.62f, 0.5f}, {0, 0.9f, -0.12f}, 0.08f, kBlack),
           Strut("Swingarm", {0, 0.5f, 0.5f}, {0, 0.33f, 0.0f}, 0.09f, kGrey)}};
}

// The pairing does not follow the enumerators' names: cross gets the custom look and harley the
// off-road one. BikeObjectName pairs them the same way, so a change here belongs there too. A
// value outside the enum falls back to the scooter.
BikeLook LookOf(MotoType kind) {
  switch (kind) {
    case MotoType::lambreta: return ScooterLook();
    case MotoType::cross: return CustomLook();
    case MotoType::harley: return OffRoadLook();
    case MotoType::hayabuza: return SportLook();
  }
  return ScooterLook();
}

// Creates an object under the parent, placed and turned in the parent's space; position is in the
// parent's units and euler in degrees.
eng::SceneObject& Child(eng::SceneObject& parent, std::string name, vec3 position,
                        vec3 euler = vec3(0.0f)) {
  eng::SceneObject& object = parent.GetEngine().CreateObject(std::move(name), &parent);
  object.GetTransform().SetLocalPosition(position);
  object.GetTransform().SetLocalRotation(eng::EulerDegrees(euler));
  return object;
}

// The size goes to the renderer and not to the object's transform, so children hung under a drawn
// object, such as a wheel's hub, keep their own measures.
eng::MeshRenderer& Draw(eng::SceneObject& object, eng::Shape shape, vec3 size, vec4 colour,
                        bool unlit = false) {
  auto& renderer = object.AddComponent<eng::MeshRenderer>();
  renderer.shape = shape;
  renderer.size = size;
  renderer.colour = colour;
  renderer.unlit = unlit;
  return renderer;
}

eng::SceneObject& Shape(eng::SceneObject& parent, const Part& part) {
  eng::SceneObject& object = Child(parent, part.name, part.position, part.euler);
  Draw(object, part.shape, part.size, part.colour);
  return object;
}

// The centre is one radius up, so the tyre just touches the body's y 0, the road. The 90 degree
// turn about z lays the axle across the bike.
eng::SceneObject& Wheel(eng::SceneObject& body, const char* name, const BikeLook& look, float z) {
  const float r = look.wheelRadius;
  // A cylinder lies on its side with its own y as the axle.
  eng::SceneObject& wheel = Child(body, name, {0.0f, r, z}, {0.0f, 0.0f, 90.0f});
  Draw(wheel, eng::Shape::Cylinder, {2.0f * r, look.wheelWidth, 2.0f * r}, look.tyre);
  eng::SceneObject& hub = Child(wheel, "Hub", vec3(0.0f));
  // Hub and spoke are children of the wheel and turn with it. They are wider than the tyre by 0.02
  // and 0.04, so they stand out 0.01 and 0.02 on each side instead of being hidden inside it. The
  // box gives the otherwise round wheel a mark by which its turning can be seen.
  Draw(hub, eng::Shape::Cylinder, {1.2f * r, look.wheelWidth + 0.02f, 1.2f * r}, look.rim);
  eng::SceneObject& spoke = Child(wheel, "Spoke", vec3(0.0f));
  Draw(spoke, eng::Shape::Box, {0.06f, look.wheelWidth + 0.04f, 1.9f * r}, kBlack);
  return wheel;
}

// A point of the bike the rider holds or stands on.
eng::SceneObject& Point(eng::SceneObject& body, const char* name, vec3 at) {
  return Child(body, name, at);
}

eng::Collider& RagdollBox(eng::SceneObject& part, vec3 centre, vec3 size) {
  auto& box = part.AddComponent<eng::Collider>(centre, size);
  box.SetEnabled(false);  // the figure only collides once it is a ragdoll
  return box;
}

// The rider figure, seated at the look's hip, with its pose and its ragdoll.
eng::SceneObject& BuildFigure(eng::SceneObject& body, const BikeLook& look, CrabMovement& rider,
                              const BikeAnimation::IKPointSet& points) {
  eng::SceneObject& figure = Child(body, "Rider", look.hip);
  const vec4 jeans{0.15f, 0.2f, 0.35f, 1.0f};
  auto& animator = figure.AddComponent<eng::Animator>();
  auto& pose = figure.AddComponent<BikeAnimation>();
  auto& reach = figure.AddComponent<LimbReach>();
  auto& ragdoll = figure.AddComponent<eng::Rigidbody>();
  // Kinematic and without gravity, the seated figure is carried by the bike's body instead of
  // being moved by physics. Mass and angular drag are set here for the time when it is thrown.
  ragdoll.SetKinematic(true);
  ragdoll.SetUseGravity(false);
  ragdoll.SetMass(8.0f);
  ragdoll.SetAngularDrag(0.5f);

  eng::SceneObject& pelvis = Child(figure, "Pelvis", vec3(0.0f));
  Draw(pelvis, eng::Shape::Box, {0.34f, 0.18f, 0.26f}, jeans);
  RagdollBox(pelvis, vec3(0.0f), {0.34f, 0.18f, 0.26f});

  // The torso draws nothing itself: it is the joint that chest, helmet and shoulders hang from, so
  // they tilt together while pelvis and hips stay on the seat. The chest spans 0.105 to 0.655
  // above the hip, between the pelvis top at 0.09 and the helmet, which starts at 0.64.
  eng::SceneObject& torso = Child(figure, "Torso", {0.0f, 0.08f, 0.0f});
  eng::SceneObject& chest = Child(torso, "Chest", {0.0f, 0.3f, 0.0f});
  Draw(chest, eng::Shape::Box, {0.42f, 0.55f, 0.26f}, look.jacket);
  RagdollBox(chest, vec3(0.0f), {0.42f, 0.55f, 0.26f});
  eng::SceneObject& helmet = Child(torso, "Helmet", {0.0f, 0.72f, 0.02f});
  Draw(helmet, eng::Shape::Sphere, {0.32f, 0.32f, 0.34f}, look.helmet);
  RagdollBox(helmet, vec3(0.0f), {0.3f, 0.3f, 0.3f});
  eng::SceneObject& visor = Child(helmet, "Visor", {0.0f, 0.0f, 0.15f});
  Draw(visor, eng::Shape::Box, {0.22f, 0.1f, 0.04f}, kGlass);

  eng::SceneObject& shoulderR = Child(torso, "ShoulderR", {0.2f, 0.52f, 0.0f});
  eng::SceneObject& shoulderL = Child(torso, "ShoulderL", {-0.2f, 0.52f, 0.0f});
  eng::SceneObject& hipR = Child(figure, "HipR", {0.12f, 0.0f, 0.05f});
  eng::SceneObject& hipL = Child(figure, "HipL", {-0.12f, 0.0f, 0.05f});
  // Limb boxes hang from the figure, not from the shoulder or hip they belong to, and have no
  // collider of their own; pelvis, chest and helmet are the ragdoll's shape.
  auto limb = [&](const char* name, vec4 colour) -> eng::SceneObject& {
    eng::SceneObject& object = Child(figure, name, vec3(0.0f));
    Draw(object, eng::Shape::Box, {0.11f, 0.11f, 0.5f}, colour);
    return object;
  };
  reach.animator = &animator;
  // Each entry joins the goal to reach, the joint the limb starts from and the box drawn for it.
  // Arms start at shoulders under the torso, so their start moves when the torso tilts.
  reach.limbs = {{{eng::IKGoal::RightHand, &shoulderR, &limb("ArmR", look.jacket)},
                  {eng::IKGoal::LeftHand, &shoulderL, &limb("ArmL", look.jacket)},
                  {eng::IKGoal::RightFoot, &hipR, &limb("LegR", jeans)},
                  {eng::IKGoal::LeftFoot, &hipL, &limb("LegL", jeans)}}};

  AddRiderStates(animator, torso);
  pose.animator = &animator;
  pose.ikActive = true;
  pose.IKPoints = points;
  pose.player = &figure;
  // The rider component gets its figure, animator and ragdoll here; BuildBike reads rider.ragdoll
  // back after this call.
  rider.player = &figure;
  rider.playeranim = &animator;
  rider.ragdoll = &ragdoll;
  return figure;
}

// Light or air (LightMeshes.h): added to what is behind it, never covering it.
eng::MeshRenderer& Glow(eng::SceneObject& object, eng::MeshId mesh, vec3 size, vec4 colour) {
  // Shape::Mesh goes with the mesh set below. Unlit keeps the glow's colour independent of the
  // scene's light.
  eng::MeshRenderer& renderer = Draw(object, eng::Shape::Mesh, size, colour, true);
  renderer.mesh = mesh;
  renderer.additive = true;
  return renderer;
}

}  // namespace

// The names pair with the looks in LookOf. A value outside the enum gives Bike, although it would
// be built with the scooter's look.
const char* BikeObjectName(MotoType kind) {
  switch (kind) {
    case MotoType::lambreta: return "Scooter";
    case MotoType::cross: return "Custom";
    case MotoType::harley: return "OffRoad";
    case MotoType::hayabuza: return "Sport";
  }
  return "Bike";
}

CrabMovement& BuildBike(eng::Engine& engine, eng::SceneObject& parent, MotoType kind) {
  const BikeLook look = LookOf(kind);
  // From the back of the rear tyre to the front of the front one: 1.25 + 2 * 0.27 = 1.79 for the
  // scooter.
  const float length = look.wheelbase + 2.0f * look.wheelRadius;
  eng::SceneObject& bike = engine.CreateObject(BikeObjectName(kind), &parent);
  bike.SetTag("Player");
  bike.GetTransform().SetLocalPosition({0.0f, kRideHeight, 0.0f});

  auto& rider = bike.AddComponent<CrabMovement>();
  rider.mototype = kind;
  bike.AddComponent<SensorScan>();
  auto& body = bike.AddComponent<eng::Rigidbody>();
  body.SetKinematic(true);
  body.SetUseGravity(false);
  // The bike's origin is 0.5 above the road, so a box 1.4 high centred at 0.2 reaches from the
  // road (0.2 - 0.7 = -0.5) up to 1.4 above it.
  bike.AddComponent<eng::Collider>(vec3(0.0f, 0.2f, 0.0f),
                                   vec3(2.0f * kBikeHalfWidth, 1.4f, length));
  auto& engineSound = bike.AddComponent<MotorSound>();
  engineSound.audioID = std::string(SoundBank::kEngineLoop);
  rider.motorsound = &engineSound;
  auto& bikeAnimator = bike.AddComponent<eng::Animator>();
  AddBikeStates(bikeAnimator);
  rider.motoanim = &bikeAnimator;

  // The body leans and wheelies about the rear wheel's contact with the road.
  eng::SceneObject& mesh = Child(bike, "Body", {0.0f, -kRideHeight, -0.5f * look.wheelbase});
  rider.motoMesh = &mesh;
  for (const Part& part : look.parts) Shape(mesh, part);
  eng::SceneObject& rear = Wheel(mesh, "WheelRear", look, 0.0f);
  eng::SceneObject& front = Wheel(mesh, "WheelFront", look, look.wheelbase);
  auto& spin = bike.AddComponent<WheelSpin>();
  spin.rider = &rider;
  spin.bikeAnimator = &bikeAnimator;
  spin.wheels = {&rear, &front};
  spin.radius = look.wheelRadius;

  eng::SceneObject& projector = Child(mesh, "Projector", look.headlight);
  Draw(projector, eng::Shape::Sphere, {0.2f, 0.2f, 0.12f}, {1.0f, 0.95f, 0.7f, 1.0f}, true);
  // The beam dips a little towards the road ahead, short of it (and lifts with the wheelie).
  Glow(Child(projector, "Beam", {0.0f, 0.0f, 0.05f}, {3.0f, 0.0f, 0.0f}), BeamMesh(engine),
       vec3(1.0f), {1.0f, 0.93f, 0.7f, 0.45f});
  rider.projector = &projector;
  eng::SceneObject& brakeLight = Child(mesh, "BrakeLight", look.tailLight);
  Draw(brakeLight, eng::Shape::Box, {0.24f, 0.1f, 0.05f}, {1.0f, 0.1f, 0.1f, 1.0f}, true);
  // Off until braking; the rider component holds the reference to switch it.
  brakeLight.SetActive(false);
  rider.brakelightsfx = &brakeLight;

  // The points belong to the body, so hands and feet stay on the bike as it leans and wheelies.
  // Only the right side is given in the look; the left takes the negated x.
  const BikeAnimation::IKPointSet points{
      &Point(mesh, "GripRight", look.grip),
      &Point(mesh, "GripLeft", {-look.grip.x, look.grip.y, look.grip.z}),
      &Point(mesh, "PegRight", look.peg),
      &Point(mesh, "PegLeft", {-look.peg.x, look.peg.y, look.peg.z})};
  BuildFigure(mesh, look, rider, points);
  auto& tumble = bike.AddComponent<CrashTumble>();
  tumble.rider = &rider;
  // BuildFigure has set rider.ragdoll by now. Done before it, this would leave the tumble without
  // a figure, and the crash would throw only the bike's body.
  tumble.figure = rider.ragdoll;
  tumble.body = &mesh;

  // Effects that do not lean: the trail anchor behind the bike and the near-miss streaks.
  eng::SceneObject& anchor =
      Child(bike, "TrailAnchor", {0.0f, look.tailLight.y - kRideHeight, -0.5f * length});
  // The anchor hangs from the bike, whose origin is kRideHeight up, so that height is taken off
  // the light's: 0.6 - 0.5 = 0.1 on the scooter. Half the length back puts it level with the rear
  // edge of the tyre.
  anchor.SetActive(false);
  rider.braketrailfx = &anchor;
  // Each streak's centre is 1.15 out from the middle, 0.75 beyond the side of the box collider.
  // The sign picks both the name and the rider's field, so the two cannot get out of step.
  for (float side : {-1.0f, 1.0f}) {
    eng::SceneObject& fina =
        Child(bike, side < 0 ? "FinaLeft" : "FinaRight", {side * 1.15f, 0.4f, -0.6f});
    Glow(fina, AirStreakMesh(engine), {0.5f, 0.8f, 3.5f}, {0.75f, 0.9f, 1.0f, 0.8f});
    fina.AddComponent<AutoClose>();
    fina.SetActive(false);
    (side < 0 ? rider.finafxleft : rider.finafxright) = &fina;
  }

  bike.SetActive(false);
  return rider;
}

// The function runs on the root of a copy and takes the mesh from that root's engine, so the
// prefab itself is tied to no engine.
eng::Prefab BrakeTrailPrefab() {
  return {"BrakeTrail", [](eng::SceneObject& root) {
            root.AddComponent<TrailMark>();
            root.AddComponent<SpentWhenHidden>();
            Glow(root, TrailMesh(root.GetEngine()), {0.3f, 1.0f, 6.0f}, {1.0f, 0.12f, 0.08f, 0.8f});
          }};
}

eng::Prefab FireTrailPrefab() {
  return {"FireTrail", [](eng::SceneObject& root) {
            root.AddComponent<TrailMark>();
            root.AddComponent<SpentWhenHidden>();
            // A wide orange flame with a yellow core.
            Glow(root, TrailMesh(root.GetEngine()), {0.7f, 1.0f, 8.0f}, {1.0f, 0.45f, 0.05f, 0.9f});
            // The glow is additive, so the narrower, shorter core brightens the middle of the
            // flame instead of covering it.
            Glow(Child(root, "Core", vec3(0.0f)), TrailMesh(root.GetEngine()), {0.25f, 1.0f, 5.0f},
                 {1.0f, 0.9f, 0.4f, 0.9f});
          }};
}

// The group is 6 ahead of the camera and the streaks 1 to 6 beyond that, so they lie 7 to 12 away.
// Their centres keep at least 2.6 to either side, which leaves the middle of the view open. Being
// the camera's children, they move and turn with it.
eng::SceneObject& BuildWindStreaks(eng::Engine& engine, eng::SceneObject& camera) {
  eng::SceneObject& wind = engine.CreateObject("WindFX", &camera);
  wind.GetTransform().SetLocalPosition({0.0f, 0.0f, 6.0f});
  const vec4 colour{0.9f, 0.95f, 1.0f, 0.5f};
  const vec3 places[] = {{-3.2f, 1.4f, 2.0f}, {3.0f, 1.1f, 4.0f}, {-2.6f, -0.8f, 6.0f},
                         {2.8f, -0.6f, 1.0f}, {-4.0f, 0.2f, 5.0f}, {4.2f, 0.5f, 3.0f}};
  int n = 0;
  for (const vec3& at : places) {
    eng::SceneObject& streak = Child(wind, "Streak" + std::to_string(n++), at);
    Glow(streak, AirStreakMesh(engine), {0.4f, 0.4f, 3.0f}, colour);
  }
  wind.SetActive(false);
  return wind;
}

}  // namespace content
