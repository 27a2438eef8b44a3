/*
 * Carries the main loop's calls to one window and one renderer, both held by reference, so they
 * must outlive this object. In a visible frame MainLoop polls events, plays the due steps, then
 * calls Draw and Present; in a hidden one it only waits for events.
 */
#include "app/GlfwPlatform.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>

#include "app/GameSession.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "render/Renderer.h"
#include "render/Window.h"

namespace zx {
namespace {

// How long a minimised window sleeps between two looks at its events.
constexpr double kHiddenWait = 0.25;

// The frame just drawn as a PNG in the data folder, named by the local time.
void SaveScreenshot(render::Renderer& renderer) {
  const std::time_t now = std::time(nullptr);
  char stamp[32] = "";
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
  const std::filesystem::path folder = eng::Application::PersistentDataPath();
  std::filesystem::path file = folder / ("screenshot-" + std::string(stamp) + ".png");
  // The stamp counts whole seconds, so a second shot within the same second gets "-2" and a third
  // "-3" instead of overwriting the first.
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

}  // namespace

double GlfwPlatform::Now() const { return render::Window::Now(); }

bool GlfwPlatform::Hidden() const { return window_.Minimised(); }

void GlfwPlatform::WaitWhileHidden(eng::Input& input) { window_.WaitEvents(input, kHiddenWait); }

void GlfwPlatform::PollInput(eng::Input& input) { window_.PollEvents(input); }

// An overlong sleep does little harm: FrameClock measures real time at its next Advance.
void GlfwPlatform::WaitForStep(double seconds) {
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

void GlfwPlatform::Draw(GameSession& session) {
  DrawGame(session);
  // Comes after the draw and before Present, so the file holds the frame just drawn.
  if (window_.TakeScreenshotRequest()) SaveScreenshot(renderer_);
}

void GlfwPlatform::Present() { window_.Present(); }

void GlfwPlatform::DrawGame(GameSession& session) {
  // Set again for each draw, so the notice disappears once saving works.
  renderer_.SetNotice(session.Notice());
  renderer_.Draw(session.Engine(), window_.FramebufferSize());
}

}  // namespace zx
