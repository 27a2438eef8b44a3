#pragma once
// The engine: owns the scene's objects, the clock, delayed calls, routines, scene loading
// and the random generator, and runs one frame at a time in a fixed order:
//
//   input -> main-thread tasks and due delayed calls -> first-frame hooks of new components
//   -> every-frame hooks -> physics step (trigger and collision callbacks) -> routines
//   -> after-every-frame hooks -> inverse-kinematics pass -> deferred destroys
//   -> scene switch and background loading -> preference write
//
// Drawing, when there is a window, happens after the frame.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/DelayedCalls.h"
#include "engine/core/HookList.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace eng {

// Included by the files that use them (engine/audio/AudioLibrary.h, engine/input/Input.h):
// most of what includes the engine plays no sound and reads no key.
class AudioLibrary;
class Input;
class Preferences;
struct EngineModules;

// A template object: building it fills a fresh root with components and children.
struct Prefab {
  std::string name;
  std::function<void(SceneObject& root)> build;
};

// Points of the frame at which engine modules (input, physics, animation) do their work.
enum class FramePhase { Input, Physics, InverseKinematics };

class Engine {
 public:
  // `preferences`: the store this engine writes at the end of every frame that changed it,
  // and at a pause and at quit (none: an engine with nothing to save). The program gives it
  // the store it installs for the game (Preferences::SetCurrent).
  explicit Engine(std::uint64_t seed = 1, Preferences* preferences = nullptr);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // --- Objects ---

  // A new object under `parent` (nullptr: a root of the scene). Made while a scene or a
  // template is being built, it comes alive with the rest; otherwise at once.
  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  // A fresh copy of `prefab`, named after it, at a pose given in world space.
  SceneObject& Instantiate(const Prefab& prefab, SceneObject* parent = nullptr);
  SceneObject& Instantiate(const Prefab& prefab, const glm::vec3& position,
                           const glm::quat& rotation, SceneObject* parent = nullptr);
  // Destroys at the end of the frame; handles read as none from then on.
  void Destroy(SceneObject& object);
  void Destroy(Component& component);
  // The object (moved to the roots if it has a parent) survives scene loads.
  void KeepAcrossLoads(SceneObject& object);

