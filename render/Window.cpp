/*
 * Opens a GLFW window with its GL context and turns GLFW's callbacks into queued input. PollEvents
 * and WaitEvents lend the caller's Input to the callbacks through input_ while GLFW delivers
 * events; AfterEvents then queues the last motion, takes the Input back, and adds gamepad, tilt
 * and screen size. Sizes are cached by callbacks and by ReadSizes, and the cursor conversion
 * depends on them. A count of open windows decides when GLFW itself shuts down.
 */
#include "render/Window.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "engine/core/Log.h"
#include "render/GlfwKeys.h"

namespace render {
namespace {

constexpr float kStickDeadZone = 0.15f;

// Whether some display server could take a window; GLFW would only fail later and louder.
bool HasDisplay() {
#ifdef __EMSCRIPTEN__
  return true;
#else
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // A variable that is set but empty counts as no display.
  return (x11 && *x11) || (wayland && *wayland);
#endif
}

// GLFW's error callback carries no user pointer, so the latest message waits here for Open to put
// into whyNot.
std::string& LastGlfwError() {
  static std::string error;
  return error;
}

void OnGlfwError(int code, const char* description) {
  // The text is copied because GLFW may free its description once the callback returns.
  LastGlfwError() = description ? description : "GLFW error " + std::to_string(code);
}

// Gives null until Open has set the user pointer, so the callbacks check the result.
Window* Of(GLFWwindow* window) { return static_cast<Window*>(glfwGetWindowUserPointer(window)); }

// GLFW starts with the first window and ends with the last.
int gOpenWindows = 0;

void Release() {
  if (--gOpenWindows == 0) glfwTerminate();
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowSettings& settings, std::string& whyNot) {
  if (!HasDisplay()) {
    whyNot = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return nullptr;
  }
  glfwSetErrorCallback(OnGlfwError);
  if (!glfwInit()) {
    whyNot = "GLFW cannot start: " + LastGlfwError();
    return nullptr;
  }
  // Counted before the Window exists, because its destructor calls Release on every way out from
  // here, failed ones included.
  ++gOpenWindows;
  std::unique_ptr<Window> window(new Window());
  // GL ES 3.0 through the system's native context API first, then through EGL.
  for (int api : {GLFW_NATIVE_CONTEXT_API, GLFW_EGL_CONTEXT_API}) {
    // Hints persist between window creations, so each try starts from the defaults.
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, api);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    glfwWindowHint(GLFW_RESIZABLE, settings.resizable ? GLFW_TRUE : GLFW_FALSE);
    window->window_ =
        glfwCreateWindow(settings.width, settings.height, settings.title.c_str(), nullptr, nullptr);
    if (window->window_) break;
  }
  window->windowed_ = {0, 0, settings.width, settings.height};
  if (!window->window_) {
    whyNot = "no window with OpenGL ES 3.0: " + LastGlfwError();
    return nullptr;  // the destructor lets GLFW go
  }
  // The swap interval applies to the current context, so this has to come first.
  glfwMakeContextCurrent(window->window_);
  glfwSwapInterval(settings.vsync ? 1 : 0);
  // The callbacks find the Window by this address. It lives on the heap and cannot be copied, so
  // handing the unique_ptr on leaves the address valid.
  glfwSetWindowUserPointer(window->window_, window.get());
  glfwSetKeyCallback(window->window_, OnKey);
  glfwSetMouseButtonCallback(window->window_, OnMouseButton);
  glfwSetCursorPosCallback(window->window_, OnCursor);
  glfwSetWindowSizeCallback(window->window_, OnWindowSize);
  glfwSetFramebufferSizeCallback(window->window_, OnFramebufferSize);
  glfwSetWindowIconifyCallback(window->window_, OnIconify);
  // The callbacks report only changes, so the first sizes are read here, before CursorToPixels
  // needs them.
  window->ReadSizes();
  double x = 0.0, y = 0.0;
  glfwGetCursorPos(window->window_, &x, &y);
  window->cursor_ = window->CursorToPixels(x, y);
  if (settings.fullscreen) window->SetFullscreen(true);
  return window;
}

Window::~Window() {
  // The window has to go before Release, which may end GLFW. The handle is null when Open could
  // not create one.
  if (window_) glfwDestroyWindow(window_);
  Release();
}

void Window::OnKey(GLFWwindow* window, int key, int, int action, int) {
  Window* self = Of(window);
  // Without an Input to queue on, the event is dropped. Repeats are dropped too, so a held key is
  // one press and one release.
  if (!self || !self->input_ || action == GLFW_REPEAT) return;
  const bool down = action == GLFW_PRESS;
  // The window's own keys: the game never hears them.
  if (key == GLFW_KEY_F11 || key == GLFW_KEY_F12) {
    if (down && key == GLFW_KEY_F11) self->SetFullscreen(!self->Fullscreen());
    if (down && key == GLFW_KEY_F12) self->screenshotAsked_ = true;
    return;
  }
  // Nothing returns between the two, so one key can both tilt and reach the game as a key.
  self->tiltKeys_.Key(key, down);
  eng::Key mapped;
  if (KeyFromGlfw(key, mapped)) self->input_->QueueKey(mapped, down);
}

void Window::ReadSizes() {
  glfwGetWindowSize(window_, &windowSize_.x, &windowSize_.y);
  glfwGetFramebufferSize(window_, &framebuffer_.x, &framebuffer_.y);
  iconified_ = glfwGetWindowAttrib(window_, GLFW_ICONIFIED) != 0;
}

void Window::OnWindowSize(GLFWwindow* window, int width, int height) {
  if (Window* self = Of(window)) self->windowSize_ = {width, height};
}

void Window::OnFramebufferSize(GLFWwindow* window, int width, int height) {
  if (Window* self = Of(window)) self->framebuffer_ = {width, height};
}

void Window::OnIconify(GLFWwindow* window, int iconified) {
  if (Window* self = Of(window)) self->iconified_ = iconified != 0;
}

glm::vec2 Window::CursorToPixels(double x, double y) const {
  // The cursor comes in screen coordinates; the UI lives in framebuffer pixels (they differ
  // on high-density screens).
  const glm::vec2 window(windowSize_), pixels(framebuffer_);
  // With a window 1280 wide and a framebuffer 2560 wide, x = 100 becomes 200. A window of size 0
  // uses a scale of 1 instead of dividing by zero.
  const float sx = window.x > 0.0f ? pixels.x / window.x : 1.0f;
  const float sy = window.y > 0.0f ? pixels.y / window.y : 1.0f;
  return {static_cast<float>(x) * sx, static_cast<float>(y) * sy};
}

void Window::OnMouseButton(GLFWwindow* window, int button, int action, int) {
  Window* self = Of(window);
  if (!self || !self->input_ || button != GLFW_MOUSE_BUTTON_LEFT) return;
  const bool down = action == GLFW_PRESS;
  // A report that changes nothing is dropped, so downs and ups alternate.
  if (down == self->mouseDown_) return;
  self->mouseDown_ = down;
  self->FlushMove();  // the way there comes before the press
  eng::PointerEvent event;
  event.phase = down ? eng::PointerEvent::Phase::Down : eng::PointerEvent::Phase::Up;
  event.pointerId = 0;
  event.position = self->cursor_;
  self->input_->QueuePointer(event);
}

void Window::OnCursor(GLFWwindow* window, double x, double y) {
  Window* self = Of(window);
  if (!self || !self->input_) return;
  // A poll may bring dozens of motions; only where the cursor got to matters.
  self->cursor_ = self->CursorToPixels(x, y);
  self->moved_ = true;
}

void Window::FlushMove() {
  if (!moved_ || !input_) return;
  // Cleared so that a motion already sent ahead of a press is not sent again at the end of the
  // poll.
  moved_ = false;
  eng::PointerEvent event;
  event.phase = eng::PointerEvent::Phase::Move;
  event.pointerId = 0;
  event.position = cursor_;
  input_->QueuePointer(event);
}

void Window::PollGamepad(eng::Input& input, float& stickX) {
  stickX = 0.0f;
  for (int pad = GLFW_JOYSTICK_1; pad <= GLFW_JOYSTICK_LAST; ++pad) {
    GLFWgamepadstate state;
    // Joysticks for which GLFW has no gamepad mapping are passed over.
    if (!glfwJoystickIsGamepad(pad) || !glfwGetGamepadState(pad, &state)) continue;
    const float x = state.axes[GLFW_GAMEPAD_AXIS_LEFT_X];
    if (std::fabs(x) > kStickDeadZone) stickX = std::fmax(-1.0f, std::fmin(1.0f, x));
    const struct {
      int button;
      eng::Key key;
    } buttons[] = {{GLFW_GAMEPAD_BUTTON_DPAD_LEFT, eng::Key::Left},
                   {GLFW_GAMEPAD_BUTTON_DPAD_RIGHT, eng::Key::Right},
                   {GLFW_GAMEPAD_BUTTON_DPAD_UP, eng::Key::Up},
                   {GLFW_GAMEPAD_BUTTON_DPAD_DOWN, eng::Key::Down},
                   {GLFW_GAMEPAD_BUTTON_A, eng::Key::Space},
                   {GLFW_GAMEPAD_BUTTON_B, eng::Key::Escape},
                   {GLFW_GAMEPAD_BUTTON_START, eng::Key::Enter}};
    for (const auto& b : buttons) {
      const bool down = state.buttons[b.button] == GLFW_PRESS;
      // The state from the last poll is kept by button number (GLFW's run from 0 to 14, within the
      // 16 entries). Only a change is queued, so a button held over many polls is a single press.
      bool& was = padButtons_[static_cast<std::size_t>(b.button)];
      if (down != was) input.QueueKey(b.key, down);
      was = down;
    }
    return;  // the first gamepad plays
  }
}

void Window::AfterEvents(eng::Input& input) {
  // The flush needs input_, so it comes before the pointer is cleared. Clearing it keeps callbacks
  // that fire outside a poll, such as during a resize, from using an Input they were not lent.
  FlushMove();
  input_ = nullptr;
  float tilt = 0.0f;
  PollGamepad(input, tilt);
  input.SetAccelerationX(tiltKeys_.Tilt(tilt));
  // Comes after the events, so a resize in this poll already counts.
  input.SetScreenSize(glm::vec2(FramebufferSize()));
}

void Window::PollEvents(eng::Input& input) {
  input_ = &input;
  glfwPollEvents();
  AfterEvents(input);
}

void Window::WaitEvents(eng::Input& input, double seconds) {
  input_ = &input;
  // Handles the events that woke it just as a poll does, so the rest of the path is shared.
  glfwWaitEventsTimeout(seconds);
  AfterEvents(input);
}

bool Window::CloseRequested() const { return glfwWindowShouldClose(window_) != 0; }

bool Window::Minimised() const { return iconified_; }

glm::ivec2 Window::FramebufferSize() const { return framebuffer_; }

void Window::Present() { glfwSwapBuffers(window_); }

namespace {

// The monitor that holds most of the window, else the primary one.
GLFWmonitor* MonitorOf(GLFWwindow* window) {
  int wx = 0, wy = 0, ww = 0, wh = 0;
  glfwGetWindowPos(window, &wx, &wy);
  glfwGetWindowSize(window, &ww, &wh);
  int count = 0;
  GLFWmonitor** monitors = glfwGetMonitors(&count);
  GLFWmonitor* best = glfwGetPrimaryMonitor();
  // Starting at 0 with a strict comparison leaves the primary monitor chosen when the window
  // touches none, and the earlier one on a tie.
  long bestArea = 0;
  for (int i = 0; i < count; ++i) {
    const GLFWvidmode* mode = glfwGetVideoMode(monitors[i]);
    int mx = 0, my = 0;
    glfwGetMonitorPos(monitors[i], &mx, &my);
    if (!mode) continue;
    // With two monitors 1920 wide side by side, a window at x = 1800 that is 400 wide overlaps
    // them by 120 and 280, so the second wins. Without the clamp to 0, two negative overlaps would
    // multiply into a positive area.
    const long w = std::max(0, std::min(wx + ww, mx + mode->width) - std::max(wx, mx));
    const long h = std::max(0, std::min(wy + wh, my + mode->height) - std::max(wy, my));
    if (w * h > bestArea) {
      bestArea = w * h;
      best = monitors[i];
    }
  }
  return best;
}

}  // namespace

void Window::SetSize(int width, int height) {
  // Full screen has to end first: GLFW would otherwise take the new size as a wish for another
  // video mode.
  SetFullscreen(false);
  glfwSetWindowSize(window_, width, height);
  windowed_.z = width;
  windowed_.w = height;
}

bool Window::Fullscreen() const { return glfwGetWindowMonitor(window_) != nullptr; }

void Window::SetFullscreen(bool fullscreen) {
  // Besides saving work, this protects windowed_: entering full screen twice would overwrite the
  // remembered window with the full screen rectangle.
  if (fullscreen == Fullscreen()) return;
  if (!fullscreen) {
    glfwSetWindowMonitor(window_, nullptr, windowed_.x, windowed_.y, windowed_.z, windowed_.w, 0);
    ReadSizes();  // the callbacks may come only with the next poll
    return;
  }
  GLFWmonitor* monitor = MonitorOf(window_);
  const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
  if (!mode) {
    eng::Log::Warning("No monitor to go full screen on");
    return;
  }
  // Position and size must be read before the switch, since they are what leaving full screen
  // restores.
  glfwGetWindowPos(window_, &windowed_.x, &windowed_.y);
  glfwGetWindowSize(window_, &windowed_.z, &windowed_.w);
  // Asking for the size and refresh rate the monitor already has avoids a mode change.
  glfwSetWindowMonitor(window_, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
  ReadSizes();
}

bool Window::TakeScreenshotRequest() {
  // Reading clears the request, so several F12 presses between two calls give one screenshot.
  const bool asked = screenshotAsked_;
  screenshotAsked_ = false;
  return asked;
}

// GLFW counts from its own start, so use differences between readings; before any window has been
// opened this gives 0.
double Window::Now() { return glfwGetTime(); }

}  // namespace render
