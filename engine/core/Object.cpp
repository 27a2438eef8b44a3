/*
 * Gives each Object a slot in one shared table and turns ids back into pointers. Construction
 * claims a slot, and destruction empties it and raises its generation. Resolve compares
 * generations, so an id kept from an earlier occupant finds nothing.
 */
#include "engine/core/Object.h"

#include <vector>

namespace eng {
namespace {

struct Slot {
  Object* object = nullptr;
  std::uint32_t generation = 1;
};

struct Registry {
  std::vector<Slot> slots;
  std::vector<std::uint32_t> freeSlots;
  std::size_t live = 0;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

Object::Object() {
  Registry& r = TheRegistry();
  std::uint32_t index;
  if (!r.freeSlots.empty()) {
    index = r.freeSlots.back();
    r.freeSlots.pop_back();
  } else {
    index = static_cast<std::uint32_t>(r.slots.size());
    r.slots.push_back(Slot{});
  }
  // A first object in slot 0 gets id {0, 1}; after it dies, the next occupant gets {0, 2}, and {0,
  // 1} resolves to nullptr.
  r.slots[index].object = this;
  id_ = ObjectId{index, r.slots[index].generation};
  ++r.live;
}

Object::~Object() {
  Registry& r = TheRegistry();
  Slot& slot = r.slots[id_.index];
  slot.object = nullptr;
  // A new generation makes every handle to this object read as none.
  if (++slot.generation == 0) slot.generation = 1;
  r.freeSlots.push_back(id_.index);
  --r.live;
}

Object* Object::Resolve(ObjectId id) {
  if (id.IsNone()) return nullptr;
  const Registry& r = TheRegistry();
  if (id.index >= r.slots.size()) return nullptr;
  const Slot& slot = r.slots[id.index];
  return slot.generation == id.generation ? slot.object : nullptr;
}

std::size_t Object::LiveCount() { return TheRegistry().live; }

}  // namespace eng
