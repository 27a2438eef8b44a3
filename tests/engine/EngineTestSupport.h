#pragma once
// Small components that write down what the engine did to them, for the engine's tests.

#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace zxtest {

// Every hook appends "<name>:<hook>" to a shared journal.
class Recorder : public eng::Component {
 public:
  Recorder(std::vector<std::string>& journal, std::string name)
      : journal_(journal), name_(std::move(name)) {
    RegisterMethod("Ping", [this] { Note("Ping"); });
  }
  void OnCreated() override { Note("created"); }
  void OnEnabled() override { Note("enabled"); }
  void OnFirstFrame() override { Note("first"); }
  void OnFrame() override {
    if (noteFrames) Note("frame");
  }
  void OnAfterFrame() override {
    if (noteFrames) Note("after");
  }
  void OnDisabled() override { Note("disabled"); }
  void OnDestroyed() override { Note("destroyed"); }
  void OnAppPaused(bool paused) override { Note(paused ? "paused" : "resumed"); }
  void OnLowMemory() override { Note("lowmemory"); }

  bool noteFrames = false;

 private:
  void Note(const std::string& hook) { journal_.push_back(name_ + ":" + hook); }
  std::vector<std::string>& journal_;
  std::string name_;
};

inline void StepFrames(eng::Engine& engine, int frames) {
  for (int i = 0; i < frames; ++i) engine.Step();
}

}  // namespace zxtest
