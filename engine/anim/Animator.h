#pragma once
// An animation controller: named parameters (triggers, booleans, integers, decimals), a
// small state machine that they drive, and an inverse-kinematics pass.
//
// The engine's animation pass (FramePhase::InverseKinematics, after every frame's game
// code) advances each active and enabled animator once per frame: its state's clock runs
// on scaled time, the first transition whose condition holds is taken (a trigger it uses
// is consumed), the state's pose callback gets the normalised time, and then every active
// and enabled component on the animator's object hears OnIKPass(0).
//
// Poses are procedural: a state's callback moves whatever the scene's content wants.
// Parameters need no declaring; a trigger stays set until a transition consumes it or it
// is reset. Every SetTrigger is recorded (name and frame) for tests and state dumps.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

namespace eng {

class Animator;

// One state of the machine. Defaults: endless, not looping, normal speed, no pose.
struct AnimatorStateDef {
  AnimatorStateDef() = default;
  explicit AnimatorStateDef(std::string stateName, float seconds = 0.0f, bool loops = false)
      : name(std::move(stateName)), duration(seconds), loop(loops) {}

  std::string name;
  float duration = 0.0f;  // seconds; 0: the state has no end and its normalised time is 0
  bool loop = false;      // with a duration: starts again at the end instead of holding
  float speed = 1.0f;     // how fast its clock runs against scaled time
  // Called every frame while the state plays, with its normalised time (0 to 1).
  std::function<void(Animator&, float normalizedTime)> pose;
};

struct AnimatorCondition {
  enum class Kind { Trigger, Bool, Finished };
  Kind kind = Kind::Finished;
  std::string parameter;
  bool value = true;

  // The trigger is set (and is consumed by taking the transition).
  static AnimatorCondition Trigger(std::string name) { return {Kind::Trigger, std::move(name)}; }
  // The boolean has this value.
  static AnimatorCondition Bool(std::string name, bool value) {
    return {Kind::Bool, std::move(name), value};
  }
  // The state has played its whole duration (never, for an endless or looping state).
  static AnimatorCondition Finished() { return {Kind::Finished, {}}; }
};

enum class IKGoal { RightHand = 0, LeftHand = 1, RightFoot = 2, LeftFoot = 3 };

class Animator final : public Component {
 public:
  // The `from` name of transitions that may leave any state. Such a transition to the
  // state already playing is taken only for a trigger, and then restarts the state.
  static constexpr std::string_view kAnyState = "Any State";
  static constexpr std::size_t kHistorySize = 32;

  Animator() = default;
  ~Animator() override;

  // --- The machine (usually built by the scene's content) ---

  // The first state added is the default state, played when the animator is enabled.
  void AddState(AnimatorStateDef state);
  // Transitions are tried in the order they were added. Names are looked up when the
  // animator next runs; one that names no state is dropped with a warning.
  void AddTransition(std::string_view from, std::string_view to, AnimatorCondition when);
  bool HasState(std::string_view name) const;

  // --- Parameters ---

  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool IsTriggerSet(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;  // false if never set
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;

  // --- States ---

  // Switches to the state now, its clock at `normalizedTime`; false (and a warning) if
  // there is no such state.
  bool Play(std::string_view state, float normalizedTime = 0.0f);
  // The playing state's name (empty while there is none).
  const std::string& CurrentStateName() const;
  bool IsInState(std::string_view name) const { return CurrentStateName() == name; }
  float StateTime() const { return stateTime_; }  // seconds of the playing state
  float NormalizedTime() const;
  // How many times a state was entered, by transition or Play, since the animator exists.
  std::uint32_t EnterCount(std::string_view state) const;

  // --- What happened (tests, state dumps) ---

  struct FiredTrigger {
    std::string name;
    std::uint64_t frame;  // the engine's frame count when it was set
  };
  // The last kHistorySize triggers set, oldest first (copies: for tests and dumps).
  void RecentTriggers(std::vector<FiredTrigger>& out) const;
  // How many times this trigger was set since the animator exists.
  std::uint32_t FiredCount(std::string_view name) const;

  // --- Inverse kinematics (read by procedural poses) ---

  void SetIKPassEnabled(bool enabled) { ikPass_ = enabled; }
  bool IKPassEnabled() const { return ikPass_; }
  void SetIKPosition(IKGoal goal, const glm::vec3& position) { Goal(goal).position = position; }
  void SetIKRotation(IKGoal goal, const glm::quat& rotation) { Goal(goal).rotation = rotation; }
  void SetIKPositionWeight(IKGoal goal, float weight) { Goal(goal).positionWeight = weight; }
  void SetIKRotationWeight(IKGoal goal, float weight) { Goal(goal).rotationWeight = weight; }
  glm::vec3 GetIKPosition(IKGoal goal) const { return Goal(goal).position; }
  glm::quat GetIKRotation(IKGoal goal) const { return Goal(goal).rotation; }
  float GetIKPositionWeight(IKGoal goal) const { return Goal(goal).positionWeight; }
  float GetIKRotationWeight(IKGoal goal) const { return Goal(goal).rotationWeight; }

  // --- Running ---

  // One frame of `dt` seconds: clock, transitions, pose; then the IK pass. The engine's
  // animation pass calls this; tests of a lone animator may too.
  void Advance(float dt);

  // Each enabling starts again from the default state with no trigger pending (values of
  // booleans, integers and decimals stay).
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  struct Parameter {
    std::string name;
    bool trigger = false;
    bool boolean = false;
    int integer = 0;
    float decimal = 0.0f;
    std::uint32_t fired = 0;
  };
  struct State {
    AnimatorStateDef def;
    std::uint32_t entered = 0;
  };
  struct Transition {
    std::string from, to;
    AnimatorCondition when;
    int fromIndex = -1;  // -1: any state
    int toIndex = -1;
    int parameter = -1;
  };
  struct IKTarget {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float positionWeight = 0.0f;
    float rotationWeight = 0.0f;
  };
  struct HistoryEntry {
    std::uint32_t parameter = 0;
    std::uint64_t frame = 0;
  };

  int FindState(std::string_view name) const;
  int FindParameter(std::string_view name) const;
  Parameter& Param(std::string_view name);
  void Resolve();
  void Enter(int state, float normalizedTime);
  bool Holds(const Transition& t) const;
  IKTarget& Goal(IKGoal goal) { return ik_[static_cast<std::size_t>(goal)]; }
  const IKTarget& Goal(IKGoal goal) const { return ik_[static_cast<std::size_t>(goal)]; }

  std::vector<State> states_;
  std::vector<Transition> transitions_;
  std::vector<Parameter> parameters_;
  std::array<HistoryEntry, kHistorySize> history_{};
  std::size_t historyCount_ = 0;  // entries ever written
  std::array<IKTarget, 4> ik_{};
  int current_ = -1;
  float stateTime_ = 0.0f;
  bool resolved_ = true;
  bool ikPass_ = true;
  bool registered_ = false;
};

}  // namespace eng
