// The window's side of input: X11 events sent to the window (as the X server would deliver
// them) come out of PollEvents as the engine's keys, pointer events and tilt.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

// GLFW's native access (its native header would also want the XRandR headers).
extern "C" Display* glfwGetX11Display(void);
// The leading :: picks X11's window id, a plain number, and not render::Window. C linkage is
// needed for the name to match the one in the GLFW library.
extern "C" ::Window glfwGetX11Window(GLFWwindow* window);

#include <unistd.h>

#include <cstdio>
#include <string>

#include "engine/input/Input.h"
#include "render/Window.h"
#include "tests/support/TempDir.h"
#include "tests/window/PngImage.h"

namespace {

// Each test opens a window of its own. Key, Button and Motion build an X event and pass it to
// Send, which puts it through the X server; Poll then moves what has arrived into input_, where
// the test reads it. Nothing reaches input_ until Poll is called.
class WindowInput : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    render::WindowSettings settings;
    settings.width = 400;
    settings.height = 300;
    settings.vsync = false;
    window_ = render::Window::Open(settings, why);
    if (!window_) GTEST_SKIP() << "no window: " << why;
    display_ = glfwGetX11Display();
    // Finds the GLFW window through the GL context, so it relies on Open having left that context
    // current on this thread.
    xwindow_ = glfwGetX11Window(glfwGetCurrentContext());
    if (!display_ || !xwindow_) GTEST_SKIP() << "not an X11 window";
    Poll();  // the window's first events (exposure, size)
  }

  // Takes the event by value and fills in the fields that all kinds share. It uses GLFW's own
  // connection, so the event comes back into the queue that GLFW reads.
  void Send(XEvent event, long mask) {
    event.xany.display = display_;
    event.xany.window = xwindow_;
    XSendEvent(display_, xwindow_, True, mask, &event);
    // Waits until the server has dealt with the event, so that the next Poll finds it. False keeps
    // the queued events; True would throw away the very one just sent.
    XSync(display_, False);
  }
  void Key(KeySym symbol, bool down) {
    XEvent e{};
    e.type = down ? KeyPress : KeyRelease;
    // X events carry the code of a physical key, so the symbol is looked up in the keyboard map of
    // the running server.
    e.xkey.keycode = XKeysymToKeycode(display_, symbol);
    e.xkey.root = DefaultRootWindow(display_);
    e.xkey.same_screen = True;
    e.xkey.time = CurrentTime;
    Send(e, down ? KeyPressMask : KeyReleaseMask);
  }
  void Button(bool down, int x, int y) {
    XEvent e{};
    e.type = down ? ButtonPress : ButtonRelease;
    e.xbutton.button = Button1;
    e.xbutton.x = x;
    e.xbutton.y = y;
    e.xbutton.same_screen = True;
    Send(e, down ? ButtonPressMask : ButtonReleaseMask);
  }
  // Only the event is sent, with x and y counted from the window's top left corner; the real
  // pointer stays where it is.
  void Motion(int x, int y) {
    XEvent e{};
    e.type = MotionNotify;
    e.xmotion.x = x;
    e.xmotion.y = y;
    e.xmotion.same_screen = True;
    Send(e, PointerMotionMask);
  }
  // Takes the window's events and starts a frame with them.
  void Poll() {
    // The events must be in before the frame begins, or the checks after Poll would look at a
    // frame without them.
    window_->PollEvents(input_);
    input_.BeginFrame();
  }

  std::unique_ptr<render::Window> window_;
  Display* display_ = nullptr;
  ::Window xwindow_ = 0;
  eng::Input input_;
};

TEST_F(WindowInput, TheScreenSizeFollowsTheWindowWhenItIsResized) {
  EXPECT_EQ(input_.ScreenSize(), glm::vec2(400, 300));
  XResizeWindow(display_, xwindow_, 640, 360);
  XSync(display_, False);
  // The new size arrives in its own time after the request, so this polls for up to half a second
  // (50 times 10 ms) and stops as soon as it is there. The checks below decide whether it came.
  for (int i = 0; i < 50 && input_.ScreenSize() != glm::vec2(640, 360); ++i) {
    usleep(10000);
    Poll();
  }
  EXPECT_EQ(input_.ScreenSize(), glm::vec2(640, 360));
  EXPECT_EQ(window_->FramebufferSize(), glm::ivec2(640, 360));
}

