/*
 * Turns queued key and pointer changes into one frame's snapshot. Events collect in the queues
 * until BeginFrame() folds the keys into held, pressed and released flags and hands over the
 * pointer events. What the game reads then holds until the next call, unless key presses are taken
 * or DropQueued() clears the events.
 */
#include "engine/input/Input.h"

namespace eng {
namespace {

constexpr const char* kNames[] = {
    "Escape", "Left", "Right", "Up", "Down", "Space", "Enter", "A", "B", "C", "D",
    "E",      "F",    "G",     "H",  "I",    "J",     "K",     "L", "M", "N", "O",
    "P",      "Q",    "R",     "S",  "T",    "U",     "V",     "W", "X", "Y", "Z"};
// Names are looked up by Key value, so both lists must keep the same order; this checks only the
// length.
static_assert(sizeof(kNames) / sizeof(kNames[0]) == static_cast<std::size_t>(Key::Count));

}  // namespace

bool ParseKeyName(std::string_view name, Key& out) {
  if (name.size() == 1) {
    char c = name[0];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c >= 'A' && c <= 'Z') {
      // Relies on A to Z being consecutive in Key: 'c' becomes 'C', two past Key::A.
      out = static_cast<Key>(static_cast<int>(Key::A) + (c - 'A'));
      return true;
    }
    return false;
  }
  for (std::size_t i = 0; i < static_cast<std::size_t>(Key::A); ++i) {
    if (name == kNames[i]) {
      out = static_cast<Key>(i);
      return true;
    }
  }
  return false;
}

const char* KeyName(Key key) {
  const auto i = static_cast<std::size_t>(key);
  return i < static_cast<std::size_t>(Key::Count) ? kNames[i] : "?";
}

Input::Input() {
  queuedKeys_.reserve(16);
  queuedPointers_.reserve(16);
  pointerEvents_.reserve(16);
}

void Input::QueueKey(Key key, bool down) { queuedKeys_.push_back(KeyChange{key, down}); }

void Input::QueuePointer(const PointerEvent& event) { queuedPointers_.push_back(event); }

bool Input::TakeBackKey() {
  if (!BackKeyDown()) return false;
  pressed_[Index(Key::Escape)] = false;
  return true;
}

void Input::BeginFrame() {
  pressed_.fill(false);
  released_.fill(false);
  keysTaken_ = false;
  for (const KeyChange& change : queuedKeys_) {
    const std::size_t i = Index(change.key);
    // Compared with the held state, so a repeated down is no new press; a down and up queued
    // together set both flags.
    if (change.down && !held_[i]) pressed_[i] = true;
    if (!change.down && held_[i]) released_[i] = true;
    held_[i] = change.down;
  }
  queuedKeys_.clear();
  pointerEvents_.swap(queuedPointers_);
  queuedPointers_.clear();
}

void Input::ReleaseKeys() {
  for (std::size_t i = 0; i < kKeys; ++i) {
    if (held_[i]) QueueKey(static_cast<Key>(i), false);
  }
}

void Input::DropQueued() {
  queuedKeys_.clear();
  queuedPointers_.clear();
  pointerEvents_.clear();
  pressed_.fill(false);
  released_.fill(false);
}

}  // namespace eng
