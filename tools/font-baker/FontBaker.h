#pragma once
// Bakes the UI font for the game: every printable ASCII letter and each wanted letter
// beyond it, as signed distance fields (stb truetype) packed in rows into one image, the
// ASCII kerning, and a placeholder box of our own for a letter the atlas lacks.

#include <string>
#include <vector>

#include "render/BakedFont.h"
#include "tools/font-baker/GlyphSources.h"

namespace fontbake {

struct BakeSettings {
  // The line height the glyphs are baked at: distance fields stay sharp well above it (the
  // title, 180 pixels high on a large screen), and the atlas is a tenth of the page's download.
  float basePixels = 32.0f;
  int atlasWidth = 1024;
};

// False, with the reason, when `fontData` is not a font. Wanted letters the font lacks are
// listed in `out.missing` (drawn as the placeholder at run time).
bool BakeFont(const std::vector<unsigned char>& fontData, const std::vector<WantedGlyph>& wanted,
              const BakeSettings& settings, render::BakedFont& out, std::string& whyNot);

}  // namespace fontbake
