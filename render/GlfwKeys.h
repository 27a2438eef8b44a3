#pragma once
// The keys the game reads, from GLFW's key codes (the window and the browser both get them
// from GLFW).

#include "engine/input/Input.h"

namespace render {

// False for a key the game does not use.
bool KeyFromGlfw(int glfwKey, eng::Key& out);

// Q and E tilt left and right while held, in the window and in the browser alike; held
// alone, one wins over the stick or the motion sensor.
class TiltKeys {
 public:
  static constexpr float kTilt = 0.5f;  // in g

  void Key(int glfwKey, bool down);
  // The tilt the keys give, else `otherwise`.
  float Tilt(float otherwise) const;

 private:
  bool q_ = false;
  bool e_ = false;
};

}  // namespace render
