#pragma once
// The components that one per-frame hook runs on: those that have the hook and are enabled
// on an active object, kept in the order they came alive. The engine keeps one list per hook
// and walks these instead of every component, so inactive copies (a pool's spares) cost a
// frame nothing. Enabling, disabling and destroying a component add it and take it out.
//
// A walk may change the list (a hook enables or destroys others): a component added after
// the one being visited is visited too, one added before it waits for the next frame, as
// if the walk went along the order of coming alive.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

namespace eng {

class HookList {
 public:
  explicit HookList(std::uint8_t bit) : bit_(bit) {}

  bool Holds(const Component& c) const { return (c.listedIn_ & bit_) != 0; }

  void Add(Component& c) {
    if (Holds(c)) return;
    c.listedIn_ |= bit_;
    items_.insert(After(c.liveOrder_ - 1), &c);
    ++changes_;
  }

  void Remove(Component& c) {
    if (!Holds(c)) return;
    c.listedIn_ &= static_cast<std::uint8_t>(~bit_);
    items_.erase(After(c.liveOrder_ - 1));
    ++changes_;
  }

  // Calls `visit` on every listed component that came alive before `bound`, in order.
  template <class Visit>
  void ForEach(std::uint64_t bound, Visit&& visit) {
    for (std::size_t i = 0; i < items_.size();) {
      Component* c = items_[i];
      const std::uint64_t order = c->liveOrder_;
      if (order >= bound) return;
      const std::uint64_t changes = changes_;
      visit(*c);
      i = changes == changes_ ? i + 1 : static_cast<std::size_t>(After(order) - items_.begin());
    }
  }

  std::size_t Size() const { return items_.size(); }
  const std::vector<Component*>& Items() const { return items_; }

  // A live component that has the hook came alive (+1) or went (-1): the list keeps room for
  // every one of them, so that enabling a component or activating its object (a crash's
  // effects, a pooled car) never allocates; the room grows as scenes and templates load.
  void KeepRoom(int change) {
    room_ += static_cast<std::size_t>(change);  // wraps back for -1
    if (items_.capacity() < room_) items_.reserve(std::max(room_, 2 * items_.capacity()));
  }

 private:
  // The first listed component that came alive after `order`.
  std::vector<Component*>::iterator After(std::uint64_t order) {
    return std::upper_bound(items_.begin(), items_.end(), order,
                            [](std::uint64_t o, const Component* c) { return o < c->liveOrder_; });
  }

  std::vector<Component*> items_;
  std::size_t room_ = 0;
  std::uint64_t changes_ = 0;
  std::uint8_t bit_;
};

}  // namespace eng
