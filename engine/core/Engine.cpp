/*
 * Owns the scene objects and drives their lives, frame by frame. New objects are first built, then
 * marked live as a group, and only then hear their creation and enabling hooks, which also enter
 * components in the per-frame lists. Step runs one frame through those lists, the phase handlers,
 * delayed calls and routines, and leaves destruction and scene changes to its end, when the
 * frame's hooks have finished. Destroying therefore takes two stages: a mark that takes effect at
 * once, and the removal in RunDestroys. Hooks can call back into the engine at almost any point,
 * so state is updated before they run and checked again afterwards.
 */
#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/audio/AudioLibrary.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/StartupHooks.h"
#include "engine/core/internal/EngineModules.h"
#include "engine/input/Input.h"
#include "engine/prefs/Preferences.h"

namespace eng {
namespace {

// Runs an application hook or listener. An error escaping it is logged, naming where it came
// from, and the event goes on to the others: one faulty component must not keep the rest
// from hearing that the game pauses or quits, nor the progress from being saved.
template <class Hook>
void RunGuarded(const char* event, const std::string& where, Hook&& hook) {
  try {
    hook();
  } catch (...) {
    Log::Error(std::string("The ") + event + " hook of " + where +
               " failed: " + DescribeCurrentError() + "; the game goes on");
  }
}

// Multiplies the local scales up the parent chain, axis by axis and without regard to rotation: 2
// under a parent of 3 gives 6. A null object gives 1, which Reparent relies on for a move to the
// root.
glm::vec3 LossyScale(const SceneObject* object) {
  glm::vec3 scale(1.0f);
  for (const SceneObject* o = object; o; o = o->Parent()) scale *= o->GetTransform().LocalScale();
  return scale;
}

}  // namespace

// `preferences` is not owned and may be null; each use checks for that.
Engine::Engine(std::uint64_t seed, Preferences* preferences)
    : random_(seed),
      input_(std::make_unique<Input>()),
      audio_(std::make_unique<AudioLibrary>()),
      modules_(std::make_unique<EngineModules>()),
      preferences_(preferences) {
  components_.reserve(1024);
  destroyObjects_.reserve(64);
  destroyComponents_.reserve(64);
}

Engine::~Engine() {
  routines_.StopAll();
  // Hooks run while the whole tree is still in memory; the objects are freed by the clear that
  // follows.
  for (auto& root : roots_) TearDown(*root);
  roots_.clear();
  backgroundBuilt_.clear();
  // The modules go after the objects that use them.
  modules_.reset();
}

// --- Objects -------------------------------------------------------------------------

SceneObject& Engine::CreateObject(std::string name, SceneObject* parent) {
  auto object = std::make_unique<SceneObject>(*this, std::move(name));
  SceneObject& ref = *object;
  if (parent) {
    ref.parent_ = parent;
    ref.UpdateActiveInHierarchy(parent->ActiveInHierarchy());
    parent->children_.push_back(std::move(object));
    // Such an object goes to its live parent, not into the list that Build returns, so it is noted
    // here for ActivateScene to bring to life.
    if (building_ > 0 && buildTarget_ && parent->live_) buildUnderLive_.push_back(Ref(ref));
  } else {
    (building_ > 0 && buildTarget_ ? *buildTarget_ : roots_).push_back(std::move(object));
  }
  // During a build this is left to the outermost caller, and under a parent that is not live yet
  // the object comes alive together with that parent.
  if (building_ == 0 && (!parent || parent->live_)) BringToLife({&ref});
  return ref;
}

SceneObject& Engine::Instantiate(const Prefab& prefab, SceneObject* parent) {
  // A prefab may instantiate others while it builds. Only the call that found the counter at zero
  // brings the tree to life, so no hook sees a half-built one; inside Build the counter is already
  // above zero.
  const bool outermost = building_ == 0;
  ++building_;
  SceneObject& root = CreateObject(prefab.name, parent);
  if (prefab.build) prefab.build(root);
  --building_;
  if (outermost && (!parent || parent->live_)) BringToLife({&root});
  return root;
}

SceneObject& Engine::Instantiate(const Prefab& prefab, const glm::vec3& position,
                                 const glm::quat& rotation, SceneObject* parent) {
  const bool outermost = building_ == 0;
  ++building_;
  SceneObject& root = CreateObject(prefab.name, parent);
  if (prefab.build) prefab.build(root);
  // The pose is set before the object comes alive, so OnCreated already finds it in place.
  root.GetTransform().SetPositionAndRotation(position, rotation);
  --building_;
  if (outermost && (!parent || parent->live_)) BringToLife({&root});
  return root;
}

// Marks the whole subtree at once, so searches and frame hooks skip it for the rest of the frame
// although it still exists.
void Engine::MarkDestroyPending(SceneObject& object) {
  object.destroyPending_ = true;
  for (auto& c : object.components_) c->destroyPending_ = true;
  for (auto& child : object.children_) MarkDestroyPending(*child);
}

void Engine::Destroy(SceneObject& object) {
  // Also true for a child of an object already marked, which goes with its parent and needs no
  // entry of its own.
  if (object.destroyPending_) return;
  MarkDestroyPending(object);
  destroyObjects_.push_back(Ref(object));
}

void Engine::Destroy(Component& component) {
  if (component.destroyPending_) return;
  component.destroyPending_ = true;
  destroyComponents_.push_back(Ref(component));
}

void Engine::KeepAcrossLoads(SceneObject& object) {
  // UnloadScene looks at the flag on root objects alone, so a child has to become a root to
  // survive.
  if (object.Parent()) object.SetParent(nullptr, true);
  object.keptAcrossLoads_ = true;
}

namespace {
// Searches depth first, a parent before its children. An inactive or marked object hides its whole
// subtree.
SceneObject* FindIn(const std::vector<std::unique_ptr<SceneObject>>& list,
                    const std::function<bool(const SceneObject&)>& match) {
  for (const auto& object : list) {
    if (!object->ActiveInHierarchy() || object->IsDestroyPending()) continue;
    if (match(*object)) return object.get();
    if (SceneObject* found = FindIn(object->Children(), match)) return found;
  }
  return nullptr;
}
}  // namespace

SceneObject* Engine::FindObject(std::string_view name) const {
  return FindIn(roots_, [name](const SceneObject& o) { return o.Name() == name; });
}

SceneObject* Engine::FindObjectWithTag(std::string_view tag) const {
  return FindIn(roots_, [tag](const SceneObject& o) { return o.Tag() == tag; });
}

std::size_t Engine::LiveComponentCount() const {
  // Slots of destroyed components stay null until RunDestroys compacts the list, so its size may
  // be too high.
  return static_cast<std::size_t>(std::count_if(components_.begin(), components_.end(),
                                                [](const Component* c) { return c != nullptr; }));
}

// --- Hooks ---------------------------------------------------------------------------

void Engine::OnComponentAdded(Component& component) {
  if (!component.Owner().live_) return;  // comes alive with the scene or template
  component.liveIndex_ = components_.size();
  component.liveOrder_ = nextLiveOrder_++;
  components_.push_back(&component);
  KeepRoom(component, true);
  CreateAndEnable(component);
}

// Runs no hooks, so the lists it walks stay as they are. Parents are numbered before their
// children, and that order becomes the order of their hooks. A child that is already live is
// skipped so that it isn't listed twice.
void Engine::MarkLive(SceneObject& object, std::vector<Ref<Component>>& fresh) {
  object.live_ = true;
  for (auto& c : object.components_) {
    c->liveIndex_ = components_.size();
    c->liveOrder_ = nextLiveOrder_++;
    components_.push_back(c.get());
    KeepRoom(*c, true);
    fresh.push_back(Ref<Component>(c.get()));
  }
  for (auto& child : object.children_) {
    if (!child->live_) MarkLive(*child, fresh);
  }
}

void Engine::BringToLife(std::initializer_list<SceneObject*> roots) {
  std::vector<Ref<Component>> fresh;
  for (SceneObject* root : roots) {
    if (root && !root->live_) MarkLive(*root, fresh);
  }
  CreateAndEnableAll(fresh);
}

void Engine::CreateAndEnableAll(const std::vector<Ref<Component>>& fresh) {
  // Every component of the scene or template exists, and can be found, before the first of
  // them hears it was created.
  for (const Ref<Component>& ref : fresh) {
    // An earlier component's hook may have destroyed this one, hence the reference and the check
    // of the mark.
    if (Component* c = ref.Get(); c && !c->destroyPending_) CreateAndEnable(*c);
  }
}

// Can be called repeatedly: created_ and hookedEnabled_ let each hook through only when it is due.
// Both are set before their hook runs, so a hook that leads back here doesn't run itself again.
void Engine::CreateAndEnable(Component& c) {
  SceneObject& owner = c.Owner();
  if (!owner.live_ || !owner.ActiveInHierarchy() || c.destroyPending_) return;
  if (!c.created_) {
    c.created_ = true;
    c.OnCreated();
  }
  // Asks everything again because OnCreated may have disabled the component, deactivated its
  // object or destroyed either.
  if (c.enabled_ && !c.hookedEnabled_ && owner.ActiveInHierarchy() && !c.destroyPending_) {
    c.hookedEnabled_ = true;
    // Listed before OnEnabled runs: if that hook disables the component, Unhook takes it out
    // again, whereas the other order would leave a disabled component listed.
    Hook(c);
    c.OnEnabled();
  }
}

void Engine::Hook(Component& c) {
  if (c.frameHooks_ & kDrawnHook) drawn_.Add(c);
  // Nothing to run every frame, so no first frame either.
  if ((c.frameHooks_ & kAllFrameHooks) == 0) return;
  // Goes in even if the type has no OnFirstFrame, because Step sets started_ through this list and
  // the other frame hooks wait for it.
  if (!c.started_) starting_.Add(c);
  if (c.frameHooks_ & kFrameHook) frame_.Add(c);
  if (c.frameHooks_ & kAfterFrameHook) afterFrame_.Add(c);
}

void Engine::KeepRoom(Component& c, bool alive) {
  // roomKept_ pairs each reservation with one release, so a repeated call can't count a component
  // twice.
  if (c.frameHooks_ == 0 || c.roomKept_ == alive) return;
  c.roomKept_ = alive;
  const int change = alive ? 1 : -1;
  if (c.frameHooks_ & kAllFrameHooks) starting_.KeepRoom(change);
  if (c.frameHooks_ & kFrameHook) frame_.KeepRoom(change);
  if (c.frameHooks_ & kAfterFrameHook) afterFrame_.KeepRoom(change);
  if (c.frameHooks_ & kDrawnHook) drawn_.KeepRoom(change);
}

void Engine::Unhook(Component& c) {
  starting_.Remove(c);
  frame_.Remove(c);
  afterFrame_.Remove(c);
  drawn_.Remove(c);
}

void Engine::RefreshHooks(Component& c) {
  if (c.enabled_) {
    CreateAndEnable(c);
  } else if (c.hookedEnabled_) {
    // Cleared before the hook, so that disabling again from inside OnDisabled does nothing.
    c.hookedEnabled_ = false;
    Unhook(c);
    c.OnDisabled();
  }
}

void Engine::ActivateTree(SceneObject& object) {
  if (!object.ActiveInHierarchy()) return;
  const Ref<SceneObject> self(object);
  // Goes by index because a hook may add components, which would invalidate iterators.
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    CreateAndEnable(*object.components_[i]);
  }
  // The hooks above may have removed the object, so its children are visited only if it still
  // exists.
  if (!self) return;
  for (std::size_t i = 0; i < object.children_.size(); ++i) ActivateTree(*object.children_[i]);
}

