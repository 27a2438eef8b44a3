#include "render/NoticeLayout.h"

#include <algorithm>
#include <cmath>

namespace render {
namespace {

// In units of the screens' 1280 x 720 reference.
constexpr glm::vec2 kReference{1280.0f, 720.0f};
constexpr float kFromLeft = 256.0f;   // past the back button (24 + 220) and a gap
constexpr float kFromRight = 540.0f;  // short of the garage's page tabs (528) by a gap
constexpr float kTextUnits = 28.0f;   // the screens' smallest text
constexpr std::size_t kMostLines = 4;
constexpr float kSmallestPixels = 10.0f;  // however long the text

}  // namespace

NoticePlacement LayOutNotice(TextLayout& layout, std::string_view text, glm::vec2 screen,
                             std::vector<GlyphQuad>& glyphs) {
  NoticePlacement placed;
  glyphs.clear();
  if (text.empty() || !(screen.x > 0.0f && screen.y > 0.0f)) return placed;
  // The canvases fit the whole reference on the screen: the smaller of the two scales.
  const float scale = std::min(screen.x / kReference.x, screen.y / kReference.y);
  placed.pixelHeight = std::max(kSmallestPixels, kTextUnits * scale);
  const float pad = std::round(placed.pixelHeight * 0.3f);
  const float left = kFromLeft * scale + pad * 2.0f;
  const float right = std::max(left + 1.0f, screen.x - kFromRight * scale - pad * 2.0f);
  const eng::PixelRect area{{left, pad}, {right, screen.y}};
  // A word wider than the band (a long path) makes the text smaller rather than spill out.
  placed.pixelHeight = layout.FittedHeight(text, placed.pixelHeight, right - left);
  // A longer reason than the lines hold shrinks rather than hang further down.
  for (int attempt = 0; attempt < 8; ++attempt) {
    placed.text =
        layout.LayOut(text, placed.pixelHeight, area, eng::TextAlign::UpperCentre, true, glyphs);
    placed.lines = layout.Lines().size();
    if (placed.lines <= kMostLines || placed.pixelHeight <= kSmallestPixels) break;
    placed.pixelHeight = std::max(kSmallestPixels, std::floor(placed.pixelHeight * 0.85f));
    glyphs.clear();
  }
  placed.band = {{placed.text.min.x - pad * 2.0f, 0.0f},
                 {placed.text.max.x + pad * 2.0f, placed.text.max.y + pad}};
  return placed;
}

}  // namespace render
