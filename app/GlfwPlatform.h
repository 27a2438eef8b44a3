#pragma once
// The game's frame in the desktop window: GLFW's events as the game's input (render/Window.h
// says which), the frame drawn by the renderer with the save notice above it, F12's
// screenshot, and a minimised window as the background.

#include "app/Platform.h"

namespace render {
class Renderer;
class Window;
}  // namespace render

namespace zx {

class GlfwPlatform final : public Platform {
 public:
  GlfwPlatform(render::Window& window, render::Renderer& renderer)
      : window_(window), renderer_(renderer) {}

  double Now() const override;
  bool Hidden() const override;
  void WaitWhileHidden(eng::Input& input) override;
  void PollInput(eng::Input& input) override;
  void WaitForStep(double seconds) override;
  // The game's frame; after an F12, also written to a PNG in the data folder (the path goes
  // to the log and to stdout).
  void Draw(GameSession& session) override;
  void Present() override;

  // The game's frame alone, with the notice that progress is not being saved (if it is not).
  void DrawGame(GameSession& session);
  render::Window& Window() { return window_; }
  render::Renderer& Renderer() { return renderer_; }

 private:
  render::Window& window_;
  render::Renderer& renderer_;
};

}  // namespace zx