void Engine::DeactivateTree(SceneObject& object) {
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    // Done for disabled components too, since StartRoutine asks only that the object be active.
    routines_.StopAllOf(&c);
    if (c.hookedEnabled_) {
      c.hookedEnabled_ = false;
      Unhook(c);
      c.OnDisabled();
    }
  }
  for (std::size_t i = 0; i < object.children_.size(); ++i) DeactivateTree(*object.children_[i]);
}

void Engine::OnActiveChanged(SceneObject& object) {
  const bool was = object.activeInHierarchy_;
  object.UpdateActiveInHierarchy(object.parent_ ? object.parent_->activeInHierarchy_ : true);
  // An object that is not live just has its flag updated; its hooks come when it is brought to
  // life.
  if (!object.live_ || was == object.activeInHierarchy_) return;
  if (object.activeInHierarchy_) {
    ActivateTree(object);
  } else {
    DeactivateTree(object);
  }
}

// Takes the owning pointer out of whichever list holds it: the parent's children, the roots, the
// scene being built, or the one built in the background. The object itself doesn't move, so
// references to it stay valid. Returns null if no list has it.
std::unique_ptr<SceneObject> Engine::ReleaseOwnership(SceneObject& object) {
  auto take = [&](std::vector<std::unique_ptr<SceneObject>>& list) -> std::unique_ptr<SceneObject> {
    auto it = std::find_if(list.begin(), list.end(), [&](auto& o) { return o.get() == &object; });
    if (it == list.end()) return nullptr;
    std::unique_ptr<SceneObject> owned = std::move(*it);
    list.erase(it);
    return owned;
  };
  if (object.parent_) return take(object.parent_->children_);
  if (auto owned = take(roots_)) return owned;
  if (buildTarget_) {
    if (auto owned = take(*buildTarget_)) return owned;
  }
  return take(backgroundBuilt_);
}