TEST_F(WindowInput, KeysBecomeTheEngineKeys) {
  const struct {
    KeySym symbol;
    eng::Key key;
  } cases[] = {{XK_Escape, eng::Key::Escape},
               {XK_Left, eng::Key::Left},
               {XK_Right, eng::Key::Right},
               {XK_Up, eng::Key::Up},
               {XK_Down, eng::Key::Down},
               {XK_space, eng::Key::Space},
               {XK_Return, eng::Key::Enter},
               {XK_KP_Enter, eng::Key::Enter},
               {XK_a, eng::Key::A},
               {XK_w, eng::Key::W},
               {XK_z, eng::Key::Z}};
  // Press and release each get a frame of their own, because GetKeyDown and GetKeyUp tell of the
  // change in that frame. The release also lets the keypad's Enter count as a new press after the
  // main one, though both are the same engine key.
  for (const auto& c : cases) {
    Key(c.symbol, true);
    Poll();
    EXPECT_TRUE(input_.GetKeyDown(c.key)) << eng::KeyName(c.key);
    EXPECT_TRUE(input_.GetKey(c.key)) << eng::KeyName(c.key);
    Key(c.symbol, false);
    Poll();
    EXPECT_TRUE(input_.GetKeyUp(c.key)) << eng::KeyName(c.key);
    EXPECT_FALSE(input_.GetKey(c.key)) << eng::KeyName(c.key);
  }
}

TEST_F(WindowInput, F11TogglesFullScreenAndF12AsksForAScreenshotWithoutTheGameHearing) {
  EXPECT_FALSE(window_->TakeScreenshotRequest());
  // Pressed and released within one poll, so the request must be remembered and not read from the
  // key's state.
  Key(XK_F12, true);
  Key(XK_F12, false);
  Poll();
  EXPECT_TRUE(window_->TakeScreenshotRequest());
  EXPECT_FALSE(window_->TakeScreenshotRequest());  // answered once

  ASSERT_FALSE(window_->Fullscreen());
  // The toggle has to act on the press alone. If the release counted too, the pair would cancel
  // out and the window would end up as it began.
  Key(XK_F11, true);
  Key(XK_F11, false);
  Poll();
  EXPECT_TRUE(window_->Fullscreen());
  Key(XK_F11, true);
  Key(XK_F11, false);
  Poll();
  EXPECT_FALSE(window_->Fullscreen());
  for (int k = 0; k < static_cast<int>(eng::Key::Count); ++k) {
    EXPECT_FALSE(input_.GetKey(static_cast<eng::Key>(k))) << k;
  }
}

TEST_F(WindowInput, QAndETiltWhileHeld) {
  Poll();
  EXPECT_EQ(input_.AccelerationX(), 0.0f);
  Key(XK_q, true);
  Poll();
  EXPECT_EQ(input_.AccelerationX(), -render::Window::kKeyTilt);
  EXPECT_TRUE(input_.GetKey(eng::Key::Q));  // still a key for the game as well
  Key(XK_e, true);
  Poll();
  EXPECT_EQ(input_.AccelerationX(), 0.0f);  // both: level
  // E has been held since before the last poll, so the tilt must follow from the keys held now and
  // not only from the keys that changed.
  Key(XK_q, false);
  Poll();
  EXPECT_EQ(input_.AccelerationX(), render::Window::kKeyTilt);
  Key(XK_e, false);
  Poll();
  EXPECT_EQ(input_.AccelerationX(), 0.0f);
}

