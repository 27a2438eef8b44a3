#pragma once
// The rider: one on each of the four bike objects of the game scene (the garage activates
// the equipped one). In a run it moves the bike forward along its own z axis at `speed`,
// accelerates it towards `speedmax`, brakes it down to a floor speed, steers it between the
// two lane limits by on-screen buttons or by tilt, leans the body into the steering, lifts
// it into wheelies and pays the wheelie bonus; a crash turns the figure into a ragdoll, and
// 3.5 s later the results take over.
//
// Units: scene units, units per second, degrees, seconds. The lean steps per frame (the game
// runs at 60 frames per second); everything else scales with the frame time.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/run/RideTypes.h"

namespace eng {
class Animator;
class Collider;
class Rigidbody;
class SceneObject;
}  // namespace eng
class BikeAnimation;
class FxManager;
class MotorSound;
class ResultManager;
class UI_Manager;

class CrabMovement : public eng::Component {
 public:
  static constexpr float kCrashPitchQx = -0.65f;   // nose up by about 81 degrees
  static constexpr float kWheelieUpSpeed = 65.0f;  // degrees per second
  static constexpr float kSettleSpeed = 130.0f;    // degrees per second
  static constexpr float kHandOverSeconds = 3.5f;

  // Lane limits on the rider's local x, shared by the four bikes.
  static inline float limitdir = 10.5f;
  static inline float limitesq = -12.5f;

  float max = 0.0f;                     // lateral target of the current steering (world x -/+ 2)
  bool right = false;                   // steered right in this frame
  bool left = false;                    // steered left in this frame
  bool animleft = true;                 // the "left" trigger may fire
  bool animright = true;                // the "right" trigger may fire
  eng::Ref<eng::SceneObject> motoMesh;  // scene data: the body that leans and wheelies
  eng::Ref<eng::Animator> playeranim;   // scene data: triggers "left", "right", "center", "ride"
  eng::Ref<eng::Animator> motoanim;     // scene data: boolean "Running"
  float speed = 1.0f;
  float brakepower = 0.0f;
  float acelleration = 0.0f;
  float speedmax = 0.0f;
  float breaklimit = 0.0f;  // braking does not slow the bike below it
  float distance = 0.0f;    // ridden in this run: the score's base
  float initialdistance = 0.0f;
  std::int32_t levelPlayer = 0;
  bool brake = false;
  bool shift = false;                    // wheelie button held
  bool canturn = true;                   // the body may lean (false while off the front wheel)
  float cooldownshift = 0.0f;            // wheelie bonus cool-down, runs only while wheeling
  eng::Ref<eng::SceneObject> player;     // scene data: the rider figure (ragdoll root)
  eng::Ref<eng::Rigidbody> ragdoll;      // scene data: the figure's main body
  eng::Ref<eng::Rigidbody> motoragdoll;  // the bike's own body (on this object)
  eng::Ref<eng::SceneObject> brakelightsfx;
  eng::Ref<eng::SceneObject> braketrailfx;  // anchor of the brake and fire trails
  eng::Ref<eng::SceneObject> finafxleft;    // near-miss streaks
  eng::Ref<eng::SceneObject> finafxright;
  ControlMode controlmode = ControlMode::touch;
  bool touchleft = false;
  bool touchright = false;
  bool touchcenter = false;
  MotoType mototype = MotoType::lambreta;  // scene data
  eng::Ref<UI_Manager> uiman;
  eng::Ref<ResultManager> _result;  // scene data
  eng::Ref<MotorSound> motorsound;  // scene data: the engine loop
  eng::Ref<FxManager> fxman;
  eng::Ref<eng::SceneObject> projector;  // scene data: hidden at the crash

  CrabMovement();

  // Finds the HUD and the effects, applies the saved control mode and the bike's stats.
  void OnCreated() override;
  // The ride, every frame (see the steps in the .cpp).
  void OnFrame() override;

  // Run state play; the bike's controller switches to running.
  void StartRun();
  // speedmax, acelleration and brakepower from the saved points and the balancing table.
  void SetMotoAtributtes();
  void SetBrake(bool _brake);
  void SetShifting(bool _shift);
  void SetLeftMovement();
  void SetRightMovement();
  void SetCenterMovement();
  void SetTouch();
  void SetAceleration();
  // The crash.
  void End(DeathTypes _deathtype);
  void NewLimits();
  void SetLevelUp();
  std::int32_t GetLevelUp() const;

  // 3.5 s after a crash: the hand-over to the results.
  void Delay();

  // Whether this rider has crashed, and whether the results have taken over since.
  bool Crashed() const { return crashed_; }
  bool HandedOver() const { return handedOver_; }
  // How the first crash of this rider happened (front until it has crashed).
  DeathTypes FirstDeath() const { return firstDeath_; }
  // The body's pitch (nose up positive) and lean in degrees, from its world orientation.
  float PitchDegrees() const;
  float LeanDegrees() const;

 private:
  float Qx() const;
  float Qz() const;
  void SpeedControl(float dt);
  // Moves by `dx` sideways (and `dz` forward) in the rider's own axes, never past a lane
  // limit: a rider outside one (the limits narrowed under it) goes no further out.
  void SteerBy(float dx, float dz);
  enum class Side { left, right };
  // One frame steered to `side` by `dx`, whatever steers (a button, a key, the tilt): the
  // lean aims two units beyond the bike, which rides on, and the animator hears the side
  // once per turn.
  void Steer(Side side, float dx, float dt);
  // A frame of a held button (or key): a quarter of the speed sideways, a quarter of that
  // in a wheelie. False when it ended the frame: at the lane limit the button drops back
  // to centre.
  bool TouchStep(Side side, float dt);
  void CenterStep(float dt);
  void TiltStep(float dt);
  void Lean();
  void WheelieUp(float dt);
  void Settle();
  void FireSteerTrigger(const char* fire, const char* resetA, const char* resetB);
  // The figure leaves the bike as a ragdoll: physics takes over its bodies and colliders.
  void RagdollOn();
  // The rider figure's parts, gathered again at the crash into lists that the start of the
  // run sized, so that the crash allocates nothing.
  void GatherFigure();

  std::vector<eng::Rigidbody*> figureBodies_;
  std::vector<eng::Collider*> figureColliders_;
  std::vector<BikeAnimation*> figurePoses_;
  bool crashed_ = false;
  bool handedOver_ = false;
  DeathTypes firstDeath_ = DeathTypes::front;
};
