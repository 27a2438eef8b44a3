#include "platform/StandInReset.h"

#include "engine/core/MainThread.h"

namespace plat {
namespace {

// The enrolled resets, newest first. Set before any enrolment runs (constant
// initialisation), and its entries are static objects that never go away.
constinit const StandInReset* enrolled = nullptr;

}  // namespace

StandInReset::StandInReset(void (*reset)()) : reset_(reset), next_(enrolled) { enrolled = this; }

void ResetStandIns() {
  for (const StandInReset* entry = enrolled; entry; entry = entry->next_) entry->reset_();
  // Last: whatever a reset posted belongs to the launch it ended.
  eng::MainThread::Clear();
}

}  // namespace plat
