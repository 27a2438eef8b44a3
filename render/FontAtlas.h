#pragma once
// The UI font: one texture of signed-distance glyphs, baked when the game is built
// (tools/font-baker, render/BakedFont.h) and loaded here, so that one bitmap draws sharp text
// at every size. No GL here: the renderer uploads Pixels() itself.
//
// Metrics are in "base pixels", the size the glyphs were baked at: a label of pixel height
// h draws them times h / LineHeight().

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "render/BakedFont.h"

namespace render {

// The baked atlas of the game's UI font (its description, ui-font.json).
std::filesystem::path DefaultFontPath();

struct Glyph {
  char32_t codepoint = 0;
  glm::vec2 uvMin{0.0f};  // its cell in the atlas, 0..1
  glm::vec2 uvMax{0.0f};
  glm::vec2 offset{0.0f};  // from the pen on the baseline to the cell's top left (y down)
  glm::vec2 size{0.0f};    // the cell, padding included
  float advance = 0.0f;    // how far the pen moves on
};

class FontAtlas {
 public:
  // Loads a baked atlas (its description, .json, with the image beside it). False, with the
  // reason, when either file cannot be read or is damaged.
  bool Load(const std::filesystem::path& description, std::string& whyNot);
  // Takes a font baked in this process (the baker's tests).
  void Adopt(BakedFont font);
  bool Loaded() const { return width_ > 0; }

  float Ascent() const { return ascent_; }    // above the baseline
  float Descent() const { return descent_; }  // below the baseline (positive)
  float LineHeight() const { return ascent_ + descent_; }
  float LineGap() const { return lineGap_; }

  // The glyph of `codepoint`. One the atlas lacks is drawn as the placeholder box (whose
  // codepoint reads 0), and the first time each is asked for, a warning names it.
  const Glyph& Find(char32_t codepoint) const;
  bool Has(char32_t codepoint) const;
  // The extra advance between two ASCII letters (kerning); 0 for anything else.
  float Kerning(char32_t left, char32_t right) const;
  // The advance of a whole single line of UTF-8 text, kerning included.
  float Width(std::string_view utf8) const;

  // One byte per texel: the signed distance, 128 on the outline, more inside.
  const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // The distance field: a texel holds kOnEdge + kPixelDistanceScale x (distance in base
  // pixels, positive inside), so its values span 6 base pixels each side of the outline;
  // each cell keeps kPadding of them around the letter, as far as the text's soft shadow
  // reaches (the UI shader's thresholds), and the atlas stays small.
  static constexpr int kPadding = 3;
  static constexpr unsigned char kOnEdge = 128;
  static constexpr float kPixelDistanceScale = 128.0f / 6.0f;
  // Kerning is kept for the printable ASCII letters.
  static constexpr char32_t kFirstAscii = 32, kLastAscii = 126;

 private:
  const Glyph* Lookup(char32_t codepoint) const;
  Glyph ToGlyph(const BakedGlyph& baked) const;

  std::vector<Glyph> glyphs_;  // sorted by codepoint
  // Where each printable ASCII letter is in glyphs_, plus one (0: not there): the letters
  // of most texts found without a search.
  std::array<std::uint16_t, kLastAscii - kFirstAscii + 1> asciiPlace_{};
  Glyph placeholder_;
  std::vector<float> kerning_;  // 95 x 95 for the printable ASCII pairs
  std::vector<std::uint8_t> pixels_;
  int width_ = 0;
  int height_ = 0;
  float ascent_ = 0.0f;
  float descent_ = 0.0f;
  float lineGap_ = 0.0f;
  mutable std::vector<char32_t> reported_;  // missing letters already named in the log
};

// The next code point of UTF-8 text from byte `at`, moving `at` past it. Broken sequences
// read as U+FFFD one byte at a time, so bad text never stops the reading.
char32_t NextCodepoint(std::string_view text, std::size_t& at);

}  // namespace render