void Engine::Reparent(SceneObject& object, SceneObject* parent, bool keepWorldPose) {
  if (parent == object.parent_) return;
  // A cycle would cut the subtree off from the roots and leave walks up the parent chain without
  // an end.
  if (parent && (parent == &object || parent->IsChildOf(object))) {
    Log::Warning("An object cannot become a child of itself or of its own children: \"" +
                 object.Name() + "\"");
    return;
  }
  Transform& t = object.GetTransform();
  // The world pose and scale are read before the move, while the old parent still determines them.
  const glm::vec3 position = t.Position();
  const glm::quat rotation = t.Rotation();
  const glm::vec3 scale = LossyScale(&object);

  std::unique_ptr<SceneObject> owned = ReleaseOwnership(object);
  if (!owned) return;
  object.parent_ = parent;
  if (parent) {
    parent->children_.push_back(std::move(owned));
  } else {
    roots_.push_back(std::move(owned));
  }
  if (keepWorldPose) {
    t.SetPositionAndRotation(position, rotation);
    // Divides out the new parent's scale: a world scale of 2 under a parent of 4 becomes a local
    // 0.5.
    const glm::vec3 parentScale = LossyScale(parent);
    t.SetLocalScale(scale / parentScale);
  }
  // The new parent may differ in activity from the old one, so the enabling or disabling hooks may
  // run here.
  OnActiveChanged(object);
}

