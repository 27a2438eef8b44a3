/*
 * Appends UI shapes to one vertex list, four vertices per quad, clockwise on screen from the top
 * left. Boxes carry their shape's measurements for the shader to round and soften, while glyphs
 * carry atlas coordinates instead. Quads stay in the order of the calls, so whatever belongs
 * underneath must be added first.
 */
#include "render/UiBatch.h"

#include <algorithm>

namespace render {

void UiBatch::Box(const eng::PixelRect& drawn, const eng::PixelRect& shape, float radius,
                  float softness, const glm::vec4& top, const glm::vec4& bottom) {
  if (drawn.IsEmpty() || shape.IsEmpty()) return;
  const glm::vec2 half = shape.Size() * 0.5f;
  const glm::vec2 centre = shape.Centre();
  // The radius stops at half the shorter side: a 100 by 20 shape asked for 14 gets 10.
  const glm::vec4 params{half, std::clamp(radius, 0.0f, std::min(half.x, half.y)),
                         std::max(softness, 1.0f)};
  // The gradient is measured on the whole shape, so a partly drawn box keeps the colours it would
  // have there when full; beyond the shape the end colours hold.
  const auto colourAt = [&](float y) {
    const float t = std::clamp((y - shape.min.y) / (shape.max.y - shape.min.y), 0.0f, 1.0f);
    return top + (bottom - top) * t;
  };
  const glm::vec2 corners[4] = {
      drawn.min, {drawn.max.x, drawn.min.y}, drawn.max, {drawn.min.x, drawn.max.y}};
  for (const glm::vec2& p : corners) {
    UiVertex v;
    v.position = p;
    v.colour = colourAt(p.y);
    v.local = p - centre;
    v.shape = params;
    v.mode = static_cast<float>(UiMode::Box);
    vertices_.push_back(v);
  }
}

void UiBatch::Glyphs(std::span<const GlyphQuad> quads, glm::vec2 offset, const glm::vec4& colour,
                     UiMode mode) {
  // Written in place, field by field: a whole vertex made on the stack and copied is stored
  // in pieces and read back whole, which stalls the copy (the UI's hottest loop).
  const std::size_t at = vertices_.size();
  // Growing may move the buffer, so the write pointer is taken only afterwards. The new vertices
  // start from their defaults, which leaves the box fields at zero.
  vertices_.resize(at + 4 * quads.size());
  UiVertex* v = vertices_.data() + at;
  for (const GlyphQuad& quad : quads) {
    const glm::vec2 min = quad.min + offset;
    const glm::vec2 max = quad.max + offset;
    v[0].position = min;
    v[0].uv = quad.uvMin;
    v[1].position = {max.x, min.y};
    v[1].uv = {quad.uvMax.x, quad.uvMin.y};
    v[2].position = max;
    v[2].uv = quad.uvMax;
    v[3].position = {min.x, max.y};
    v[3].uv = {quad.uvMin.x, quad.uvMax.y};
    for (int i = 0; i < 4; ++i) {
      v[i].colour = colour;
      v[i].mode = static_cast<float>(mode);
    }
    v += 4;
  }
}

}  // namespace render
