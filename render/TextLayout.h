#pragma once
// Lays text out in a rectangle: lines broken at '\n' and, when wrapping, at spaces so that
// no line is wider than the rectangle (a single word wider than it stays whole and sticks
// out); the lines aligned as a label asks; each glyph a quad in screen pixels (top left
// origin, y down). Keeps its buffers, so laying out the same texts every frame allocates
// nothing once warm.

#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/Label.h"
#include "engine/ui/PixelRect.h"
#include "render/FontAtlas.h"

namespace render {

struct GlyphQuad {
  glm::vec2 min{0.0f};  // screen pixels
  glm::vec2 max{0.0f};
  glm::vec2 uvMin{0.0f};
  glm::vec2 uvMax{0.0f};
};

struct TextLine {
  std::size_t begin = 0;  // bytes of the text
  std::size_t end = 0;
  float width = 0.0f;  // pixels
};

class TextLayout {
 public:
  explicit TextLayout(const FontAtlas& font) : font_(font) {}

  // Breaks `text` drawn `pixelHeight` high into lines (replacing Lines()); `maxWidth` <= 0
  // breaks only at '\n'.
  void BreakLines(std::string_view text, float pixelHeight, float maxWidth);
  const std::vector<TextLine>& Lines() const { return lines_; }

  // The height a label drawn `pixelHeight` high in an area `width` wide is drawn at: its
  // own, or smaller when a single word is wider than the area, so that the text shrinks
  // rather than spill out of its button (wrapped at `width`, as LayOut wraps it).
  float FittedHeight(std::string_view text, float pixelHeight, float width);

  // Lays out `text` in `area` (wrapping at its width when `wrap`) and appends its glyphs to
  // `out`. Returns the rectangle the lines take (their widths, their line heights).
  eng::PixelRect LayOut(std::string_view text, float pixelHeight, const eng::PixelRect& area,
                        eng::TextAlign alignment, bool wrap, std::vector<GlyphQuad>& out);

 private:
  const FontAtlas& font_;
  std::vector<TextLine> lines_;
};

}  // namespace render
