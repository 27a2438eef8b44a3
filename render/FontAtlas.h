#pragma once
// The UI font, baked once at start-up into one texture of signed-distance glyphs (stb
// truetype), so that one bitmap draws sharp text at every size. No GL here: the renderer
// uploads Pixels() itself.
//
// Metrics are in "base pixels", the size the glyphs were baked at: a label of pixel height
// h draws them times h / LineHeight().

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace render {

struct Glyph {
  char32_t codepoint = 0;
  glm::vec2 uvMin{0.0f};   // its cell in the atlas, 0..1
  glm::vec2 uvMax{0.0f};
  glm::vec2 offset{0.0f};  // from the pen on the baseline to the cell's top left (y down)
  glm::vec2 size{0.0f};    // the cell, padding included
  float advance = 0.0f;    // how far the pen moves on
};

class FontAtlas {
 public:
  // Bakes ASCII, Latin-1 and Latin Extended-A (the game's Portuguese and English texts) and
  // a few marks of punctuation. False, with the reason, when the file cannot be read or is
  // not a font.
  bool Load(const std::filesystem::path& fontFile, std::string& whyNot);
  bool Loaded() const { return width_ > 0; }

  float Ascent() const { return ascent_; }    // above the baseline
  float Descent() const { return descent_; }  // below the baseline (positive)
  float LineHeight() const { return ascent_ + descent_; }
  float LineGap() const { return lineGap_; }

  // The glyph of `codepoint`, or of '?' for one the atlas lacks.
  const Glyph& Find(char32_t codepoint) const;
  // The extra advance between two ASCII letters (kerning); 0 for anything else.
  float Kerning(char32_t left, char32_t right) const;
  // The advance of a whole single line of UTF-8 text, kerning included.
  float Width(std::string_view utf8) const;

  // One byte per texel: the signed distance, 128 on the outline, more inside.
  const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // The distance field: a texel holds kOnEdge + kPixelDistanceScale x (distance in base
  // pixels, positive inside), so it reaches kPadding pixels out from the outline.
  static constexpr int kPadding = 6;
  static constexpr unsigned char kOnEdge = 128;
  static constexpr float kPixelDistanceScale = 128.0f / kPadding;

 private:
  std::vector<Glyph> glyphs_;  // sorted by codepoint
  std::vector<float> kerning_;  // 95 x 95 for the printable ASCII pairs
  std::vector<std::uint8_t> pixels_;
  int width_ = 0;
  int height_ = 0;
  float ascent_ = 0.0f;
  float descent_ = 0.0f;
  float lineGap_ = 0.0f;
};

// The next code point of UTF-8 text from byte `at`, moving `at` past it. Broken sequences
// read as U+FFFD one byte at a time, so bad text never stops the reading.
char32_t NextCodepoint(std::string_view text, std::size_t& at);

}  // namespace render
