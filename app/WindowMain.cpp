#include "app/WindowMain.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <thread>

#include "app/Dump.h"
#include "app/ExitCodes.h"
#include "app/FrameBench.h"
#include "app/ScenarioRunner.h"
#include "engine/audio/openal/OpenAlBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "render/FrameClock.h"
#include "render/Renderer.h"
#include "render/Window.h"

namespace zx {
namespace {

constexpr int kFailed = kExitFailed;

// The game's frame with, above it, the notice that progress is not being saved (if it is not).
void DrawGame(render::Renderer& renderer, GameSession& session, glm::ivec2 size) {
  renderer.SetNotice(session.Notice());
  renderer.Draw(session.Engine(), size);
}

// F12: the frame just drawn as a PNG in the data folder, named by the local time; the path
// goes to the log and to stdout.
void SaveScreenshot(render::Renderer& renderer) {
  const std::time_t now = std::time(nullptr);
  char stamp[32] = "";
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
  const std::filesystem::path folder = eng::Application::PersistentDataPath();
  std::filesystem::path file = folder / ("screenshot-" + std::string(stamp) + ".png");
  for (int n = 2; std::filesystem::exists(file); ++n) {
    file = folder / ("screenshot-" + std::string(stamp) + "-" + std::to_string(n) + ".png");
  }
  std::string whyNot;
  if (!renderer.Screenshot(file, whyNot)) {
    eng::Log::Error("Screenshot not written: " + whyNot);
    return;
  }
  eng::Log::Info("Screenshot " + file.string());
  std::printf("screenshot: %s\n", file.string().c_str());
  std::fflush(stdout);
}

// A scripted run in the window: every frame drawn at the game's 60 steps a second.
class WindowView final : public ScenarioView {
 public:
  WindowView(render::Window& window, render::Renderer& renderer, GameSession& session)
      : window_(window), renderer_(renderer), session_(session), due_(render::Window::Now()) {}

  bool Show() override {
    window_.PollEvents(session_.Engine().GetInput());
    if (window_.CloseRequested()) return false;
    due_ += render::FrameClock::kStep;
    const double now = render::Window::Now();
    // Behind by more than a long frame (a slow machine, a stall): the pace starts again.
    if (now > due_ + render::FrameClock::kLongestFrame) due_ = now;
    if (due_ > now) std::this_thread::sleep_for(std::chrono::duration<double>(due_ - now));
    Draw();
    window_.Present();
    return true;
  }

  void Resize(int width, int height) override {
    window_.SetSize(width, height);
    window_.PollEvents(session_.Engine().GetInput());  // the new framebuffer size
  }

  bool Screenshot(const std::filesystem::path& file, std::string& whyNot) override {
    // Drawn once more: what a shown frame leaves in the back buffer is undefined.
    DrawGame(renderer_, session_, window_.FramebufferSize());
    return renderer_.Screenshot(file, whyNot);
  }

 private:
  void Draw() {
    DrawGame(renderer_, session_, window_.FramebufferSize());
    if (window_.TakeScreenshotRequest()) SaveScreenshot(renderer_);
  }

