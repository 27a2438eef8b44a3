#pragma once
// Turns the UI's draw list and the debug overlay into a UiBatch, in the game's look: boxes
// with rounded corners; controls raised on a soft shadow, darker while pressed and faded
// while not interactable; labels wrapped at their rect's width, shrunk when a single word
// is wider than it, light text on a faint shadow; the overlay's texts on a dark backing.
// Reads the widgets, never changes them. No GL here.

#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/DebugOverlay.h"
#include "engine/ui/UiDrawItem.h"
#include "render/FontAtlas.h"
#include "render/TextLayout.h"
#include "render/UiBatch.h"

namespace render {

class UiPainter {
 public:
  explicit UiPainter(const FontAtlas& font) : layout_(font) {}

  // Appends the items, then the overlay texts, to `batch`. `screen` is the size in pixels.
  void Paint(const std::vector<eng::UiDrawItem>& items, std::span<const eng::DebugText> overlay,
             glm::vec2 screen, UiBatch& batch);

 private:
  void PaintImage(const eng::UiDrawItem& item, UiBatch& batch);
  void PaintLabel(const eng::UiDrawItem& item, UiBatch& batch);
  void PaintOverlay(std::span<const eng::DebugText> overlay, glm::vec2 screen, UiBatch& batch);
  void PaintGlyphs(const glm::vec4& colour, float pixelHeight, UiBatch& batch);

  TextLayout layout_;
  std::vector<GlyphQuad> glyphs_;
};

}  // namespace render
