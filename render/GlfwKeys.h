#pragma once
// The keys the game reads, from GLFW's key codes (the window and the browser both get them
// from GLFW).

#include "engine/input/Input.h"

namespace render {

// False for a key the game does not use.
bool KeyFromGlfw(int glfwKey, eng::Key& out);

}  // namespace render