void Engine::MoveLast(SceneObject& object) {
  auto& siblings = object.parent_ ? object.parent_->children_ : roots_;
  const auto at = std::find_if(siblings.begin(), siblings.end(),
                               [&](const auto& o) { return o.get() == &object; });
  // Shifts the later siblings down by one and keeps their order: moving b in a, b, c, d gives a,
  // c, d, b.
  if (at != siblings.end()) std::rotate(at, at + 1, siblings.end());
}

// Drops pending calls and routines first, then sends OnDisabled before OnDestroyed, each only if
// its counterpart ran. Frees nothing; the caller does that.
void Engine::DisableAndDestroy(Component& c) {
  delayed_.CancelAll(c);
  routines_.StopAllOf(&c);
  if (c.hookedEnabled_) {
    c.hookedEnabled_ = false;
    c.OnDisabled();
  }
  Unhook(c);
  KeepRoom(c, false);
  if (c.created_) c.OnDestroyed();
  // A component that never came alive still has index 0, which belongs to another one. Comparing
  // the pointer keeps that slot from being wiped.
  if (c.liveIndex_ < components_.size() && components_[c.liveIndex_] == &c) {
    // The slot is emptied, not erased, so the indices of the others stay right and a loop over the
    // list isn't disturbed.
    components_[c.liveIndex_] = nullptr;
    compactComponents_ = true;
  }
}

void Engine::TearDown(SceneObject& object) {
  // Marked first so that CreateAndEnable refuses to revive anything in the tree while its hooks
  // run.
  object.destroyPending_ = true;
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    object.components_[i]->destroyPending_ = true;
    DisableAndDestroy(*object.components_[i]);
  }
  for (std::size_t i = 0; i < object.children_.size(); ++i) TearDown(*object.children_[i]);
}

