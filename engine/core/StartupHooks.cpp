/*
 * Keeps the hooks and the ran flag in one function-local static that all four methods share.
 */
#include "engine/core/StartupHooks.h"

#include <utility>
#include <vector>

namespace eng {
namespace {

struct HookState {
  std::vector<std::function<void()>> hooks;
  bool ran = false;
};

HookState& Hooks() {
  static HookState state;
  return state;
}

}  // namespace

void StartupHooks::Register(std::function<void()> hook) {
  Hooks().hooks.push_back(std::move(hook));
}

void StartupHooks::RunOnce() {
  HookState& h = Hooks();
  if (h.ran) return;
  // Set before the loop, so a hook that calls RunOnce itself returns at once.
  h.ran = true;
  for (std::size_t i = 0; i < h.hooks.size(); ++i) h.hooks[i]();
}

bool StartupHooks::HaveRun() { return Hooks().ran; }

void StartupHooks::Reset() {
  Hooks().hooks.clear();
  Hooks().ran = false;
}

}  // namespace eng
