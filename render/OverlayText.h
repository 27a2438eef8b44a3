#pragma once
// Where the debug overlay's texts are drawn: a size that follows the screen's height, on a
// dark backing padded round the lines. The painter draws them there; the layout test checks
// that they lie on no control.

#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/DebugOverlay.h"
#include "engine/ui/PixelRect.h"
#include "render/TextLayout.h"

namespace render {

struct OverlayText {
  float pixelHeight = 0.0f;  // of a line
  float pad = 0.0f;          // between the lines and the backing's edge
  eng::PixelRect box;        // the backing, in screen pixels
};

// Lays out `entry` on a screen `screen` pixels big, its glyphs into `glyphs` (replaced).
OverlayText LayOutOverlayText(TextLayout& layout, const eng::DebugText& entry, glm::vec2 screen,
                              std::vector<GlyphQuad>& glyphs);

}  // namespace render
