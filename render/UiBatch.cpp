#include "render/UiBatch.h"

#include <algorithm>

namespace render {

void UiBatch::Box(const eng::PixelRect& drawn, const eng::PixelRect& shape, float radius,
                  float softness, const glm::vec4& top, const glm::vec4& bottom) {
  if (drawn.IsEmpty() || shape.IsEmpty()) return;
  const glm::vec2 half = shape.Size() * 0.5f;
  const glm::vec2 centre = shape.Centre();
  const glm::vec4 params{half, std::clamp(radius, 0.0f, std::min(half.x, half.y)),
                         std::max(softness, 1.0f)};
  const auto colourAt = [&](float y) {
    const float t = std::clamp((y - shape.min.y) / (shape.max.y - shape.min.y), 0.0f, 1.0f);
    return top + (bottom - top) * t;
  };
  const glm::vec2 corners[4] = {drawn.min, {drawn.max.x, drawn.min.y}, drawn.max,
                                {drawn.min.x, drawn.max.y}};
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

void UiBatch::Glyph(const GlyphQuad& quad, const glm::vec4& colour, UiMode mode) {
  const glm::vec2 corners[4] = {quad.min, {quad.max.x, quad.min.y}, quad.max,
                                {quad.min.x, quad.max.y}};
  const glm::vec2 uvs[4] = {quad.uvMin, {quad.uvMax.x, quad.uvMin.y}, quad.uvMax,
                            {quad.uvMin.x, quad.uvMax.y}};
  for (int i = 0; i < 4; ++i) {
    UiVertex v;
    v.position = corners[i];
    v.uv = uvs[i];
    v.colour = colour;
    v.mode = static_cast<float>(mode);
    vertices_.push_back(v);
  }
}

}  // namespace render
