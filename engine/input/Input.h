#pragma once
// The frame's input: keys, pointer/touch events and the accelerometer's x. The platform
// layer (window, browser, scenario script) queues what happened at any time; the engine
// applies it at the start of the next frame, so every frame sees one consistent snapshot.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace eng {

enum class Key : std::uint8_t {
  Escape,
  Left,
  Right,
  Up,
  Down,
  Space,
  Enter,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Count
};

// "Escape", "Left", "Right", "Up", "Down", "Space", "Enter", and the letters "A" to "Z"
// (either case). False for any other name.
bool ParseKeyName(std::string_view name, Key& out);
const char* KeyName(Key key);

struct PointerEvent {
  enum class Phase : std::uint8_t { Down, Move, Up };
  Phase phase = Phase::Down;
  int pointerId = 0;
  glm::vec2 position{0.0f};  // screen pixels, origin at the top left
};

class Input {
 public:
  Input();

  // --- Fed by the platform layer ---
  void QueueKey(Key key, bool down);
  void QueuePointer(const PointerEvent& event);
  // Device tilt along x in g (positive: right side down), kept to what a phone's sensor
  // reads: within ±kMostTilt, and 0 for a reading that is no number at all.
  static constexpr float kMostTilt = 2.0f;
  void SetAccelerationX(float g) {
    accelerationX_ = std::isnan(g) ? 0.0f : std::clamp(g, -kMostTilt, kMostTilt);
  }
  void SetScreenSize(glm::vec2 pixels) { screenSize_ = pixels; }

  // Applies the queued events; the engine calls it first thing in every frame.
  void BeginFrame();
  // Queues a release of every key held, so that the next frame lets go of them all.
  void ReleaseKeys();
  // Forgets what is queued and this frame's events, for a frame the game does not play (it
  // waits behind a card): nothing pressed meanwhile reaches it afterwards.
  void DropQueued();

  // What is queued for the next frame, in the order it came (a recording reads it).
  struct KeyChange {
    Key key;
    bool down;
  };
  const std::vector<KeyChange>& QueuedKeys() const { return queuedKeys_; }
  const std::vector<PointerEvent>& QueuedPointers() const { return queuedPointers_; }

  // --- Read by the game ---
  bool GetKey(Key key) const { return !keysTaken_ && held_[Index(key)]; }
  // Went down, or up, during this frame.
  bool GetKeyDown(Key key) const { return !keysTaken_ && pressed_[Index(key)]; }
  bool GetKeyUp(Key key) const { return !keysTaken_ && released_[Index(key)]; }
  // The device's back key (Escape on a keyboard) went down this frame, and nothing has
  // taken the press yet.
  bool BackKeyDown() const { return GetKeyDown(Key::Escape); }
  // Takes this frame's press of the back key for the one who asks first (an open popup):
  // from then on BackKeyDown() reads false this frame. False when there was no press.
  bool TakeBackKey();
  // A full-screen card holds the keyboard this frame: no key reads as held, pressed or
  // released. Keys still held when it goes read as held again, without a new press.
  void TakeAllKeys() { keysTaken_ = true; }
  float AccelerationX() const { return accelerationX_; }
  glm::vec2 ScreenSize() const { return screenSize_; }
  // This frame's pointer events, in the order they happened.
  const std::vector<PointerEvent>& PointerEvents() const { return pointerEvents_; }

 private:
  static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }
  static constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);

  std::vector<KeyChange> queuedKeys_;
  std::vector<PointerEvent> queuedPointers_;
  std::vector<PointerEvent> pointerEvents_;
  std::array<bool, kKeys> held_{};
  std::array<bool, kKeys> pressed_{};
  std::array<bool, kKeys> released_{};
  bool keysTaken_ = false;
  float accelerationX_ = 0.0f;
  glm::vec2 screenSize_{1280.0f, 720.0f};
};

}  // namespace eng
