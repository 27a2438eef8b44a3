// The game in a browser (a phone's above all): the same GameSession as the window and the
// headless game, and the same frame as the window's (app/MainLoop.h) at each of the page's
// animation frames, on the page's canvas (app/BrowserPlatform.h: GLFW and WebGL 2).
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

#include <emscripten.h>
#include <emscripten/html5.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/BrowserPlatform.h"
#include "app/Controls.h"
#include "app/GameSession.h"
#include "app/MainLoop.h"
#include "app/Recorder.h"
#include "engine/audio/openal/OpenAlBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "web/LocalStoragePreferences.h"

extern "C" {
// web/browser.js
void zx_browser_listen();
int zx_browser_pixels_setting();
int zx_browser_record_asked();
void zx_browser_failed(const char* reason);
}

namespace {

constexpr const char* kFont = "/assets/ui-font.json";  // preloaded (web/CMakeLists.txt)
constexpr const char* kDataFolder = "/zephyrax";       // in memory, for this visit

struct WebGame {
  std::optional<zx::InputRecorder> recorder;  // ?record: what the player does, as a script
  zx::BrowserPlatform platform;
  std::unique_ptr<zx::GameSession> session;
  std::unique_ptr<zx::MainLoop> loop;
};

WebGame* game = nullptr;  // the page's one game, for the browser's callbacks

bool Running() { return game && game->platform.Running(); }

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
  if (!Running()) return EM_FALSE;
  game->platform.SetHidden(event->hidden);
  // Hidden, the game goes to the background at once (which saves): the page may get no
  // animation frame again.
  if (event->hidden) game->loop->RunFrame();
  return EM_FALSE;
}

void Frame() {
  if (!Running()) return;
  game->loop->RunFrame();
  game->platform.AfterFrame();
}

}  // namespace

extern "C" {

// web/browser.js: a pointer went down (0), moved (1) or up (2) at canvas pixels x, y.
EMSCRIPTEN_KEEPALIVE void zx_web_pointer(int phase, int pointer, double x, double y) {
  if (game) game->platform.Pointer(phase, pointer, x, y);
}

// index.html (window.zephyrax.setPixels): canvas pixels per CSS pixel, 0 automatic, 1 or 2.
EMSCRIPTEN_KEEPALIVE void zx_web_set_pixels(int setting) {
  if (!game || setting < 0 || setting > 2) return;
  game->platform.SetPixels(static_cast<web::PixelsSetting>(setting));
}

// web/browser.js: a motion sensor reading (see web/Tilt.h).
EMSCRIPTEN_KEEPALIVE void zx_web_motion(double x, double y, double screenAngle) {
  if (game) game->platform.Motion(x, y, screenAngle);
}

// index.html: the player's first tap or key, inside its event, where Web Audio may start.
EMSCRIPTEN_KEEPALIVE void zx_web_player_arrived() {
  if (game) game->platform.PlayerArrived();
}

// index.html (window.zephyrax.control): where the control on the object `name` is, as
// {"x":..,"y":..} in canvas pixels, or {"problem":".."} when it is not on show and usable.
EMSCRIPTEN_KEEPALIVE const char* zx_web_control(const char* name) {
  static std::string answer;
  if (!Running()) return "{\"problem\":\"the game is not running\"}";
  const zx::ControlLookup control = zx::FindControl(game->session->Engine(), name);
  if (control.usable) {
    answer = "{\"x\":" + std::to_string(control.centre.x) +
             ",\"y\":" + std::to_string(control.centre.y) + "}";
  } else {
    answer = nlohmann::json{{"problem", control.problem}}.dump();
  }
  return answer.c_str();
}

// index.html (window.zephyrax.recording): the recording so far, as a script for
// `zephyrax --headless --script FILE`; empty without ?record.
EMSCRIPTEN_KEEPALIVE const char* zx_web_recording() {
  static std::string text;
  text = game && game->recorder ? game->recorder->Text() : std::string();
  return text.c_str();
}

}  // extern "C"

int main() {
  eng::Log::SetEchoLevel(eng::LogLevel::Warning);
  static WebGame page;
  game = &page;
  zx_web_set_pixels(zx_browser_pixels_setting());
  std::string whyNot;
  if (!page.platform.Open(kFont, whyNot)) {
    eng::Log::Error("Zephyrax cannot start: " + whyNot);
    zx_browser_failed(whyNot.c_str());
    return 1;
  }

  zx::SessionSettings settings;
  settings.dataDir = kDataFolder;
  settings.seed =
      static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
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
  if (zx_browser_record_asked()) {
    // The clock is pinned (as --now does), so that the replay reads the same times.
    settings.now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    page.recorder.emplace();
    settings.watcher = &*page.recorder;
  }
  page.session = std::make_unique<zx::GameSession>(settings);
  page.loop = std::make_unique<zx::MainLoop>(*page.session, page.platform);

  zx_browser_listen();
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
  page.platform.Start(*page.session);
  // The browser calls Frame at each of its animation frames; main does not return.
  emscripten_set_main_loop(Frame, 0, 1);
  return 0;
}
