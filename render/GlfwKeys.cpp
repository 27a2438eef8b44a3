/*
 * Maps GLFW key codes to the game's keys, and remembers which of Q and E is held to turn them into
 * a tilt.
 */
#include "render/GlfwKeys.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

namespace render {

void TiltKeys::Key(int glfwKey, bool down) {
  if (glfwKey == GLFW_KEY_Q) q_ = down;
  if (glfwKey == GLFW_KEY_E) e_ = down;
}

float TiltKeys::Tilt(float otherwise) const {
  // Equal means neither or both are held: opposite keys cancel.
  if (q_ == e_) return otherwise;
  return q_ ? -kTilt : kTilt;
}

bool KeyFromGlfw(int glfwKey, eng::Key& out) {
  if (glfwKey >= GLFW_KEY_A && glfwKey <= GLFW_KEY_Z) {
    // Needs eng::Key to list A to Z without gaps, as GLFW does: GLFW_KEY_C becomes A + 2.
    out = static_cast<eng::Key>(static_cast<int>(eng::Key::A) + (glfwKey - GLFW_KEY_A));
    return true;
  }
  switch (glfwKey) {
    case GLFW_KEY_ESCAPE: out = eng::Key::Escape; return true;
    case GLFW_KEY_LEFT: out = eng::Key::Left; return true;
    case GLFW_KEY_RIGHT: out = eng::Key::Right; return true;
    case GLFW_KEY_UP: out = eng::Key::Up; return true;
    case GLFW_KEY_DOWN: out = eng::Key::Down; return true;
    case GLFW_KEY_SPACE: out = eng::Key::Space; return true;
    case GLFW_KEY_ENTER:
    case GLFW_KEY_KP_ENTER: out = eng::Key::Enter; return true;
    default: return false;
  }
}

}  // namespace render