void Engine::RunDestroys() {
  // Destroy hooks may destroy more; keep going until nothing is left.
  while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
    std::vector<Ref<Component>> components;
    // The queue is emptied before hooks run, so what they destroy lands in a fresh list and is
    // handled on the next round.
    components.swap(destroyComponents_);
    for (const Ref<Component>& ref : components) {
      Component* c = ref.Get();
      // The component may already have gone together with its object.
      if (!c) continue;
      DisableAndDestroy(*c);
      auto& list = c->Owner().components_;
      // Erasing the owning pointer frees the component, so `c` must not be used after this.
      list.erase(std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }));
    }
    std::vector<Ref<SceneObject>> objects;
    objects.swap(destroyObjects_);
    for (const Ref<SceneObject>& ref : objects) {
      SceneObject* o = ref.Get();
      if (!o) continue;
      TearDown(*o);
      // The hooks may have caused the object to be freed, so its ownership is released only if it
      // still exists.
      if (ref) ReleaseOwnership(*o).reset();
    }
  }
  if (compactComponents_) {
    compactComponents_ = false;
    components_.erase(std::remove(components_.begin(), components_.end(), nullptr),
                      components_.end());
    // Indices are renumbered after the gaps close: with slot 1 of four empty, the components at 2
    // and 3 move to 1 and 2.
    for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->liveIndex_ = i;
  }
}

// --- Scenes --------------------------------------------------------------------------

bool Engine::LoadScene(int buildIndex) {
  if (!scenes_.Find(buildIndex)) {
    Log::Error("No scene with build index " + std::to_string(buildIndex));
    return false;
  }
  // Only records the wish; Step carries it out at the end of the frame. A later request in the
  // same frame replaces this one.
  pendingScene_ = buildIndex;
  return true;
}

bool Engine::LoadScene(std::string_view name) {
  const int index = scenes_.IndexOf(name);
  if (index < 0) {
    Log::Error("No scene named \"" + std::string(name) + "\"");
    return false;
  }
  pendingScene_ = index;
  return true;
}

std::shared_ptr<const SceneLoad> Engine::LoadSceneInBackground(std::string_view name) {
  const int index = scenes_.IndexOf(name);
  if (index < 0) {
    Log::Error("No scene named \"" + std::string(name) + "\"");
    return nullptr;
  }
  return LoadSceneInBackground(index);
}

std::shared_ptr<const SceneLoad> Engine::LoadSceneInBackground(int buildIndex) {
  if (!scenes_.Find(buildIndex)) {
    Log::Error("No scene with build index " + std::to_string(buildIndex));
    return nullptr;
  }
  // A new request abandons the one under way with the objects built for it, and the handle given
  // out earlier makes no more progress.
  DiscardUnbuilt(backgroundBuilt_);
  backgroundLoad_ = std::make_shared<SceneLoad>();
  backgroundLoad_->buildIndex_ = buildIndex;
  return backgroundLoad_;
}

std::string Engine::ActiveSceneName() const {
  const SceneDefinition* scene = scenes_.Find(activeScene_);
  return scene ? scene->name : std::string();
}

std::vector<std::unique_ptr<SceneObject>> Engine::Build(const SceneDefinition& scene,
                                                        std::size_t from, std::size_t to) {
  std::vector<std::unique_ptr<SceneObject>> built;
  ++building_;
  // While this is set, new root objects go to `built` and not to roots_. It points to a local, so
  // it must be reset before returning.
  buildTarget_ = &built;
  for (std::size_t i = from; i < to && i < scene.steps.size(); ++i) scene.steps[i](*this);
  buildTarget_ = nullptr;
  --building_;
  return built;
}

void Engine::DiscardUnbuilt(std::vector<std::unique_ptr<SceneObject>>& built) {
  // Objects that never came alive heard nothing, so they go without hooks.
  built.clear();
}

