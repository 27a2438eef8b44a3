#pragma once
// The renderer: draws one frame of a running engine into the current GL ES 3.0 context.
// First the scene's mesh renderers from the active camera (engine/graphics/Camera.h),
// then the UI's draw list on top, then the debug overlay's texts. It reads the scene and
// the UI, and never changes them. Once warm (every mesh uploaded, the longest texts seen)
// a frame allocates nothing.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/graphics/Camera.h"
#include "engine/ui/UiDrawItem.h"
#include "engine/ui/UiSystem.h"
#include "render/FontAtlas.h"
#include "render/ScenePass.h"
#include "render/UiBatch.h"
#include "render/UiPainter.h"
#include "render/UiPass.h"

namespace eng {
class Engine;
}

namespace render {

class Renderer {
 public:
  // Behind the UI when no camera draws the scene: a night blue.
  static constexpr glm::vec4 kNoCameraColour{0.07f, 0.08f, 0.13f, 1.0f};

  // Needs a current GL ES 3.0 context. None, with the reason, if the shaders do not build.
  // A font atlas that cannot be read costs only the text (a warning in the log).
  static std::unique_ptr<Renderer> Create(std::string& whyNot,
                                          const std::filesystem::path& font = DefaultFontPath());
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws the frame into a framebuffer of this size (pixels).
  void Draw(const eng::Engine& engine, glm::ivec2 framebufferSize);
  // A notice drawn above everything at the top edge from the next Draw on, until it is
  // set again; empty for none.
  void SetNotice(std::string_view text) { notice_.assign(text); }
  // Writes what the last Draw left in the framebuffer as a PNG of its size. Call it before
  // the frame is shown (swapped). False, with the reason, when the file cannot be written.
  bool Screenshot(const std::filesystem::path& file, std::string& whyNot);
  // The pixels the last Draw left in the framebuffer: RGBA, rows from the top, opaque.
  // Returns their size (0 x 0 before the first Draw).
  glm::ivec2 ReadPixels(std::vector<std::uint8_t>& rgba);

  // Where the last Draw's time went, in seconds: turning the UI into vertices, and the GL
  // work of the scene and the UI (--bench-frames).
  struct DrawTimes {
    double ui = 0.0;
    double draw = 0.0;
  };
  const DrawTimes& LastDrawTimes() const { return times_; }

  // What the last frame held (tests, the overlay).
  std::size_t ShapesDrawn() const { return scene_.DrawnCount(); }
  // The draw calls the last frame's scene took (shapes of one mesh share one).
  std::size_t SceneDrawCalls() const { return scene_.DrawCalls(); }
  std::size_t UiQuadsDrawn() const { return batch_.QuadCount(); }

 private:
  Renderer() = default;
  void DrawNotice(glm::ivec2 framebufferSize);

  FontAtlas font_;
  ScenePass scene_;
  UiPass uiPass_;
  std::unique_ptr<UiPainter> painter_;
  UiBatch batch_;
  std::vector<eng::UiDrawItem> items_;
  std::vector<const eng::Camera*> cameras_;
  eng::Ref<const eng::UiSystem> ui_;
  glm::ivec2 lastSize_{0};
  DrawTimes times_;
  std::vector<std::uint8_t> rows_;
  std::string notice_;
  std::string noticePainted_;  // what noticeBatch_ holds, at noticeSize_
  glm::ivec2 noticeSize_{0};
  UiBatch noticeBatch_;
};

// Writes RGBA pixels (rows from the top) as a PNG. False, with the reason, on failure.
bool WritePng(const std::filesystem::path& file, int width, int height,
              const std::vector<std::uint8_t>& rgba, std::string& whyNot);

}  // namespace render
