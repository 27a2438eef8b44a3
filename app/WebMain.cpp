// The game in a browser (a phone's above all): the same GameSession as the window and the
// headless game, stepped at the fixed 60 Hz under the page's animation frames and drawn by
// the renderer onto the page's canvas through GLFW and WebGL 2.
//
//   pointers  mouse and fingers (web/browser.js), in canvas pixels
//   keys      the keyboard through GLFW: Escape, the arrows, Space, Enter, the letters;
//             Q and E tilt left and right while held, as in the desktop window
//   tilt      the motion sensor (web/Tilt.h), once the player allowed it (index.html)
//   sound     OpenAL over Web Audio, let out at the player's first tap (index.html)
//   pause     the page hidden (another tab, the phone's home screen) pauses the game
//   progress  the preference store in the page's local storage (web/prefs.js)
//   upright   a canvas taller than wide shows the turn card; the game and its sound wait
//   status    window.zephyrax.state() (index.html): scene, screen, run, frame (the frames the
//             game stepped), tilt, the shapes of the scene in the last picture, audio,
//             portrait (the game waits behind the turn card) and rider (its x and speed, or
//             null); frames drawn a second, the time of a step and of drawing a frame, canvas
//             pixels per CSS pixel (web/FrameStats.h, web/CanvasPixels.h); and
//             window.zephyrax.control(name): where a control is on the page
//
// Built only by the web preset (web/CMakeLists.txt) as zephyrax_web.js.

#include <AL/alc.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Controls.h"
#include "app/GameSession.h"
#include "engine/audio/openal/OpenAlBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "game/run/CrabMovement.h"
#include "game/run/GameManager.h"
#include "game/run/GameStates.h"
#include "render/FrameClock.h"
#include "render/GlfwKeys.h"
#include "render/Renderer.h"
#include "web/CanvasPixels.h"
#include "web/FrameStats.h"
#include "web/LocalStoragePreferences.h"
#include "web/Tilt.h"

extern "C" {
// web/browser.js
void zx_browser_listen();
void zx_browser_publish(const char* scene, const char* screen, const char* run, double frame,
                        double tilt, double shapes, const char* audio, int portrait,
                        int hasRider, double riderX, double riderSpeed);
void zx_browser_publish_frames(double drawn, double framesPerSecond, double stepMs,
                               double drawMs, double pixelRatio, int pixelsSetting);
int zx_browser_pixels_setting();
void zx_browser_game_ended();
void zx_browser_notice(const char* text);
void zx_browser_failed(const char* reason);
// Emscripten's OpenAL: its ALC_SOFT_pause_device, which suspends and resumes Web Audio.
void emscripten_alcDevicePauseSOFT(ALCdevice* device);
void emscripten_alcDeviceResumeSOFT(ALCdevice* device);
}

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr const char* kFont = "/assets/ui-font.json";        // preloaded (web/CMakeLists.txt)
constexpr const char* kDataFolder = "/zephyrax";             // in memory, for this visit

struct WebGame {
  GLFWwindow* window = nullptr;
  std::unique_ptr<render::Renderer> renderer;
  std::unique_ptr<zx::GameSession> session;
  glm::ivec2 size{0};
  render::FrameClock clock;  // the same fixed steps as the window's
  std::uint64_t frames = 0;
  bool hidden = false;
  bool soundHeld = false;  // paused while the game waits behind the turn card
  bool playerArrived = false;  // the first tap or key on the start overlay
  bool ended = false;
  render::TiltKeys tiltKeys;
  std::string notice;  // as last drawn and published
  std::array<bool, static_cast<std::size_t>(eng::Key::Count)> keysDown{};
  std::optional<float> motionTilt;
  web::CanvasPixels pixels;
  web::FrameStats stats;
  double lastDrawn = 0.0;
};

WebGame* game = nullptr;  // the page's one game, for the browser's callbacks

double Now() { return emscripten_get_now() / 1000.0; }

bool Running() { return game && game->session && !game->ended; }

