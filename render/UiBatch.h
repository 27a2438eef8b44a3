#pragma once
// The vertices of one frame's UI, in draw order, for a single draw call: boxes with rounded
// corners (and soft shadows), and glyphs of the font atlas. No GL here; UiPass draws it.
// The buffer keeps its capacity from frame to frame.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/PixelRect.h"
#include "render/TextLayout.h"

namespace render {

// What the fragment shader does with a vertex's quad.
enum class UiMode : std::uint8_t { Box = 0, Glyph = 1, GlyphShadow = 2 };

struct UiVertex {
  glm::vec2 position{0.0f};  // screen pixels, top left origin
  glm::vec2 uv{0.0f};        // glyphs: the atlas
  glm::vec4 colour{1.0f};    // linear RGBA
  glm::vec2 local{0.0f};     // boxes: the position from the shape's centre
  glm::vec4 shape{0.0f};     // boxes: half width, half height, corner radius, edge softness
  float mode = 0.0f;         // UiMode
};

class UiBatch {
 public:
  void Clear() { vertices_.clear(); }

  // Draws the part `drawn` of a box `shape` with rounded corners (radius in pixels, at most
  // half its shorter side) and an edge blurred over `softness` pixels (1: crisp, antialiased).
  // The colour runs from `top` at the shape's top edge to `bottom` at its bottom edge.
  void Box(const eng::PixelRect& drawn, const eng::PixelRect& shape, float radius, float softness,
           const glm::vec4& top, const glm::vec4& bottom);
  // Draws the glyphs' quads, each moved by `offset` pixels.
  void Glyphs(std::span<const GlyphQuad> quads, glm::vec2 offset, const glm::vec4& colour,
              UiMode mode = UiMode::Glyph);

  // Writes `with` over the vertices from `begin` on (they must be there already).
  void Overwrite(std::size_t begin, const std::vector<UiVertex>& with) {
    std::copy(with.begin(), with.end(), vertices_.begin() + static_cast<std::ptrdiff_t>(begin));
  }

  const std::vector<UiVertex>& Vertices() const { return vertices_; }
  std::size_t QuadCount() const { return vertices_.size() / 4; }

 private:
  std::vector<UiVertex> vertices_;  // four per quad: top left, top right, bottom right, bottom left
};

}  // namespace render
