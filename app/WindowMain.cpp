#include "app/WindowMain.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "app/Dump.h"
#include "engine/audio/openal/OpenAlBackend.h"
#include "engine/core/Application.h"
#include "render/Renderer.h"
#include "render/Window.h"

namespace zx {
namespace {

constexpr double kStep = 1.0 / 60.0;
// A frame that took longer than this (a stall, a dragged window) counts as this long...
constexpr double kLongestFrame = 0.25;
// ...and at most this many steps catch up before a frame is drawn; the rest is dropped,
// so a slow machine runs the game slower instead of falling ever further behind.
constexpr int kMostStepsPerFrame = 4;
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
  double previous = render::Window::Now();
  double pending = 0.0;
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
    const double now = render::Window::Now();
    if (paused) {
      engine.SendAppPaused(false);
      paused = false;
      previous = now;
      pending = 0.0;
    }
    pending += std::min(now - previous, kLongestFrame);
    previous = now;
    int steps = 0;
    while (pending >= kStep && steps < kMostStepsPerFrame && !session.Quitting() && !framesDone()) {
      session.Step();
      ++frames;
      ++steps;
      pending -= kStep;
    }
    if (steps == kMostStepsPerFrame) pending = std::min(pending, kStep);
    if (steps == 0) {
      // Nothing new to show: wait for the next step instead of drawing the same frame.
      std::this_thread::sleep_for(std::chrono::duration<double>(kStep - pending));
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
