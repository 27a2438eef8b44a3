#pragma once
// The desktop window (GLFW) with an OpenGL ES 3.0 context, and the platform side of input:
// it hands the engine's Input what happened since the last poll.
//
//   keys      Escape, the arrows, Space, Enter (either one), the letters A to Z
//   mouse     the left button as pointer 0 (down, moves, up), in framebuffer pixels, the
//             same pixels the UI is laid out and drawn in; the motions between two presses
//             or polls come as one move
//   tilt      the accelerometer's x from a gamepad's left stick; Q and E tilt left and
//             right by kKeyTilt while held (they win over the stick)
//   gamepad   the d-pad as the arrows, A as Space, B as Escape (back), Start as Enter
//   screen    the framebuffer size, every poll (kept from GLFW's size callbacks)
//   F11       toggles full screen (on the monitor the window is on, at its current mode)
//   F12       asks for a screenshot: TakeScreenshotRequest() answers it once

#include <array>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/input/Input.h"
#include "render/GlfwKeys.h"

struct GLFWwindow;

namespace render {

struct WindowSettings {
  std::string title = "Zephyrax";
  int width = 1280;  // screen coordinates
  int height = 720;
  bool resizable = true;
  bool vsync = true;
  bool fullscreen = false;  // on the primary monitor, at its current mode
};

class Window {
 public:
  // The tilt in g that Q and E give while held.
  static constexpr float kKeyTilt = TiltKeys::kTilt;

  // Opens the window and makes its context current. None, with the reason, when there is
  // no display, GLFW cannot start, or no GL ES 3.0 context can be had.
  static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string& whyNot);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Takes the window's events and queues them on `input` (see above).
  void PollEvents(eng::Input& input);
  // Sleeps until an event comes or `seconds` pass (while minimised), then polls.
  void WaitEvents(eng::Input& input, double seconds);
  // The close button (or the system) asked the window to close.
  bool CloseRequested() const;
  bool Minimised() const;
  glm::ivec2 FramebufferSize() const;
  // Shows the frame drawn since the last call.
  void Present();
  // A window of this size (screen coordinates), out of full screen.
  void SetSize(int width, int height);
  // Full screen on the monitor the window is on, or back to the window it was.
  void SetFullscreen(bool fullscreen);
  bool Fullscreen() const;
  // Whether F12 was pressed since the last call.
  bool TakeScreenshotRequest();
  // Seconds on a steady clock.
  static double Now();

 private:
  Window() = default;
  static void OnKey(GLFWwindow* window, int key, int scancode, int action, int mods);
  static void OnMouseButton(GLFWwindow* window, int button, int action, int mods);
  static void OnCursor(GLFWwindow* window, double x, double y);
  // The sizes and the minimised state, kept as GLFW reports their changes: asking the
  // display server every frame would cost a round trip each time.
  static void OnWindowSize(GLFWwindow* window, int width, int height);
  static void OnFramebufferSize(GLFWwindow* window, int width, int height);
  static void OnIconify(GLFWwindow* window, int iconified);
  void ReadSizes();
  void AfterEvents(eng::Input& input);
  void FlushMove();
  void PollGamepad(eng::Input& input, float& stickX);
  glm::vec2 CursorToPixels(double x, double y) const;

  GLFWwindow* window_ = nullptr;
  eng::Input* input_ = nullptr;  // set while events are taken
  TiltKeys tiltKeys_;
  bool mouseDown_ = false;
  bool moved_ = false;  // a cursor motion not yet queued
  bool screenshotAsked_ = false;
  glm::ivec4 windowed_{0};     // x, y, width, height of the window before full screen
  glm::ivec2 windowSize_{0};   // screen coordinates
  glm::ivec2 framebuffer_{0};  // pixels
  bool iconified_ = false;
  glm::vec2 cursor_{0.0f};  // where the motions so far have put the cursor (pixels)
  std::array<bool, 16> padButtons_{};
};

}  // namespace render