void Engine::UnloadScene() {
  // Settles destroys that are already queued before the roots are sorted into kept and old.
  RunDestroys();
  std::vector<std::unique_ptr<SceneObject>> old;
  std::vector<std::unique_ptr<SceneObject>> kept;
  for (auto& root : roots_) (root->keptAcrossLoads_ ? kept : old).push_back(std::move(root));
  // roots_ is whole again before any teardown hook runs, so a search from such a hook meets kept
  // objects only.
  roots_ = std::move(kept);
  for (auto& root : old) TearDown(*root);
  old.clear();
  // Handles whatever the teardown hooks asked to destroy, before a new scene arrives.
  RunDestroys();
}

void Engine::ActivateScene(int buildIndex, std::vector<std::unique_ptr<SceneObject>> built) {
  activeScene_ = buildIndex;
  ++sceneLoads_;
  std::vector<Ref<SceneObject>> fresh;
  for (auto& root : built) {
    fresh.push_back(Ref(*root));
    roots_.push_back(std::move(root));
  }
  // Objects built beneath kept ones are in no root list of the new scene, so they join here.
  for (const Ref<SceneObject>& ref : buildUnderLive_) fresh.push_back(ref);
  buildUnderLive_.clear();
  std::vector<Ref<Component>> components;
  for (const Ref<SceneObject>& ref : fresh) {
    // All objects are marked live first, and hooks run only after this loop.
    if (SceneObject* o = ref.Get(); o && !o->live_) MarkLive(*o, components);
  }
  CreateAndEnableAll(components);
  // Once per launch, after the first scene's objects exist and heard they were created.
  StartupHooks::RunOnce();
}

// Does one piece of work per frame. With three build steps, progress reads 0.3, 0.6 and 0.9 after
// the first three frames, the fourth marks the scene as built, and the fifth swaps it in.
void Engine::StepBackgroundLoad() {
  SceneLoad& load = *backgroundLoad_;
  const SceneDefinition* scene = scenes_.Find(load.buildIndex_);
  const std::size_t steps = scene->steps.size();
  if (load.stepsDone < steps) {
    auto built = Build(*scene, load.stepsDone, load.stepsDone + 1);
    for (auto& root : built) backgroundBuilt_.push_back(std::move(root));
    ++load.stepsDone;
    // Exactly 0.9 once every step is built: the float quotient can fall just short of it.
    load.progress_ = load.stepsDone == steps
                         ? 0.9f
                         : 0.9f * static_cast<float>(load.stepsDone) / static_cast<float>(steps);
    return;
  }
  if (!load.built_) {
    // Built: the new scene takes over at the end of the next frame, so that the frame in
    // between can show the finished load.
    load.built_ = true;
    return;
  }
  // Built: the new scene replaces the current one.
  std::shared_ptr<SceneLoad> finished = std::move(backgroundLoad_);
  // Taken out of the members before UnloadScene, whose hooks may request another background load
  // and so clear backgroundBuilt_.
  std::vector<std::unique_ptr<SceneObject>> built = std::move(backgroundBuilt_);
  backgroundBuilt_.clear();
  UnloadScene();
  ActivateScene(finished->buildIndex_, std::move(built));
  // Set after the new scene's creation hooks, which therefore still see an unfinished load.
  finished->progress_ = 1.0f;
  finished->done_ = true;
}

// --- The frame -----------------------------------------------------------------------

void Engine::AddPhaseHandler(FramePhase phase, std::function<void()> handler) {
  phaseHandlers_[static_cast<int>(phase)].push_back(std::move(handler));
}