  render::Window& window_;
  render::Renderer& renderer_;
  GameSession& session_;
  double due_;
};

// Free play: real time drives the steps; a minimised window pauses the game.
void Play(render::Window& window, render::Renderer& renderer, GameSession& session,
          const Options& options) {
  eng::Engine& engine = session.Engine();
  eng::Input& input = engine.GetInput();
  std::uint64_t frames = 0;
  const auto framesDone = [&] { return options.frames && frames >= *options.frames; };
  render::FrameClock clock(render::Window::Now());
  bool paused = false;
  while (!window.CloseRequested() && !session.Quitting() && !framesDone()) {
    if (window.Minimised()) {
      // Like a phone app in the background: paused, no steps, no catching up afterwards.
      if (!paused) session.SetInBackground(true);
      paused = true;
      window.WaitEvents(input, 0.25);
      continue;
    }
    window.PollEvents(input);
    if (paused) {
      session.SetInBackground(false);
      paused = false;
      clock.Restart(render::Window::Now());
    }
    const int due = clock.Advance(render::Window::Now());
    int steps = 0;
    for (; steps < due && !session.Quitting() && !framesDone(); ++steps) {
      session.Step();
      ++frames;
    }
    if (steps == 0) {
      // Nothing new to show: wait for the next step instead of drawing the same frame.
      std::this_thread::sleep_for(std::chrono::duration<double>(clock.UntilNextStep()));
      continue;
    }
    DrawGame(renderer, session, window.FramebufferSize());
    if (window.TakeScreenshotRequest()) SaveScreenshot(renderer);
    window.Present();
  }
}

// --bench-frames: one step, one picture, as fast as they go, each part timed.
int Bench(render::Window& window, render::Renderer& renderer, GameSession& session,
          const Options& options, const StartTimes& start) {
  eng::Engine& engine = session.Engine();
  return RunFrameBench(session, options, start, [&] {
    FrameTimes times;
    window.PollEvents(engine.GetInput());
    const double stepped = BenchClock();
    session.Step();
    times.step = BenchClock() - stepped;
    DrawGame(renderer, session, window.FramebufferSize());
    times.ui = renderer.LastDrawTimes().ui;
    times.draw = renderer.LastDrawTimes().draw;
    const double shown = BenchClock();
    window.Present();
    times.present = BenchClock() - shown;
    return times;
  }, "window");
}

}  // namespace

std::optional<int> RunWindowed(const Options& options, SessionSettings settings,
                               const Script* script) {
  render::WindowSettings look;
  if (options.resolution) {
    look.width = options.resolution->width;
    look.height = options.resolution->height;
  }
  look.fullscreen = options.fullscreen;
  look.vsync = !options.benchFrames;  // timed frames go as fast as they can
  std::string whyNot;
  StartTimes start;
  double began = BenchClock();
  std::unique_ptr<render::Window> window = render::Window::Open(look, whyNot);
  start.window = BenchClock() - began;
  std::unique_ptr<render::Renderer> renderer;
  if (window) {
    began = BenchClock();
    renderer = render::Renderer::Create(whyNot);
    start.renderer = BenchClock() - began;
    if (!renderer) window.reset();
  }
  if (!window) {
    if (options.screenshot) {
      std::fprintf(stderr, "zephyrax: no screenshot without a window: %s\n", whyNot.c_str());
      return kFailed;
    }
    std::fprintf(stderr, "zephyrax: %s; playing headless\n", whyNot.c_str());
    return std::nullopt;
  }

  settings.audioBackend = [] { return eng::OpenAudioBackend(); };
  settings.screenSize = glm::vec2(window->FramebufferSize());
  settings.onScreen = true;
  began = BenchClock();
  GameSession session(settings);
  start.game = BenchClock() - began;

  int code = 0;
  if (script) {
    WindowView view(*window, *renderer, session);
    RunLimits limits;
    limits.maxFrames = options.frames;
    const RunOutcome outcome = RunScenario(session, script, limits, &view);
    if (outcome.end == RunEnd::ScriptError) {
      std::fprintf(stderr, "zephyrax: %s\n", outcome.error.c_str());
      code = 2;
    }
  } else if (options.benchFrames) {
    code = Bench(*window, *renderer, session, options, start);
  } else {
    Play(*window, *renderer, session, options);
  }

  if (options.screenshot) {
    // Drawn once more: what a shown frame leaves in the back buffer is undefined.
    DrawGame(*renderer, session, window->FramebufferSize());
    std::string error;
    if (!renderer->Screenshot(*options.screenshot, error)) {
      std::fprintf(stderr, "zephyrax: screenshot: %s\n", error.c_str());
      code = kFailed;
    }
  }
  session.Quit();
  if (options.dump && !WriteDump(session, *options.dump)) return kExitBadInput;
  const int saved = ProgressExitCode(session);
  return saved != kExitOk ? saved : code;
}

}  // namespace zx
