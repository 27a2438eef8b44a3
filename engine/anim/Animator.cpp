/*
 * Runs an engine's animators: a shared list is visited in the inverse-kinematics phase, and each
 * visit advances one state machine. Enabling an animator lists it and restarts it in state 0;
 * disabling or destroying it takes it off. Setters only record parameter values, which the next
 * Advance reads when it tests transitions, before it runs the pose and the IK callbacks.
 * Transitions hold states and parameters by index, so neither of those lists ever shrinks, and
 * adding a state or transition has the names looked up again.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/internal/EngineModules.h"

namespace eng {

// The animation pass of one engine: the active and enabled animators in the order they
// were enabled. One of the engine's modules, so it goes with the engine.
class AnimationPass {
 public:
  static AnimationPass* Find(const Engine& engine) { return engine.Modules().animation.get(); }
  static AnimationPass& Of(Engine& engine) {
    std::shared_ptr<AnimationPass>& pass = engine.Modules().animation;
    if (!pass) {
      pass = std::make_shared<AnimationPass>(engine);
      // Added only when the pass is created, so Run is called once a phase however many animators
      // enlist. The captured plain pointer relies on the engine's modules keeping the pass alive.
      engine.AddPhaseHandler(FramePhase::InverseKinematics, [p = pass.get()] { p->Run(); });
    }
    return *pass;
  }

  explicit AnimationPass(Engine& engine) : engine_(&engine) {
    animators_.reserve(64);
    running_.reserve(64);
  }

  void Add(Animator& animator) { animators_.push_back(&animator); }
  void Remove(Animator& animator) {
    animators_.erase(std::remove(animators_.begin(), animators_.end(), &animator),
                     animators_.end());
  }

 private:
  void Run() {
    // Animators enabled or disabled by a pose or an IK callback count from the next frame.
    running_.clear();
    // Run walks a copy because a callback may enable or disable animators, which changes
    // animators_ and would break a loop over it. The references also let an animator destroyed
    // during the pass read as null at its turn.
    for (Animator* a : animators_) running_.push_back(Ref<Animator>(a));
    const float dt = engine_->GetTime().deltaTime;
    for (const Ref<Animator>& ref : running_) {
      Animator* a = ref.Get();
      if (a && a->IsActiveAndEnabled()) a->Advance(dt);
    }
  }

  Engine* engine_;
  std::vector<Animator*> animators_;
  std::vector<Ref<Animator>> running_;
};

Animator::~Animator() {
  if (!registered_) return;
  // Find, unlike Of, never creates a pass, so teardown cannot add a new one to the engine.
  if (AnimationPass* pass = AnimationPass::Find(GetEngine())) pass->Remove(*this);
}

void Animator::OnEnabled() {
  if (!registered_) {
    AnimationPass::Of(GetEngine()).Add(*this);
    registered_ = true;
  }
  for (Parameter& p : parameters_) p.trigger = false;
  // With no states yet this stays -1, and Advance enters state 0 once one has been added.
  current_ = -1;
  stateTime_ = 0.0f;
  if (!states_.empty()) Enter(0, 0.0f);
}

void Animator::OnDisabled() {
  if (!registered_) return;
  if (AnimationPass* pass = AnimationPass::Find(GetEngine())) pass->Remove(*this);
  registered_ = false;
}

// --- The machine -----------------------------------------------------------------------

void Animator::AddState(AnimatorStateDef state) {
  if (FindState(state.name) >= 0) {
    Log::Warning("Animation state \"" + state.name + "\" is already defined on \"" +
                 Owner().Name() + "\"; the second one is ignored");
    return;
  }
  states_.push_back(State{std::move(state)});
  resolved_ = false;
}

void Animator::AddTransition(std::string_view from, std::string_view to, AnimatorCondition when) {
  transitions_.push_back(Transition{std::string(from), std::string(to), std::move(when)});
  resolved_ = false;
}

bool Animator::HasState(std::string_view name) const { return FindState(name) >= 0; }

int Animator::FindState(std::string_view name) const {
  for (std::size_t i = 0; i < states_.size(); ++i) {
    if (states_[i].def.name == name) return static_cast<int>(i);
  }
  return -1;
}

void Animator::Resolve() {
  resolved_ = true;
  auto unknown = [this](const Transition& t, const std::string& name) {
    Log::Warning("Animation transition \"" + t.from + "\" -> \"" + t.to + "\" on \"" +
                 Owner().Name() + "\" names no state \"" + name + "\"; it is dropped");
  };
  // Kept transitions are packed towards the front in their old order, which is also their
  // priority. If the second of three is dropped, the third moves to slot 1 and the list is cut to
  // two.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < transitions_.size(); ++i) {
    Transition t = std::move(transitions_[i]);
    t.fromIndex = t.from == kAnyState ? -1 : FindState(t.from);
    t.toIndex = FindState(t.to);
    // An index of -1 stands both for any state and for a failed lookup, so the name has to tell
    // them apart.
    if (t.from != kAnyState && t.fromIndex < 0) {
      unknown(t, t.from);
      continue;
    }
    if (t.toIndex < 0) {
      unknown(t, t.to);
      continue;
    }
    // The parameter exists from now on, so that the transition can keep its index.
    if (t.when.kind != AnimatorCondition::Kind::Finished) {
      Param(t.when.parameter);
      t.parameter = FindParameter(t.when.parameter);
    }
    transitions_[kept++] = std::move(t);
  }
  transitions_.resize(kept);
}

void Animator::Enter(int state, float normalizedTime) {
  current_ = state;
  State& s = states_[static_cast<std::size_t>(state)];
  // Starting at 0.25 in a 2 s state sets the clock to 0.5 s; a state without a duration starts at
  // 0.
  stateTime_ = s.def.duration > 0.0f ? normalizedTime * s.def.duration : 0.0f;
  ++s.entered;
}

bool Animator::Holds(const Transition& t) const {
  switch (t.when.kind) {
    case AnimatorCondition::Kind::Trigger:
      return parameters_[static_cast<std::size_t>(t.parameter)].trigger;
    case AnimatorCondition::Kind::Bool:
      return parameters_[static_cast<std::size_t>(t.parameter)].boolean == t.when.value;
    case AnimatorCondition::Kind::Finished: {
      const AnimatorStateDef& def = states_[static_cast<std::size_t>(current_)].def;
      // The clock of a state that doesn't loop runs on past its end, so this keeps holding until
      // some transition is taken.
      return def.duration > 0.0f && !def.loop && stateTime_ >= def.duration;
    }
  }
  return false;
}

void Animator::Advance(float dt) {
  if (!resolved_) Resolve();
  if (current_ < 0 && !states_.empty()) Enter(0, 0.0f);
  if (current_ >= 0) {
    {
      const AnimatorStateDef& def = states_[static_cast<std::size_t>(current_)].def;
      stateTime_ += dt * def.speed;
      if (def.loop && def.duration > 0.0f && stateTime_ >= def.duration) {
        // The remainder is kept so that the loop doesn't drift: 2.5 s in a 1 s state becomes 0.5
        // s, even when one long frame spans several rounds.
        stateTime_ = std::fmod(stateTime_, def.duration);
      }
    }
    for (const Transition& t : transitions_) {
      if (t.fromIndex >= 0 && t.fromIndex != current_) continue;
      const bool trigger = t.when.kind == AnimatorCondition::Kind::Trigger;
      // Without this, a boolean that stays true would re-enter the playing state every frame and
      // hold its clock at 0.
      if (t.fromIndex < 0 && t.toIndex == current_ && !trigger) continue;
      if (!Holds(t)) continue;
      // Only the transition taken uses up its trigger; others that are set stay pending for later
      // frames.
      if (trigger) parameters_[static_cast<std::size_t>(t.parameter)].trigger = false;
      Enter(t.toIndex, 0.0f);
      // At most one transition is taken per frame, so a chain of states needs a frame for each
      // step.
      break;
    }
    // A pose callback must not add states (the list it lives in could move).
    const auto& pose = states_[static_cast<std::size_t>(current_)].def.pose;
    // After a transition this is already the new state's pose, called at time 0 in the same frame.
    if (pose) pose(*this, NormalizedTime());
  }
  // Checked again because the pose callback may just have disabled this animator.
  if (!ikPass_ || !IsActiveAndEnabled()) return;
  SceneObject& owner = Owner();
  const auto& components = owner.Components();
  for (std::size_t i = 0; i < components.size(); ++i) {
    Component& c = *components[i];
    if (c.IsActiveAndEnabled()) c.OnIKPass(0);
  }
}

// --- Parameters ------------------------------------------------------------------------

int Animator::FindParameter(std::string_view name) const {
  for (std::size_t i = 0; i < parameters_.size(); ++i) {
    if (parameters_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

Animator::Parameter& Animator::Param(std::string_view name) {
  const int index = FindParameter(name);
  if (index >= 0) return parameters_[static_cast<std::size_t>(index)];
  // Adding may move the list, so a returned reference is good only until the next new parameter.
  // Indices stay valid, which is why transitions and the history store those.
  parameters_.push_back(Parameter{std::string(name)});
  return parameters_.back();
}

void Animator::SetTrigger(std::string_view name) {
  Parameter& p = Param(name);
  p.trigger = true;
  ++p.fired;
  const auto index = static_cast<std::uint32_t>(&p - parameters_.data());
  // The history is a ring: with 32 slots, the 33rd trigger set overwrites slot 0.
  history_[historyCount_ % kHistorySize] = {index, GetEngine().GetTime().frameCount};
  ++historyCount_;
}

void Animator::ResetTrigger(std::string_view name) {
  const int index = FindParameter(name);
  // Unlike the setters, this creates no parameter for an unknown name, and the fired count and
  // history stay as they are.
  if (index >= 0) parameters_[static_cast<std::size_t>(index)].trigger = false;
}

bool Animator::IsTriggerSet(std::string_view name) const {
  const int index = FindParameter(name);
  return index >= 0 && parameters_[static_cast<std::size_t>(index)].trigger;
}

void Animator::SetBool(std::string_view name, bool value) { Param(name).boolean = value; }

bool Animator::GetBool(std::string_view name) const {
  const int index = FindParameter(name);
  return index >= 0 && parameters_[static_cast<std::size_t>(index)].boolean;
}

void Animator::SetInteger(std::string_view name, int value) { Param(name).integer = value; }

int Animator::GetInteger(std::string_view name) const {
  const int index = FindParameter(name);
  return index >= 0 ? parameters_[static_cast<std::size_t>(index)].integer : 0;
}

void Animator::SetFloat(std::string_view name, float value) { Param(name).decimal = value; }

float Animator::GetFloat(std::string_view name) const {
  const int index = FindParameter(name);
  return index >= 0 ? parameters_[static_cast<std::size_t>(index)].decimal : 0.0f;
}

// --- States ----------------------------------------------------------------------------

bool Animator::Play(std::string_view state, float normalizedTime) {
  const int index = FindState(state);
  if (index < 0) {
    Log::Warning("No animation state \"" + std::string(state) + "\" on \"" + Owner().Name() + "\"");
    return false;
  }
  // Playing the current state restarts it and counts as another entry. The pose isn't called here
  // but in the next Advance, after the clock has moved on and transitions have been tried.
  Enter(index, std::clamp(normalizedTime, 0.0f, 1.0f));
  return true;
}

const std::string& Animator::CurrentStateName() const {
  // Static, so that the returned reference outlives the call.
  static const std::string none;
  return current_ >= 0 ? states_[static_cast<std::size_t>(current_)].def.name : none;
}

float Animator::NormalizedTime() const {
  if (current_ < 0) return 0.0f;
  const AnimatorStateDef& def = states_[static_cast<std::size_t>(current_)].def;
  if (def.duration <= 0.0f) return 0.0f;
  const float t = stateTime_ / def.duration;
  // A clock at 3 s in a 2 s state that holds its end gives 1.5, capped to 1; a looping clock has
  // already been wrapped by Advance.
  return def.loop ? t : std::min(t, 1.0f);
}

std::uint32_t Animator::EnterCount(std::string_view state) const {
  const int index = FindState(state);
  return index >= 0 ? states_[static_cast<std::size_t>(index)].entered : 0;
}

void Animator::RecentTriggers(std::vector<FiredTrigger>& out) const {
  out.clear();
  const std::size_t count = std::min(historyCount_, kHistorySize);
  // After 40 triggers k runs from 8 to 39, reading slots 8 to 31 and then 0 to 7, which gives
  // oldest first.
  for (std::size_t k = historyCount_ - count; k < historyCount_; ++k) {
    const HistoryEntry& e = history_[k % kHistorySize];
    out.push_back({parameters_[e.parameter].name, e.frame});
  }
}

std::uint32_t Animator::FiredCount(std::string_view name) const {
  const int index = FindParameter(name);
  return index >= 0 ? parameters_[static_cast<std::size_t>(index)].fired : 0;
}

}  // namespace eng