  const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return roots_; }
  // The first active object with this name, searching the whole scene depth first.
  SceneObject* FindObject(std::string_view name) const;
  SceneObject* FindObjectWithTag(std::string_view tag) const;

  // The single component of type T on an active object (or on any object); through a const
  // engine, read-only.
  template <class T>
  T* FindComponent(bool includeInactive = false) {
    return FirstOfType<T>(includeInactive);
  }
  template <class T>
  const T* FindComponent(bool includeInactive = false) const {
    return FirstOfType<T>(includeInactive);
  }
  // Every such component, in the order they came alive.
  template <class T>
  void FindComponents(std::vector<T*>& out, bool includeInactive = false) {
    AllOfType(out, includeInactive);
  }
  template <class T>
  void FindComponents(std::vector<const T*>& out, bool includeInactive = false) const {
    AllOfType(out, includeInactive);
  }

  // --- Scenes ---

  SceneRegistry& Scenes() { return scenes_; }
  // Replaces the current scene at the end of this frame; false if there is no such scene.
  bool LoadScene(int buildIndex);
  bool LoadScene(std::string_view name);
  // Builds the scene over the coming frames, then replaces the current one; none if there
  // is no such scene.
  std::shared_ptr<const SceneLoad> LoadSceneInBackground(std::string_view name);
  std::shared_ptr<const SceneLoad> LoadSceneInBackground(int buildIndex);
  int ActiveSceneIndex() const { return activeScene_; }
  std::string ActiveSceneName() const;
  // How many times a scene has replaced the previous one.
  std::uint64_t SceneLoadCount() const { return sceneLoads_; }

  // --- Clock, calls, routines, randomness ---

  // The clock, read-only: the engine advances it once a frame. The game sets only how fast
  // scaled time runs (0 freezes it).
  const Time& GetTime() const { return time_; }
  void SetTimeScale(float scale) { time_.timeScale = scale; }
  DelayedCalls& Delayed() { return delayed_; }
  RoutineScheduler& Routines() { return routines_; }
  Random& GetRandom() { return random_; }
  Input& GetInput() { return *input_; }
  // The audio library (silent until the program gives it a device back end); advanced by
  // the frame's unscaled time at the end of every frame.
  AudioLibrary& Audio() { return *audio_; }
  void SetAudio(std::unique_ptr<AudioLibrary> audio);
  const Input& GetInput() const { return *input_; }

  // --- The frame ---

  // Runs one frame in the fixed order above.
  void Step();
  void AddPhaseHandler(FramePhase phase, std::function<void()> handler);

  // --- Application events, delivered to every live component on an active object ---

  void SendAppPaused(bool paused);
  void SendAppQuit();
  void SendLowMemory();
  // Subscribers outside the scene (services): called after the components.
  void OnAppPaused(std::function<void(bool)> listener);
  void OnAppQuit(std::function<void()> listener);
  void OnLowMemory(std::function<void()> listener);

  // Components that exist and have come alive (leak checks, tests).
  std::size_t LiveComponentCount() const;
  // Components that the frame's hooks walk now: waiting for their first frame, with an
  // every-frame hook, with an after-every-frame hook (tests, benchmarks).
  struct HookedCounts {
    std::size_t starting = 0, frame = 0, afterFrame = 0;
  };
  HookedCounts HookedComponentCounts() const {
    return {starting_.Size(), frame_.Size(), afterFrame_.Size()};
  }
  // The enabled components on active objects of the types the renderer draws (kDrawn), in
  // the order they came alive, which is FindComponents' order: kept as they are enabled,
  // disabled and destroyed, so a frame's drawing need not look for them.
  const std::vector<Component*>& Drawn() const { return drawn_.Items(); }

  // The modules this engine owns (its physics world, UI system, mesh library, animation
  // pass), reached through their own lookups (PhysicsWorld::Of...): the engine library's
  // business (engine/core/internal/EngineModules.h).
  EngineModules& Modules() { return *modules_; }
  const EngineModules& Modules() const { return *modules_; }

 private:
  friend class SceneObject;
  friend class Component;

  template <class T>
  T* FirstOfType(bool includeInactive) const {
    for (Component* c : components_) {
      if (!c || c->destroyPending_ || (!includeInactive && !c->Owner().ActiveInHierarchy())) {
        continue;
      }
      if (auto* typed = dynamic_cast<T*>(c)) return typed;
    }
    return nullptr;
  }
  template <class T>
  void AllOfType(std::vector<T*>& out, bool includeInactive) const {
    for (Component* c : components_) {
      if (!c || c->destroyPending_ || (!includeInactive && !c->Owner().ActiveInHierarchy())) {
        continue;
      }
      if (auto* typed = dynamic_cast<T*>(c)) out.push_back(typed);
    }
  }

  void OnComponentAdded(Component& component);
  void OnActiveChanged(SceneObject& object);
  void Reparent(SceneObject& object, SceneObject* parent, bool keepWorldPose);
  void MoveLast(SceneObject& object);
  void RefreshHooks(Component& component);

  // Takes the object out of the list that owns it (its parent's children, the roots, a
  // scene being built): the caller owns it now.
  std::unique_ptr<SceneObject> ReleaseOwnership(SceneObject& object);
  // Brings objects that were being built to life: all of them first become findable, then
  // their components hear they were created, in scene order.
  void BringToLife(std::initializer_list<SceneObject*> roots);
  void MarkLive(SceneObject& object, std::vector<Ref<Component>>& fresh);
  void CreateAndEnableAll(const std::vector<Ref<Component>>& fresh);
  void ActivateTree(SceneObject& object);
  void DeactivateTree(SceneObject& object);
  // Its created and enabled hooks, as far as its state allows (each delivered once).
  void CreateAndEnable(Component& c);
  void Hook(Component& c);  // enabled on an active object: into the lists of its hooks
  void KeepRoom(Component& c, bool alive);  // came alive or went: room in its hooks' lists
  void Unhook(Component& c);                // out of every hook list
  // Its disabled and destroyed hooks; forgets its delayed calls and routines.
  void DisableAndDestroy(Component& c);
  void MarkDestroyPending(SceneObject& object);
  void DiscardUnbuilt(std::vector<std::unique_ptr<SceneObject>>& built);
  void TearDown(SceneObject& object);
  void RunDestroys();
  void UnloadScene();  // every object not kept across loads goes, with its hooks
  void ActivateScene(int buildIndex, std::vector<std::unique_ptr<SceneObject>> built);
  std::vector<std::unique_ptr<SceneObject>> Build(const SceneDefinition& scene, std::size_t from,
                                                  std::size_t to);
  void StepBackgroundLoad();
  void ForEachLiveComponent(const std::function<void(Component&)>& fn);

  Time time_;
  Random random_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<AudioLibrary> audio_;
  DelayedCalls delayed_{time_};
  RoutineScheduler routines_{time_};
  SceneRegistry scenes_;

  std::vector<std::unique_ptr<SceneObject>> roots_;
  std::vector<Component*> components_;  // alive, in the order they came alive
  std::uint64_t nextLiveOrder_ = 1;
  // Enabled components on active objects, by hook: those that have yet to start (their
  // first frame), and those with an every-frame or after-every-frame hook.
  HookList starting_{1};
  HookList frame_{2};
  HookList afterFrame_{4};
  HookList drawn_{8};
  std::vector<Ref<SceneObject>> destroyObjects_;
  std::vector<Ref<Component>> destroyComponents_;
  bool compactComponents_ = false;
  int building_ = 0;  // > 0 while a scene or template is built
  std::vector<std::unique_ptr<SceneObject>>* buildTarget_ = nullptr;  // roots built now
  std::vector<Ref<SceneObject>> buildUnderLive_;  // built now under objects already alive

  int activeScene_ = -1;
  int pendingScene_ = -1;
  std::uint64_t sceneLoads_ = 0;
  std::shared_ptr<SceneLoad> backgroundLoad_;
  std::vector<std::unique_ptr<SceneObject>> backgroundBuilt_;

  std::vector<std::function<void()>> phaseHandlers_[3];
  std::unique_ptr<EngineModules> modules_;
  Preferences* preferences_;
  std::vector<std::function<void(bool)>> pauseListeners_;
  std::vector<std::function<void()>> quitListeners_;
  std::vector<std::function<void()>> lowMemoryListeners_;
};

}  // namespace eng
