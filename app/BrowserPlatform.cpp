#include "app/BrowserPlatform.h"

#include <AL/alc.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cmath>

#include "app/GameSession.h"
#include "engine/audio/AudioLibrary.h"
#include "game/run/CrabMovement.h"
#include "game/run/GameManager.h"
#include "game/run/GameStates.h"
#include "render/Renderer.h"
#include "web/Tilt.h"

extern "C" {
// web/browser.js
void zx_browser_publish(const char* scene, const char* screen, const char* run, double frame,
                        double tilt, double shapes, const char* audio, int portrait, int hasRider,
                        double riderX, double riderSpeed);
void zx_browser_publish_frames(double drawn, double framesPerSecond, double stepMs, double drawMs,
                               double pixelRatio, int pixelsSetting);
void zx_browser_game_ended();
void zx_browser_notice(const char* text);
// Emscripten's OpenAL: its ALC_SOFT_pause_device, which suspends and resumes Web Audio.
void emscripten_alcDevicePauseSOFT(ALCdevice* device);
void emscripten_alcDeviceResumeSOFT(ALCdevice* device);
}

namespace zx {
namespace {

constexpr const char* kCanvas = "#canvas";

// Web Audio, paused with the page and let out again.
void SetSoundPaused(bool paused) {
  ALCcontext* context = alcGetCurrentContext();
  if (!context) return;  // the game is silent (no Web Audio)
  ALCdevice* device = alcGetContextsDevice(context);
  if (paused) {
    emscripten_alcDevicePauseSOFT(device);
  } else {
    emscripten_alcDeviceResumeSOFT(device);
  }
}

}  // namespace

BrowserPlatform::BrowserPlatform() = default;
BrowserPlatform::~BrowserPlatform() = default;

bool BrowserPlatform::Open(const char* font, std::string& whyNot) {
  if (!glfwInit()) {
    whyNot = "GLFW cannot start";
    return false;
  }
  glfwDefaultWindowHints();
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  glfwWindowHint(GLFW_DEPTH_BITS, 24);
  FitCanvas();
  window_ = glfwCreateWindow(size_.x, size_.y, "Zephyrax", nullptr, nullptr);
  if (!window_) {
    whyNot = "this browser cannot draw with WebGL 2";
    return false;
  }
  glfwMakeContextCurrent(window_);
  glfwSetWindowUserPointer(window_, this);
  glfwSetKeyCallback(window_, OnKey);
  renderer_ = render::Renderer::Create(whyNot, font);
  return renderer_ != nullptr;
}

void BrowserPlatform::Start(GameSession& session) {
  session_ = &session;
  Publish();
}

double BrowserPlatform::Now() const { return emscripten_get_now() / 1000.0; }

void BrowserPlatform::PollInput(eng::Input& input) {
  // Keys and pointers are queued as the page hears them; the frame adds the canvas's size
  // and the tilt.
  FitCanvas();
  input.SetScreenSize(glm::vec2(size_));
  input.SetAccelerationX(tiltKeys_.Tilt(motionTilt_.value_or(0.0f)));
}

void BrowserPlatform::StepPlayed(double seconds) {
  ++frames_;
  stats_.Stepped(seconds);
}

void BrowserPlatform::Draw(GameSession& session) {
  if (std::string notice = session.Notice(); notice != notice_) {
    notice_ = std::move(notice);
    renderer_->SetNotice(notice_);
    zx_browser_notice(notice_.c_str());
  }
  const double drawStart = Now();
  renderer_->Draw(session.Engine(), size_);
  const double drawn = Now();
  stats_.Drawn(drawn, drawn - drawStart);
  if (lastDrawn_ > 0.0) pixels_.FrameDrawn(drawn - lastDrawn_);
  lastDrawn_ = drawn;
  Publish();
}

void BrowserPlatform::AfterFrame() {
  // Behind the turn card the sound waits with the game.
  if (session_->Upright() != soundHeld_) {
    soundHeld_ = session_->Upright();
    if (soundHeld_ || playerArrived_) SetSoundPaused(soundHeld_);
  }
  if (session_->Quitting()) End();
}

void BrowserPlatform::SetHidden(bool hidden) {
  if (!Running() || hidden == hidden_) return;
  hidden_ = hidden;
  if (hidden_) {
    SetSoundPaused(true);
    return;
  }
  if (playerArrived_ && !soundHeld_) SetSoundPaused(false);
  lastDrawn_ = 0.0;
  stats_.Restart();
}

void BrowserPlatform::Pointer(int phase, int pointer, double x, double y) {
  if (!Running()) return;
  eng::PointerEvent event;
  event.phase = phase == 0   ? eng::PointerEvent::Phase::Down
                : phase == 1 ? eng::PointerEvent::Phase::Move
                             : eng::PointerEvent::Phase::Up;
  event.pointerId = pointer;
  event.position = {static_cast<float>(x), static_cast<float>(y)};
  session_->Engine().GetInput().QueuePointer(event);
}

void BrowserPlatform::Motion(double x, double y, double screenAngle) {
  if (Running()) motionTilt_ = web::TiltFromMotion(x, y, screenAngle);
}

void BrowserPlatform::PlayerArrived() {
  if (!Running() || playerArrived_) return;
  playerArrived_ = true;
  // Created before any tap, the audio context waits suspended; resuming it here lets it out.
  SetSoundPaused(true);
  SetSoundPaused(false);
  // Let out, it may wait again behind the turn card (the page keeps the player's gesture).
  if (soundHeld_) SetSoundPaused(true);
}

void BrowserPlatform::OnKey(GLFWwindow* window, int key, int /*scancode*/, int action,
                            int /*mods*/) {
  if (action == GLFW_REPEAT) return;
  static_cast<BrowserPlatform*>(glfwGetWindowUserPointer(window))->Key(key, action == GLFW_PRESS);
}

void BrowserPlatform::Key(int key, bool down) {
  // Keys go to the game once the start overlay is gone (its own key must not play).
  if (!Running() || !playerArrived_) return;
  tiltKeys_.Key(key, down);
  eng::Key mapped;
  if (!render::KeyFromGlfw(key, mapped)) return;
  // A key that went down on the start overlay comes up here unheard of: not the game's.
  bool& wasDown = keysDown_[static_cast<std::size_t>(mapped)];
  if (!down && !wasDown) return;
  wasDown = down;
  session_->Engine().GetInput().QueueKey(mapped, down);
}

// The canvas fills the page (index.html); its pixels follow its size on the screen.
void BrowserPlatform::FitCanvas() {
  double cssWidth = 0.0, cssHeight = 0.0;
  emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
  const double ratio = pixels_.Ratio(emscripten_get_device_pixel_ratio());
  const glm::ivec2 size(std::max(1, static_cast<int>(std::lround(cssWidth * ratio))),
                        std::max(1, static_cast<int>(std::lround(cssHeight * ratio))));
  if (size == size_) return;
  size_ = size;
  emscripten_set_canvas_element_size(kCanvas, size.x, size.y);
}

void BrowserPlatform::Publish() {
  eng::Engine& engine = session_->Engine();
  const GameManager* flow = engine.FindComponent<GameManager>();
  const CrabMovement* rider = flow ? flow->GetPlayer() : nullptr;
  const glm::vec3 at = rider ? rider->GetTransform().LocalPosition() : glm::vec3(0.0f);
  zx_browser_publish(engine.ActiveSceneName().c_str(), FakesceneName(GameManager::fakescene),
                     GameControllerName(GameManager::gamecontroller), static_cast<double>(frames_),
                     engine.GetInput().AccelerationX(),
                     static_cast<double>(renderer_->ShapesDrawn()),
                     std::string(engine.Audio().BackendName()).c_str(), session_->Upright() ? 1 : 0,
                     rider ? 1 : 0, at.x, rider ? rider->speed : 0.0);
  zx_browser_publish_frames(static_cast<double>(stats_.FramesDrawn()), stats_.FramesPerSecond(),
                            stats_.StepMs(), stats_.DrawMs(),
                            pixels_.Ratio(emscripten_get_device_pixel_ratio()),
                            static_cast<int>(pixels_.Setting()));
}

void BrowserPlatform::End() {
  ended_ = true;
  emscripten_cancel_main_loop();
  session_->Quit();
  SetSoundPaused(true);
  Publish();
  zx_browser_game_ended();
}

}  // namespace zx
