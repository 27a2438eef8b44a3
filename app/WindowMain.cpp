#include "app/WindowMain.h"

#include <cstdio>
#include <string>

#include "app/Dump.h"
#include "app/ExitCodes.h"
#include "app/FrameBench.h"
#include "app/FrameClock.h"
#include "app/GlfwPlatform.h"
#include "app/MainLoop.h"
#include "app/ScenarioRunner.h"
#include "engine/audio/openal/OpenAlBackend.h"
#include "render/Renderer.h"
#include "render/Window.h"

namespace zx {
namespace {

constexpr int kFailed = kExitFailed;

// A scripted run in the window: every frame drawn at the game's 60 steps a second.
class WindowView final : public ScenarioView {
 public:
  WindowView(GlfwPlatform& platform, GameSession& session)
      : platform_(platform), session_(session), due_(platform.Now()) {}

  bool Show() override {
    platform_.PollInput(session_.Engine().GetInput());
    if (platform_.Window().CloseRequested()) return false;
    due_ += FrameClock::kStep;
    const double now = platform_.Now();
    // Behind by more than a long frame (a slow machine, a stall): the pace starts again.
    if (now > due_ + FrameClock::kLongestFrame) due_ = now;
    if (due_ > now) platform_.WaitForStep(due_ - now);
    platform_.Draw(session_);
    platform_.Present();
    return true;
  }

  void Resize(int width, int height) override {
    platform_.Window().SetSize(width, height);
    platform_.PollInput(session_.Engine().GetInput());  // the new framebuffer size
  }

  bool Screenshot(const std::filesystem::path& file, std::string& whyNot) override {
    // Drawn once more: what a shown frame leaves in the back buffer is undefined.
    platform_.DrawGame(session_);
    return platform_.Renderer().Screenshot(file, whyNot);
  }

 private:
  GlfwPlatform& platform_;
  GameSession& session_;
  double due_;
};

// Free play: real time drives the steps (app/MainLoop.h); a minimised window pauses the game.
void Play(GlfwPlatform& platform, GameSession& session, const Options& options) {
  MainLoop loop(session, platform);
  std::uint64_t frames = 0;
  const std::uint64_t most = options.frames.value_or(MainLoop::kAnySteps);
  while (!platform.Window().CloseRequested() && !session.Quitting() && frames < most) {
    frames += static_cast<std::uint64_t>(loop.RunFrame(most - frames).steps);
  }
}

// --bench-frames: one step, one picture, as fast as they go, each part timed.
int Bench(GlfwPlatform& platform, GameSession& session, const Options& options,
          const StartTimes& start) {
  render::Renderer& renderer = platform.Renderer();
  return RunFrameBench(
      session, options, start,
      [&] {
        FrameTimes times;
        platform.PollInput(session.Engine().GetInput());
        const double stepped = BenchClock();
        session.Step();
        times.step = BenchClock() - stepped;
        platform.DrawGame(session);
        times.ui = renderer.LastDrawTimes().ui;
        times.draw = renderer.LastDrawTimes().draw;
        const double shown = BenchClock();
        platform.Present();
        times.present = BenchClock() - shown;
        return times;
      },
      "window");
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

  GlfwPlatform platform(*window, *renderer);
  int code = 0;
  if (script) {
    WindowView view(platform, session);
    RunLimits limits;
    limits.maxFrames = options.frames;
    const RunOutcome outcome = RunScenario(session, script, limits, &view);
    if (outcome.end == RunEnd::ScriptError) {
      std::fprintf(stderr, "zephyrax: %s\n", outcome.error.c_str());
      code = 2;
    }
  } else if (options.benchFrames) {
    code = Bench(platform, session, options, start);
  } else {
    Play(platform, session, options);
  }

  if (options.screenshot) {
    // Drawn once more: what a shown frame leaves in the back buffer is undefined.
    platform.DrawGame(session);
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
