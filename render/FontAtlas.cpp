/*
 * Holds a baked font in memory and tells text layout which glyph a code point has, how far it
 * moves the pen and how a pair is kerned. Load reads a BakedFont and hands it to Adopt, which
 * rebuilds the tables together: sorted glyphs, a direct index for ASCII, a kerning square and the
 * placeholder. Lookup is the way into the glyphs that Has and Find share, and Width walks text
 * with NextCodepoint, Kerning and Find. Glyph pointers and references last until the next Adopt.
 */
#include "render/FontAtlas.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Log.h"

namespace render {

std::filesystem::path DefaultFontPath() { return ZX_UI_FONT; }

// Needs at < text.size(). For bytes C3 A9 the lead gives 3 and length 2, and (3 << 6) | 0x29 makes
// 0xE9.
char32_t NextCodepoint(std::string_view text, std::size_t& at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  int length = 0;
  char32_t value = 0;
  if (lead < 0x80) {
    ++at;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    value = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    value = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    value = lead & 0x07;
  } else {
    ++at;
    return 0xFFFD;
  }
  // A sequence cut off by the end of the text; checked first so that the loop below reads no byte
  // past it.
  if (at + static_cast<std::size_t>(length) > text.size()) {
    ++at;
    return 0xFFFD;
  }
  for (int i = 1; i < length; ++i) {
    const unsigned char next = byte(at + static_cast<std::size_t>(i));
    if ((next & 0xC0) != 0x80) {
      ++at;
      return 0xFFFD;
    }
    value = (value << 6) | (next & 0x3F);
  }
  // Overlong forms and surrogates are broken text too.
  const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
  // C0 80 decodes to 0, under the least value 0x80 for two bytes, so it is refused.
  if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    ++at;
    return 0xFFFD;
  }
  at += static_cast<std::size_t>(length);
  return value;
}

// A failed read leaves the font held before as it was, since Adopt runs after success alone.
bool FontAtlas::Load(const std::filesystem::path& description, std::string& whyNot) {
  BakedFont font;
  if (!ReadBakedFont(description, font, whyNot)) return false;
  Adopt(std::move(font));
  return true;
}

// Divides by width_ and height_, so Adopt must set them before it converts a glyph.
Glyph FontAtlas::ToGlyph(const BakedGlyph& baked) const {
  const glm::vec2 atlas(static_cast<float>(width_), static_cast<float>(height_));
  Glyph glyph;
  glyph.codepoint = baked.codepoint;
  glyph.size = {static_cast<float>(baked.width), static_cast<float>(baked.height)};
  glyph.uvMin = glm::vec2(static_cast<float>(baked.x), static_cast<float>(baked.y)) / atlas;
  glyph.uvMax = glyph.uvMin + glyph.size / atlas;
  glyph.offset = {baked.offsetX, baked.offsetY};
  glyph.advance = baked.advance;
  return glyph;
}

void FontAtlas::Adopt(BakedFont font) {
  width_ = font.width;
  height_ = font.height;
  pixels_ = std::move(font.pixels);
  ascent_ = font.ascent;
  descent_ = font.descent;
  lineGap_ = font.lineGap;
  glyphs_.clear();
  for (const BakedGlyph& baked : font.glyphs) glyphs_.push_back(ToGlyph(baked));
  std::sort(glyphs_.begin(), glyphs_.end(),
            [](const Glyph& a, const Glyph& b) { return a.codepoint < b.codepoint; });
  asciiPlace_.fill(0);
  for (std::size_t i = 0; i < glyphs_.size(); ++i) {
    const char32_t c = glyphs_[i].codepoint;
    // The first of equal code points keeps its place, the same one that lower_bound would find.
    if (c >= kFirstAscii && c <= kLastAscii && asciiPlace_[c - kFirstAscii] == 0) {
      asciiPlace_[c - kFirstAscii] = static_cast<std::uint16_t>(i + 1);
    }
  }
  placeholder_ = ToGlyph(font.placeholder);
  placeholder_.codepoint = 0;
  reported_.clear();

  constexpr std::size_t kAscii = kLastAscii - kFirstAscii + 1;
  kerning_.assign(kAscii * kAscii, 0.0f);
  for (const KerningPair& pair : font.kerning) {
    if (pair.left < kFirstAscii || pair.left > kLastAscii || pair.right < kFirstAscii ||
        pair.right > kLastAscii) {
      continue;
    }
    // One row per left letter: 'A' (65) before 'V' (86) is at 33 * 95 + 54 = 3189.
    kerning_[(pair.left - kFirstAscii) * kAscii + (pair.right - kFirstAscii)] = pair.amount;
  }
}

const Glyph* FontAtlas::Lookup(char32_t codepoint) const {
  if (codepoint >= kFirstAscii && codepoint <= kLastAscii) {
    const std::uint16_t place = asciiPlace_[codepoint - kFirstAscii];
    return place > 0 ? &glyphs_[place - 1] : nullptr;
  }
  const auto less = [](const Glyph& g, char32_t c) { return g.codepoint < c; };
  const auto it = std::lower_bound(glyphs_.begin(), glyphs_.end(), codepoint, less);
  return it != glyphs_.end() && it->codepoint == codepoint ? &*it : nullptr;
}

bool FontAtlas::Has(char32_t codepoint) const { return Lookup(codepoint) != nullptr; }

const Glyph& FontAtlas::Find(char32_t codepoint) const {
  if (const Glyph* glyph = Lookup(codepoint)) return *glyph;
  // With no atlas loaded every letter is missing, so none is reported then.
  if (Loaded() && std::find(reported_.begin(), reported_.end(), codepoint) == reported_.end()) {
    reported_.push_back(codepoint);
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(codepoint));
    eng::Log::Warning(std::string("font: the atlas has no glyph for ") + name +
                      "; it is drawn as a box");
  }
  return placeholder_;
}

float FontAtlas::Kerning(char32_t left, char32_t right) const {
  if (left < kFirstAscii || left > kLastAscii || right < kFirstAscii || right > kLastAscii ||
      kerning_.empty()) {
    return 0.0f;
  }
  constexpr std::size_t kAscii = kLastAscii - kFirstAscii + 1;
  return kerning_[(left - kFirstAscii) * kAscii + (right - kFirstAscii)];
}

float FontAtlas::Width(std::string_view utf8) const {
  float width = 0.0f;
  // Code point 0 lies outside the kerned range, so the first letter gets no kerning.
  char32_t previous = 0;
  for (std::size_t at = 0; at < utf8.size();) {
    const char32_t c = NextCodepoint(utf8, at);
    width += Kerning(previous, c) + Find(c).advance;
    previous = c;
  }
  return width;
}

}  // namespace render
