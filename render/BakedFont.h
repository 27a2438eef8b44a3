#pragma once
// The UI font as the build bakes it (tools/font-baker) and the game loads it: a distance
// field image, ui-font.sdf (one grey channel), and its description beside it, ui-font.json
// (the metrics, each glyph's cell in the image, the kerning, the placeholder box drawn for a
// letter the atlas lacks, and what the baker was asked for but could not find in the font).
// No GL, no font file at run time.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace render {

struct BakedGlyph {
  char32_t codepoint = 0;
  int x = 0, y = 0;           // its cell in the image, pixels from the top left
  int width = 0, height = 0;  // the cell, distance padding included
  float offsetX = 0.0f;       // from the pen on the baseline to the cell's top left (y down)
  float offsetY = 0.0f;
  float advance = 0.0f;  // how far the pen moves on
};

struct KerningPair {
  char32_t left = 0;
  char32_t right = 0;
  float amount = 0.0f;  // added to the left letter's advance
};

// A letter the baker was asked for that the font lacks, and where the game uses it.
struct MissingGlyph {
  char32_t codepoint = 0;
  std::string where;
};

struct BakedFont {
  float basePixels = 0.0f;  // the line height the glyphs were baked at
  float ascent = 0.0f;      // metrics in base pixels
  float descent = 0.0f;
  float lineGap = 0.0f;
  std::vector<BakedGlyph> glyphs;
  BakedGlyph placeholder;  // a box, drawn for any letter the atlas lacks
  std::vector<KerningPair> kerning;
  std::vector<MissingGlyph> missing;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width x height, rows from the top
};

// Writes `description` (.json) and the image it names, beside it with the extension .sdf:
// "ZXSDF1\n", the width and the height (4 bytes each, least significant first), then the
// pixels row by row from the top, each the difference (mod 256) to the pixel above it. No
// PNG: the browser's server compresses the file as well as PNG would (better, with Brotli),
// and reading it takes a loop where a PNG takes a decoder, 10 KB of the page's code.
bool WriteBakedFont(const BakedFont& font, const std::filesystem::path& description,
                    std::string& whyNot);
// Reads a baked font written by WriteBakedFont. False, with the reason, when either file is
// missing or damaged, or a glyph's cell lies outside the image.
bool ReadBakedFont(const std::filesystem::path& description, BakedFont& font, std::string& whyNot);

}  // namespace render
