#include "platform/app/ApplicationEvents.h"

#include <vector>

namespace plat {
namespace {

std::vector<std::function<void()>>& LowMemoryListeners() {
  static std::vector<std::function<void()>> listeners;
  return listeners;
}

}  // namespace

void ApplicationEvents::OnLowMemory(std::function<void()> listener) {
  if (listener) LowMemoryListeners().push_back(std::move(listener));
}

void ApplicationEvents::RaiseLowMemory() {
  // By index: a listener may subscribe another one, which then hears the next report.
  auto& listeners = LowMemoryListeners();
  const std::size_t count = listeners.size();
  for (std::size_t i = 0; i < count; ++i) listeners[i]();
}

void ApplicationEvents::ResetForTests() { LowMemoryListeners().clear(); }

}  // namespace plat
