#pragma once
// Where the notice the player must not miss goes: a band hanging from the top edge, in the gap
// every screen leaves free in its top row between the back button on the left and the
// garage's page tabs on the right (the layout test holds the screens to it). Its text is as
// large as the screens' smallest texts, scaled as their canvases are from the 1280 x 720
// reference; it wraps onto up to four lines, as high as the top row's buttons, and shrinks
// only beyond them. No GL here: the layout test measures the band as the renderer draws it.

#include <cstddef>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/PixelRect.h"
#include "render/TextLayout.h"

namespace render {

struct NoticePlacement {
  eng::PixelRect band;       // the backing, from the top edge down
  eng::PixelRect text;       // the lines
  float pixelHeight = 0.0f;  // a line's height
  std::size_t lines = 0;
};

// Lays out `text` on a screen `screen` pixels big, its glyphs into `glyphs` (replaced).
// Nothing (no lines, an empty band) for no text or no screen.
NoticePlacement LayOutNotice(TextLayout& layout, std::string_view text, glm::vec2 screen,
                             std::vector<GlyphQuad>& glyphs);

}  // namespace render
