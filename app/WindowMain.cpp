#include "app/WindowMain.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "app/Dump.h"
#include "engine/audio/openal/OpenAlBackend.h"
#include "render/FrameClock.h"
#include "render/Renderer.h"
#include "render/Window.h"

namespace zx {
namespace {

constexpr int kFailed = 1;

}  // namespace

std::optional<int> RunWindowed(const Options& options, SessionSettings settings) {
  std::string whyNot;
  std::unique_ptr<render::Window> window = render::Window::Open(render::WindowSettings{}, whyNot);
  std::unique_ptr<render::Renderer> renderer;
  if (window) {
    renderer = render::Renderer::Create(whyNot);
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
  GameSession session(settings);
  eng::Engine& engine = session.Engine();
  eng::Input& input = engine.GetInput();

  std::uint64_t frames = 0;
  const auto framesDone = [&] { return options.frames && frames >= *options.frames; };
  render::FrameClock clock(render::Window::Now());
  bool paused = false;
  while (!window->CloseRequested() && !session.Quitting() && !framesDone()) {
    if (window->Minimised()) {
      // Like a phone app in the background: paused, no steps, no catching up afterwards.
      if (!paused) engine.SendAppPaused(true);
      paused = true;
      window->WaitEvents(input, 0.25);
      continue;
    }
    window->PollEvents(input);
    if (paused) {
      engine.SendAppPaused(false);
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
    renderer->Draw(engine, window->FramebufferSize());
    window->Present();
  }

  int code = 0;
  if (options.screenshot) {
    // Drawn once more: what a shown frame leaves in the back buffer is undefined.
    renderer->Draw(engine, window->FramebufferSize());
    std::string error;
    if (!renderer->Screenshot(*options.screenshot, error)) {
      std::fprintf(stderr, "zephyrax: screenshot: %s\n", error.c_str());
      code = kFailed;
    }
  }
  session.Quit();
  if (options.dump) WriteDump(session, *options.dump);
  return code;
}

}  // namespace zx
