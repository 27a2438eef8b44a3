#pragma once
// The list of scenes the program can load, by build index and by name. A scene is built by
// a list of steps; a background load runs one step per frame, which is its real progress.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Engine;

struct SceneDefinition {
  std::string name;
  // Each step builds part of the scene (objects made now wait to come alive until the
  // whole scene is built).
  std::vector<std::function<void(Engine&)>> steps;
};

class SceneRegistry {
 public:
  // Adds a scene at the next build index and returns that index.
  int Add(SceneDefinition scene);
  int Add(std::string name, std::function<void(Engine&)> build);
  const SceneDefinition* Find(int buildIndex) const;
  const SceneDefinition* Find(std::string_view name) const;
  // The build index of the scene with this name, or -1.
  int IndexOf(std::string_view name) const;
  int Count() const { return static_cast<int>(scenes_.size()); }

 private:
  std::vector<SceneDefinition> scenes_;
};

// A scene being loaded in the background.
class SceneLoad {
 public:
  // 0 to 0.9 while the scene is built, 1 once it has replaced the current scene.
  float Progress() const { return progress_; }
  bool IsDone() const { return done_; }
  int BuildIndex() const { return buildIndex_; }

 private:
  friend class Engine;
  int buildIndex_ = -1;
  std::size_t stepsDone = 0;
  bool built_ = false;
  float progress_ = 0.0f;
  bool done_ = false;
};

}  // namespace eng