void OnKey(GLFWwindow*, int key, int, int action, int) {
  // Keys go to the game once the start overlay is gone (its own key must not play).
  if (!Running() || !game->playerArrived || action == GLFW_REPEAT) return;
  const bool down = action == GLFW_PRESS;
  game->tiltKeys.Key(key, down);
  eng::Key mapped;
  if (!render::KeyFromGlfw(key, mapped)) return;
  // A key that went down on the start overlay comes up here unheard of: not the game's.
  bool& wasDown = game->keysDown[static_cast<std::size_t>(mapped)];
  if (!down && !wasDown) return;
  wasDown = down;
  game->session->Engine().GetInput().QueueKey(mapped, down);
}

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

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
  if (!Running() || event->hidden == game->hidden) return EM_FALSE;
  game->hidden = event->hidden;
  if (game->hidden) {
    // Like a phone app sent to the background: paused (which saves), no steps meanwhile,
    // and no catching up afterwards.
    game->session->SetInBackground(true);
    SetSoundPaused(true);
  } else {
    game->session->SetInBackground(false);
    if (game->playerArrived && !game->soundHeld) SetSoundPaused(false);
    game->clock.Restart(Now());
    game->lastDrawn = 0.0;
    game->stats.Restart();
  }
  return EM_FALSE;
}

// The canvas fills the page (index.html); its pixels follow its size on the screen.
void FitCanvas() {
  double cssWidth = 0.0, cssHeight = 0.0;
  emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
  const double ratio = game->pixels.Ratio(emscripten_get_device_pixel_ratio());
  const glm::ivec2 size(std::max(1, static_cast<int>(std::lround(cssWidth * ratio))),
                        std::max(1, static_cast<int>(std::lround(cssHeight * ratio))));
  if (size == game->size) return;
  game->size = size;
  emscripten_set_canvas_element_size(kCanvas, size.x, size.y);
}

void Publish() {
  eng::Engine& engine = game->session->Engine();
  const GameManager* flow = engine.FindComponent<GameManager>();
  const CrabMovement* rider = flow ? flow->GetPlayer() : nullptr;
  const glm::vec3 at = rider ? rider->GetTransform().LocalPosition() : glm::vec3(0.0f);
  zx_browser_publish(engine.ActiveSceneName().c_str(), FakesceneName(GameManager::fakescene),
                     GameControllerName(GameManager::gamecontroller),
                     static_cast<double>(game->frames), engine.GetInput().AccelerationX(),
                     static_cast<double>(game->renderer->ShapesDrawn()),
                     std::string(engine.Audio().BackendName()).c_str(),
                     game->session->Upright() ? 1 : 0, rider ? 1 : 0, at.x,
                     rider ? rider->speed : 0.0);
  const web::FrameStats& stats = game->stats;
  zx_browser_publish_frames(static_cast<double>(stats.FramesDrawn()), stats.FramesPerSecond(),
                            stats.StepMs(), stats.DrawMs(),
                            game->pixels.Ratio(emscripten_get_device_pixel_ratio()),
                            static_cast<int>(game->pixels.Setting()));
}

void End() {
  game->ended = true;
  emscripten_cancel_main_loop();
  game->session->Quit();
  SetSoundPaused(true);
  Publish();
  zx_browser_game_ended();
}

void Frame() {
  if (!Running() || game->hidden) return;
  zx::GameSession& session = *game->session;
  eng::Input& input = session.Engine().GetInput();
  FitCanvas();
  input.SetScreenSize(glm::vec2(game->size));
  input.SetAccelerationX(game->tiltKeys.Tilt(game->motionTilt.value_or(0.0f)));

  const int due = game->clock.Advance(Now());
  int steps = 0;
  for (; steps < due && !session.Quitting(); ++steps) {
    const double stepStart = Now();
    if (session.Step()) {
      ++game->frames;
      game->stats.Stepped(Now() - stepStart);
    }
  }
  // Behind the turn card the sound waits with the game.
  if (session.Upright() != game->soundHeld) {
    game->soundHeld = session.Upright();
    if (game->soundHeld || game->playerArrived) SetSoundPaused(game->soundHeld);
  }
  if (session.Quitting()) {
    End();
    return;
  }
  // A screen faster than 60 Hz gets some frames with no step: the canvas keeps its picture.
  if (steps == 0) return;
  if (std::string notice = session.Notice(); notice != game->notice) {
    game->notice = std::move(notice);
    game->renderer->SetNotice(game->notice);
    zx_browser_notice(game->notice.c_str());
  }
  const double drawStart = Now();
  game->renderer->Draw(session.Engine(), game->size);
  const double drawn = Now();
  game->stats.Drawn(drawn, drawn - drawStart);
  if (game->lastDrawn > 0.0) game->pixels.FrameDrawn(drawn - game->lastDrawn);
  game->lastDrawn = drawn;
  Publish();
}

