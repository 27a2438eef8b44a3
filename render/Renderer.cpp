#include "render/Renderer.h"

#include <algorithm>
#include <chrono>

#include <stb_image_write.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace render {
namespace {

double Seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

std::unique_ptr<Renderer> Renderer::Create(std::string& whyNot, const std::filesystem::path& font) {
  std::unique_ptr<Renderer> renderer(new Renderer());
  std::string fontProblem;
  if (!renderer->font_.Load(font, fontProblem)) {
    eng::Log::Warning("renderer: " + fontProblem + "; the UI is drawn without text");
  }
  if (!renderer->scene_.Init(whyNot) || !renderer->uiPass_.Init(renderer->font_, whyNot)) {
    return nullptr;
  }
  renderer->painter_ = std::make_unique<UiPainter>(renderer->font_);
  return renderer;
}

void Renderer::Draw(const eng::Engine& engine, glm::ivec2 framebufferSize) {
  const double start = Seconds();
  lastSize_ = framebufferSize;
  const eng::Camera* camera = eng::FindActiveCamera(engine, cameras_);
  scene_.Draw(engine, camera, framebufferSize, kNoCameraColour);

  const double uiStart = Seconds();
  // The UI system exists once a canvas has; looking for it must not make one.
  if (!ui_) ui_ = engine.FindComponent<eng::UiSystem>(true);
  if (const eng::UiSystem* ui = ui_.Get()) {
    // The painter keeps the batch from frame to frame and paints only what changed.
    ui->CollectDrawList(items_);
    painter_->Paint(items_, ui->Overlay().Entries(), glm::vec2(framebufferSize), batch_);
  } else {
    batch_.Clear();
  }
  const double uiEnd = Seconds();
  uiPass_.Draw(batch_, framebufferSize);
  DrawNotice(framebufferSize);
  times_.ui = uiEnd - uiStart;
  times_.draw = (uiStart - start) + (Seconds() - uiEnd);
}

void Renderer::DrawNotice(glm::ivec2 framebufferSize) {
  if (notice_.empty()) return;
  // A batch of its own, painted again only when the text or the screen changes: the UI's
  // batch keeps its vertices from frame to frame.
  if (notice_ != noticePainted_ || framebufferSize != noticeSize_) {
    noticeBatch_.Clear();
    painter_->PaintNotice(notice_, glm::vec2(framebufferSize), noticeBatch_);
    noticePainted_ = notice_;
    noticeSize_ = framebufferSize;
  }
  uiPass_.Draw(noticeBatch_, framebufferSize);
}

glm::ivec2 Renderer::ReadPixels(std::vector<std::uint8_t>& rgba) {
  const int width = lastSize_.x, height = lastSize_.y;
  if (width <= 0 || height <= 0) {
    rgba.clear();
    return {0, 0};
  }
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  rows_.resize(row * static_cast<std::size_t>(height));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows_.data());
  // GL's rows run from the bottom, an image's from the top. The window is opaque.
  rgba.resize(rows_.size());
  for (int y = 0; y < height; ++y) {
    std::copy_n(rows_.data() + static_cast<std::size_t>(height - 1 - y) * row, row,
                rgba.data() + static_cast<std::size_t>(y) * row);
  }
  for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return lastSize_;
}

bool Renderer::Screenshot(const std::filesystem::path& file, std::string& whyNot) {
  std::vector<std::uint8_t> image;
  const glm::ivec2 size = ReadPixels(image);
  if (size.x <= 0 || size.y <= 0) {
    whyNot = "nothing has been drawn yet";
    return false;
  }
  return WritePng(file, size.x, size.y, image, whyNot);
}

bool WritePng(const std::filesystem::path& file, int width, int height,
              const std::vector<std::uint8_t>& rgba, std::string& whyNot) {
  if (width <= 0 || height <= 0 ||
      rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    whyNot = "the image has no pixels";
    return false;
  }
  if (!stbi_write_png(file.string().c_str(), width, height, 4, rgba.data(), width * 4)) {
    whyNot = "cannot write " + file.string();
    return false;
  }
  return true;
}

}  // namespace render
