/*
 * Keeps three lists of callbacks, for low memory, pause and quit, in one object created on first
 * use. The subscribing functions append to a list, and the raising functions call its entries in
 * the order they were added, passing the pause state along where there is one. A single listener
 * cannot be taken out again: ResetForTests empties all three lists together.
 */
#include "platform/app/ApplicationEvents.h"

#include "platform/StandInReset.h"

#include <vector>

namespace plat {
namespace {

template <class... Args>
struct Listeners {
  std::vector<std::function<void(Args...)>> list;

  void Add(std::function<void(Args...)> listener) {
    // An empty std::function is dropped here, because calling one in Raise would throw
    // std::bad_function_call.
    if (listener) list.push_back(std::move(listener));
  }
  void Raise(Args... args) {
    // By index: a listener may subscribe another one, which then hears the next report.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) list[i](args...);
  }
};

struct AllListeners {
  Listeners<> lowMemory;
  Listeners<bool> paused;
  Listeners<> quit;
};

AllListeners& All() {
  static AllListeners all;
  return all;
}

// Back to the start in plat::ResetStandIns().
const StandInReset kReset{&ApplicationEvents::ResetForTests};

}  // namespace

void ApplicationEvents::OnLowMemory(std::function<void()> listener) {
  All().lowMemory.Add(std::move(listener));
}
void ApplicationEvents::RaiseLowMemory() { All().lowMemory.Raise(); }

void ApplicationEvents::OnPaused(std::function<void(bool)> listener) {
  All().paused.Add(std::move(listener));
}
void ApplicationEvents::RaisePaused(bool paused) { All().paused.Raise(paused); }

void ApplicationEvents::OnQuit(std::function<void()> listener) {
  All().quit.Add(std::move(listener));
}
void ApplicationEvents::RaiseQuit() { All().quit.Raise(); }

void ApplicationEvents::ResetForTests() { All() = AllListeners{}; }

}  // namespace plat