bool OpenCanvas(std::string& whyNot) {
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
  game->window = glfwCreateWindow(game->size.x, game->size.y, "Zephyrax", nullptr, nullptr);
  if (!game->window) {
    whyNot = "this browser cannot draw with WebGL 2";
    return false;
  }
  glfwMakeContextCurrent(game->window);
  glfwSetKeyCallback(game->window, OnKey);
  return true;
}

}  // namespace

extern "C" {

// web/browser.js: a pointer went down (0), moved (1) or up (2) at canvas pixels x, y.
EMSCRIPTEN_KEEPALIVE void zx_web_pointer(int phase, int pointer, double x, double y) {
  if (!Running()) return;
  eng::PointerEvent event;
  event.phase = phase == 0   ? eng::PointerEvent::Phase::Down
                : phase == 1 ? eng::PointerEvent::Phase::Move
                             : eng::PointerEvent::Phase::Up;
  event.pointerId = pointer;
  event.position = {static_cast<float>(x), static_cast<float>(y)};
  game->session->Engine().GetInput().QueuePointer(event);
}

// index.html (window.zephyrax.setPixels): canvas pixels per CSS pixel, 0 automatic, 1 or 2.
EMSCRIPTEN_KEEPALIVE void zx_web_set_pixels(int setting) {
  if (!game || setting < 0 || setting > 2) return;
  game->pixels.SetSetting(static_cast<web::PixelsSetting>(setting));
}

// web/browser.js: a motion sensor reading (see web/Tilt.h).
EMSCRIPTEN_KEEPALIVE void zx_web_motion(double x, double y, double screenAngle) {
  if (Running()) game->motionTilt = web::TiltFromMotion(x, y, screenAngle);
}

// index.html: the player's first tap or key, inside its event, where Web Audio may start.
EMSCRIPTEN_KEEPALIVE void zx_web_player_arrived() {
  if (!Running() || game->playerArrived) return;
  game->playerArrived = true;
  // Created before any tap, the audio context waits suspended; resuming it here lets it out.
  SetSoundPaused(true);
  SetSoundPaused(false);
  // Let out, it may wait again behind the turn card (the page keeps the player's gesture).
  if (game->soundHeld) SetSoundPaused(true);
}

// index.html (window.zephyrax.control): where the control on the object `name` is, as
// {"x":..,"y":..} in canvas pixels, or {"problem":".."} when it is not on show and usable.
EMSCRIPTEN_KEEPALIVE const char* zx_web_control(const char* name) {
  static std::string answer;
  if (!Running()) return "{\"problem\":\"the game is not running\"}";
  const zx::ControlLookup control = zx::FindControl(game->session->Engine(), name);
  if (control.usable) {
    answer = "{\"x\":" + std::to_string(control.centre.x) + ",\"y\":" +
             std::to_string(control.centre.y) + "}";
  } else {
    answer = nlohmann::json{{"problem", control.problem}}.dump();
  }
  return answer.c_str();
}

}  // extern "C"

int main() {
  eng::Log::SetEchoLevel(eng::LogLevel::Warning);
  static WebGame page;
  game = &page;
  zx_web_set_pixels(zx_browser_pixels_setting());
  std::string whyNot;
  if (OpenCanvas(whyNot)) {
    page.renderer = render::Renderer::Create(whyNot, kFont);
  }
  if (!page.renderer) {
    eng::Log::Error("Zephyrax cannot start: " + whyNot);
    zx_browser_failed(whyNot.c_str());
    return 1;
  }

  zx::SessionSettings settings;
  settings.dataDir = kDataFolder;
  settings.seed = static_cast<std::uint64_t>(
      std::chrono::system_clock::now().time_since_epoch().count());
  settings.platform = eng::Platform::Web;
  settings.onScreen = true;
  settings.audioBackend = [] { return eng::OpenAudioBackend(); };
  settings.openPreferences = [](eng::Preferences& prefs) {
    prefs.OpenStorage(std::make_unique<web::LocalStoragePreferences>());
  };
  // The reminders' schedule, as notifications.json holds it natively.
  settings.notificationStorage = [] {
    return std::make_unique<web::LocalStoragePreferences>(web::kNotificationsStorageKey);
  };
  page.session = std::make_unique<zx::GameSession>(settings);

  zx_browser_listen();
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
  page.clock.Restart(Now());
  Publish();
  // The browser calls Frame at each of its animation frames; main does not return.
  emscripten_set_main_loop(Frame, 0, 1);
  return 0;
}