// Runs one frame in fixed order: time, input, posted work and delayed calls, first-frame and frame
// hooks, physics, routines, after-frame hooks, inverse kinematics, destroys, scene change, audio,
// preferences.
void Engine::Step() {
  time_.Advance();
  Application::AdvanceClock(Time::kStepSeconds);
  input_->BeginFrame();
  for (auto& handler : phaseHandlers_[static_cast<int>(FramePhase::Input)]) handler();
  MainThread::RunDue();
  delayed_.RunDue();

  // Components that come alive during this frame's hooks get their first frame next frame.
  // The hook lists hold only enabled components on active objects; the checks below still
  // skip one whose object is about to be destroyed.
  const std::uint64_t aliveBefore = nextLiveOrder_;
  starting_.ForEach(aliveBefore, [this](Component& c) {
    if (!c.created_ || c.started_ || !c.IsActiveAndEnabled()) return;
    // Set before the frame_ loop below, so a component gets OnFirstFrame and its first OnFrame in
    // the same step.
    c.started_ = true;
    starting_.Remove(c);
    if (c.frameHooks_ & kFirstFrameHook) c.OnFirstFrame();
  });
  frame_.ForEach(aliveBefore, [](Component& c) {
    if (c.started_ && c.IsActiveAndEnabled()) c.OnFrame();
  });
  for (auto& handler : phaseHandlers_[static_cast<int>(FramePhase::Physics)]) handler();
  routines_.Step();
  afterFrame_.ForEach(nextLiveOrder_, [](Component& c) {
    if (c.started_ && c.IsActiveAndEnabled()) c.OnAfterFrame();
  });
  for (auto& handler : phaseHandlers_[static_cast<int>(FramePhase::InverseKinematics)]) handler();
  RunDestroys();

  if (pendingScene_ >= 0) {
    const int index = pendingScene_;
    // Cleared before any hook runs, so a LoadScene call from the new scene's hooks is kept for the
    // next frame.
    pendingScene_ = -1;
    // A direct load overrides a background one, whose objects are dropped without having come
    // alive.
    if (backgroundLoad_) {
      backgroundLoad_.reset();
      DiscardUnbuilt(backgroundBuilt_);
    }
    // The old scene goes first, so that the new one is built beside kept objects only.
    UnloadScene();
    // The index can be used unchecked because both LoadScene overloads refuse an unknown scene.
    const SceneDefinition& scene = *scenes_.Find(index);
    ActivateScene(index, Build(scene, 0, scene.steps.size()));
  } else if (backgroundLoad_) {
    StepBackgroundLoad();
  }

  audio_->Update(time_.unscaledDeltaTime);
  // Saves at most once per frame, however many values changed during it.
  if (preferences_ && preferences_->HasPendingChanges()) preferences_->Flush();
}

void Engine::SetAudio(std::unique_ptr<AudioLibrary> audio) {
  // A null library is ignored, since Step calls audio_ without a check.
  if (audio) audio_ = std::move(audio);
}

// --- Application events --------------------------------------------------------------

void Engine::ForEachLiveComponent(const std::function<void(Component&)>& fn) {
  // The count is taken once, so components added by the hooks are not told of this event.
  const std::size_t count = components_.size();
  for (std::size_t i = 0; i < count && i < components_.size(); ++i) {
    Component* c = components_[i];
    // Doesn't ask whether the component is enabled: disabled ones on active objects hear
    // application events too.
    if (c && c->created_ && !c->destroyPending_ && c->Owner().ActiveInHierarchy()) fn(*c);
  }
}

void Engine::SendAppPaused(bool paused) {
  const char* event = paused ? "application-paused" : "application-resumed";
  ForEachLiveComponent([&](Component& c) {
    RunGuarded(event, "'" + c.Owner().Name() + "'", [&] { c.OnAppPaused(paused); });
  });
  for (auto& listener : pauseListeners_) RunGuarded(event, "a service", [&] { listener(paused); });
  // Comes after all hooks and listeners so that what they store on pausing is saved as well;
  // nothing is flushed on resuming.
  if (paused && preferences_) preferences_->Flush();
}

void Engine::SendAppQuit() {
  ForEachLiveComponent([](Component& c) {
    RunGuarded("application-quit", "'" + c.Owner().Name() + "'", [&] { c.OnAppQuit(); });
  });
  for (auto& listener : quitListeners_) RunGuarded("application-quit", "a service", listener);
  // Last for the same reason as on pausing: values written by quit hooks still get saved.
  if (preferences_) preferences_->Flush();
}

void Engine::SendLowMemory() {
  ForEachLiveComponent([](Component& c) { c.OnLowMemory(); });
  for (auto& listener : lowMemoryListeners_) listener();
}

void Engine::OnAppPaused(std::function<void(bool)> listener) {
  // Listeners run in the order they were added, after the components.
  pauseListeners_.push_back(std::move(listener));
}
void Engine::OnAppQuit(std::function<void()> listener) {
  quitListeners_.push_back(std::move(listener));
}
void Engine::OnLowMemory(std::function<void()> listener) {
  lowMemoryListeners_.push_back(std::move(listener));
}

}  // namespace eng
