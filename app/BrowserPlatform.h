#pragma once
// The game's frame in a browser page (app/WebMain.cpp): the canvas through GLFW and WebGL 2,
// the page's input, and what the page adds to the frame:
//
//   keys      the keyboard through GLFW, once the player arrived (Q and E tilt, as in the
//             window); a key that went down on the start overlay is not the game's
//   pointers  mouse and fingers (web/browser.js), queued as they come, in canvas pixels
//   tilt      the motion sensor (web/Tilt.h), else the Q and E keys
//   canvas    its pixels follow its size on the page, at most two a CSS pixel, dropping to
//             one while frames run long (web/CanvasPixels.h)
//   sound     Web Audio paused with the page, and while the game waits behind the turn card
//   hidden    the page hidden (another tab, the phone's home screen) is the background
//   status    each drawn frame published to window.zephyrax.state() (web/browser.js), with
//             the frame figures (web/FrameStats.h) and the save notice

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/Platform.h"
#include "render/GlfwKeys.h"
#include "web/CanvasPixels.h"
#include "web/FrameStats.h"

struct GLFWwindow;

namespace render {
class Renderer;
}

namespace zx {

class BrowserPlatform final : public Platform {
 public:
  BrowserPlatform();
  ~BrowserPlatform() override;
  BrowserPlatform(const BrowserPlatform&) = delete;
  BrowserPlatform& operator=(const BrowserPlatform&) = delete;

  // Opens the canvas and the renderer (with the UI font at `font`); false, with the reason,
  // when the browser cannot draw.
  bool Open(const char* font, std::string& whyNot);
  // From now on the page's input goes to `session`; its state is published.
  void Start(GameSession& session);
  // The game is running: started, not ended.
  bool Running() const { return session_ && !ended_; }

  double Now() const override;
  bool Hidden() const override { return hidden_; }
  void WaitWhileHidden(eng::Input& /*input*/) override {}
  void PollInput(eng::Input& input) override;
  void StepPlayed(double seconds) override;
  void WaitForStep(double /*seconds*/) override {}
  void Draw(GameSession& session) override;
  void Present() override {}  // the page shows the canvas once the frame returns

  // After each frame: the sound waits with the game behind the turn card; a game that
  // asked to quit ends (the page then offers another ride).
  void AfterFrame();

  // The page's events (web/browser.js, index.html).
  void SetHidden(bool hidden);
  void Pointer(int phase, int pointer, double x, double y);
  void Motion(double x, double y, double screenAngle);
  void PlayerArrived();
  void SetPixels(web::PixelsSetting setting) { pixels_.SetSetting(setting); }

 private:
  static void OnKey(GLFWwindow* window, int key, int scancode, int action, int mods);
  void Key(int key, bool down);
  void FitCanvas();
  void Publish();
  void End();

  GLFWwindow* window_ = nullptr;
  std::unique_ptr<render::Renderer> renderer_;
  GameSession* session_ = nullptr;
  glm::ivec2 size_{0};
  std::uint64_t frames_ = 0;  // the frames the game played
  bool hidden_ = false;
  bool soundHeld_ = false;      // paused while the game waits behind the turn card
  bool playerArrived_ = false;  // the first tap or key on the start overlay
  bool ended_ = false;
  render::TiltKeys tiltKeys_;
  std::string notice_;  // as last drawn and published
  std::array<bool, static_cast<std::size_t>(eng::Key::Count)> keysDown_{};
  std::optional<float> motionTilt_;
  web::CanvasPixels pixels_;
  web::FrameStats stats_;
  double lastDrawn_ = 0.0;
};

}  // namespace zx