TEST_F(WindowInput, TheMouseIsPointerZeroInFramebufferPixels) {
  Motion(10, 10);
  Motion(50, 60);
  Motion(120, 80);
  Poll();
  ASSERT_EQ(input_.PointerEvents().size(), 1u);  // the motions of one poll come as one move
  EXPECT_EQ(input_.PointerEvents()[0].phase, eng::PointerEvent::Phase::Move);
  EXPECT_EQ(input_.PointerEvents()[0].position, glm::vec2(120, 80));

  Motion(200, 150);
  // A button event ends the merging of motions. The move before it and the one after stay apart,
  // so the press keeps its place at (200, 150) and the release comes at (210, 160).
  Button(true, 200, 150);
  Motion(210, 160);
  Button(false, 210, 160);
  Poll();
  const auto& events = input_.PointerEvents();
  ASSERT_EQ(events.size(), 4u);
  const eng::PointerEvent::Phase phases[] = {
      eng::PointerEvent::Phase::Move, eng::PointerEvent::Phase::Down,
      eng::PointerEvent::Phase::Move, eng::PointerEvent::Phase::Up};
  for (std::size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i].phase, phases[i]) << i;
    EXPECT_EQ(events[i].pointerId, 0) << i;
  }
  EXPECT_EQ(events[1].position, glm::vec2(200, 150));
  EXPECT_EQ(events[3].position, glm::vec2(210, 160));
  EXPECT_EQ(input_.ScreenSize(), glm::vec2(window_->FramebufferSize()));
  EXPECT_EQ(input_.ScreenSize(), glm::vec2(400, 300));
}

}  // namespace

namespace {

// The top-level X window of that name, or 0.
::Window FindWindowNamed(Display* display, ::Window under, const char* name) {
  char* title = nullptr;
  if (XFetchName(display, under, &title) && title) {
    const bool match = std::string(title) == name;
    // Xlib allocates the title, so it is freed here, after the comparison has made its own copy.
    XFree(title);
    if (match) return under;
  }
  ::Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, under, &root, &parent, &children, &count)) return 0;
  ::Window found = 0;
  // Goes down into the children and stops at the first match, so the window is also found when a
  // window manager has put it inside a frame.
  for (unsigned i = 0; i < count && !found; ++i) {
    found = FindWindowNamed(display, children[i], name);
  }
  if (children) XFree(children);
  return found;
}

// F12 in the game's window: a PNG of the frame in the data folder, its path on stdout.
TEST(WindowScreenshotKey, F12WritesAPngIntoTheDataFolder) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) GTEST_SKIP() << "no display";
  zxtest::TempDir dir;
  const std::string command = "env ASAN_OPTIONS=detect_leaks=0 " + std::string(ZEPHYRAX_BINARY) +
                              " --data-dir '" + (dir / "data").string() + "' --frames 600 2>&1";
  // Started with popen directly and not with RunGame, which returns only after the game has ended;
  // the key has to be sent while it runs.
  FILE* game = popen(command.c_str(), "r");
  ASSERT_TRUE(game);
  ::Window target = 0;
  // Up to 200 tries 20 ms apart, about 4 seconds for the game to start and show its window.
  for (int tries = 0; tries < 200 && !target; ++tries) {
    usleep(20000);
    target = FindWindowNamed(display, DefaultRootWindow(display), "Zephyrax");
  }
  ASSERT_NE(target, 0u);
  usleep(300000);  // a frame or two drawn
  for (bool down : {true, false}) {
    XEvent e{};
    e.type = down ? KeyPress : KeyRelease;
    e.xkey.display = display;
    e.xkey.window = target;
    e.xkey.keycode = XKeysymToKeycode(display, XK_F12);
    e.xkey.root = DefaultRootWindow(display);
    e.xkey.same_screen = True;
    XSendEvent(display, target, True, down ? KeyPressMask : KeyReleaseMask, &e);
  }
  // XSendEvent only queues the request on our side. Without this the key might never leave, and
  // the read below would wait on a game that had not been told anything.
  XSync(display, False);
  std::string output;
  char buffer[4096];
  // Reads until the game closes its end of the pipe. Nothing here asks it to quit, so it has to
  // end by itself.
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, game)) > 0;) output.append(buffer, n);
  EXPECT_EQ(pclose(game), 0) << output;
  XCloseDisplay(display);

  const std::string said = "screenshot: ";
  const auto at = output.find(said);
  ASSERT_NE(at, std::string::npos) << output;
  const std::filesystem::path file =
      output.substr(at + said.size(), output.find('\n', at) - at - said.size());
  EXPECT_EQ(file.parent_path(), dir / "data");
  EXPECT_EQ(file.extension(), ".png");
  const zxtest::PngImage image = zxtest::ReadPng(file);
  EXPECT_TRUE(image.read);
  EXPECT_EQ(image.width, 1280);
}

}  // namespace
