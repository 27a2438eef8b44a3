#include "engine/ui/BackKeyTarget.h"

#include "engine/ui/UiSystem.h"

namespace eng {

void BackKeyTarget::SetTakesAllKeys(bool takes) {
  takesAllKeys_ = takes;
  Recount();
}

void BackKeyTarget::OnEnabled() {
  open_ = true;
  Recount();
}

void BackKeyTarget::OnDisabled() {
  open_ = false;
  Recount();
}

// A UI system that went first at the engine's end reads as none: nothing to uncount.
void BackKeyTarget::Recount() {
  const bool counted = static_cast<bool>(countedBy_);
  if (open_ && takesAllKeys_ && !counted) {
    UiSystem& system = UiSystem::Of(GetEngine());
    system.CountKeyTaker(+1);
    countedBy_ = system;
  } else if (!(open_ && takesAllKeys_) && counted) {
    countedBy_->CountKeyTaker(-1);
    countedBy_.Reset();
  }
}

}  // namespace eng
