#include "engine/core/MainThread.h"

#include <mutex>
#include <thread>
#include <utility>

namespace eng {
namespace {

// Globals are initialised on the thread that starts the program, before main.
const std::thread::id kMainThread = std::this_thread::get_id();

// Tasks handed in from other threads wait here until the next frame takes them in.
struct Inbox {
  std::mutex mutex;
  std::vector<std::function<void()>> tasks;
};

Inbox& Incoming() {
  static Inbox inbox;
  return inbox;
}

struct PostedTask {
  std::uint64_t dueTick;
  std::function<void()> task;
};

struct MainThreadState {
  std::uint64_t tick = 0;  // one per RunDue call
  std::vector<PostedTask> tasks;
  std::vector<PostedTask> running;
};

MainThreadState& Queue() {
  static MainThreadState state;
  return state;
}

}  // namespace

void MainThread::Post(std::function<void()> task, int framesLater) {
  MainThreadState& q = Queue();
  const auto delay = static_cast<std::uint64_t>(framesLater < 1 ? 1 : framesLater);
  q.tasks.push_back(PostedTask{q.tick + delay, std::move(task)});
}

void MainThread::PostFromAnyThread(std::function<void()> task) {
  Inbox& inbox = Incoming();
  const std::lock_guard<std::mutex> lock(inbox.mutex);
  inbox.tasks.push_back(std::move(task));
}

bool MainThread::IsMainThread() { return std::this_thread::get_id() == kMainThread; }

void MainThread::RunDue() {
  MainThreadState& q = Queue();
  ++q.tick;
  {
    // What other threads handed in before this frame runs in it.
    Inbox& inbox = Incoming();
    const std::lock_guard<std::mutex> lock(inbox.mutex);
    for (auto& task : inbox.tasks) q.tasks.push_back(PostedTask{q.tick, std::move(task)});
    inbox.tasks.clear();
  }
  // Take the due tasks out first: a task may post new ones, which must wait.
  q.running.clear();
  std::size_t kept = 0;
  for (std::size_t i = 0; i < q.tasks.size(); ++i) {
    PostedTask& posted = q.tasks[i];
    if (posted.dueTick <= q.tick) {
      q.running.push_back(std::move(posted));
    } else {
      // Never onto itself: libc++ empties a std::function that is moved onto itself.
      if (kept != i) q.tasks[kept] = std::move(posted);
      ++kept;
    }
  }
  q.tasks.resize(kept);
  for (auto& posted : q.running) posted.task();
  q.running.clear();
}

std::size_t MainThread::Pending() {
  Inbox& inbox = Incoming();
  const std::lock_guard<std::mutex> lock(inbox.mutex);
  return Queue().tasks.size() + inbox.tasks.size();
}

void MainThread::Clear() {
  Queue().tasks.clear();
  Queue().running.clear();
  Inbox& inbox = Incoming();
  const std::lock_guard<std::mutex> lock(inbox.mutex);
  inbox.tasks.clear();
}

}  // namespace eng
