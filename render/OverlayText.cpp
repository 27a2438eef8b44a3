/*
 * Sizes a debug text by the screen's height, lays it out inside its padded area and returns the
 * box round the resulting lines.
 */
#include "render/OverlayText.h"

#include <algorithm>
#include <cmath>

namespace render {

OverlayText LayOutOverlayText(TextLayout& layout, const eng::DebugText& entry, glm::vec2 screen,
                              std::vector<GlyphQuad>& glyphs) {
  OverlayText placed;
  // A height of 720 gives 20, with a pad of 5; below 504 the 14 holds, above 1152 the 32.
  placed.pixelHeight = std::clamp(std::round(screen.y / 36.0f), 14.0f, 32.0f);
  placed.pad = std::round(placed.pixelHeight * 0.25f);
  // An empty area is a starting point: the text runs on unbounded, from its upper left.
  const bool bounded = !entry.area.IsEmpty();
  eng::PixelRect area = entry.area;
  if (!bounded) area.max = area.min + glm::vec2(1e6f);
  area.min += glm::vec2(placed.pad);
  area.max -= glm::vec2(placed.pad);
  const eng::TextAlign align = bounded ? entry.align : eng::TextAlign::UpperLeft;
  glyphs.clear();
  const eng::PixelRect lines =
      layout.LayOut(entry.text, placed.pixelHeight, area, align, bounded, glyphs);
  // Padded round the laid-out lines, so the box follows the text, not the area.
  placed.box = {lines.min - glm::vec2(placed.pad), lines.max + glm::vec2(placed.pad)};
  return placed;
}

}  // namespace render
