#include "render/FontAtlas.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include <stb_truetype.h>

namespace render {
namespace {

constexpr float kBasePixels = 48.0f;   // the height the glyphs are baked at
constexpr int kAtlasWidth = 1024;
constexpr char32_t kFirstAscii = 32, kLastAscii = 126;

std::vector<char32_t> WantedCodepoints() {
  std::vector<char32_t> wanted;
  for (char32_t c = kFirstAscii; c <= kLastAscii; ++c) wanted.push_back(c);
  for (char32_t c = 0xA0; c <= 0x17F; ++c) wanted.push_back(c);  // Latin-1, Extended-A
  for (char32_t c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC,
                     0x2190, 0x2192, 0xFFFD}) {
    wanted.push_back(c);
  }
  return wanted;
}

}  // namespace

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
  if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    ++at;
    return 0xFFFD;
  }
  at += static_cast<std::size_t>(length);
  return value;
}

bool FontAtlas::Load(const std::filesystem::path& fontFile, std::string& whyNot) {
  std::ifstream in(fontFile, std::ios::binary);
  if (!in) {
    whyNot = "cannot read the font " + fontFile.string();
    return false;
  }
  const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  stbtt_fontinfo font;
  const int offset = data.empty() ? -1 : stbtt_GetFontOffsetForIndex(data.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&font, data.data(), offset)) {
    whyNot = fontFile.string() + " is not a font";
    return false;
  }
  const float scale = stbtt_ScaleForPixelHeight(&font, kBasePixels);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&font, &ascent, &descent, &gap);
  ascent_ = static_cast<float>(ascent) * scale;
  descent_ = static_cast<float>(-descent) * scale;
  lineGap_ = static_cast<float>(gap) * scale;

  // Bake every glyph, then pack the cells in rows (tallest first packs tightest).
  struct Baked {
    Glyph glyph;
    std::vector<std::uint8_t> bitmap;
    int w = 0, h = 0;
  };
  std::vector<Baked> baked;
  for (char32_t c : WantedCodepoints()) {
    const int index = stbtt_FindGlyphIndex(&font, static_cast<int>(c));
    if (index == 0 && c != '?') continue;  // the font lacks it: '?' stands in
    Baked b;
    b.glyph.codepoint = c;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&font, index, &advance, &bearing);
    b.glyph.advance = static_cast<float>(advance) * scale;
    int xoff = 0, yoff = 0;
    unsigned char* sdf = stbtt_GetGlyphSDF(&font, scale, index, kPadding, kOnEdge,
                                           kPixelDistanceScale, &b.w, &b.h, &xoff, &yoff);
    if (sdf) {
      b.bitmap.assign(sdf, sdf + static_cast<std::ptrdiff_t>(b.w) * b.h);
      stbtt_FreeSDF(sdf, nullptr);
      b.glyph.offset = {static_cast<float>(xoff), static_cast<float>(yoff)};
      b.glyph.size = {static_cast<float>(b.w), static_cast<float>(b.h)};
    }
    baked.push_back(std::move(b));
  }
  std::vector<std::size_t> order(baked.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return baked[a].h > baked[b].h;
  });
  struct Place {
    int x = 0, y = 0;
  };
  std::vector<Place> places(baked.size());
  int x = 1, y = 1, rowHeight = 0;
  for (std::size_t i : order) {
    if (x + baked[i].w + 1 > kAtlasWidth) {
      x = 1;
      y += rowHeight + 1;
      rowHeight = 0;
    }
    places[i] = {x, y};
    x += baked[i].w + 1;
    rowHeight = std::max(rowHeight, baked[i].h);
  }
  width_ = kAtlasWidth;
  height_ = y + rowHeight + 1;
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
  glyphs_.clear();
  for (std::size_t i = 0; i < baked.size(); ++i) {
    Baked& b = baked[i];
    for (int row = 0; row < b.h; ++row) {
      std::copy_n(b.bitmap.data() + static_cast<std::ptrdiff_t>(row) * b.w, b.w,
                  pixels_.data() + static_cast<std::ptrdiff_t>(places[i].y + row) * width_ +
                      places[i].x);
    }
    const glm::vec2 atlas(static_cast<float>(width_), static_cast<float>(height_));
    b.glyph.uvMin = glm::vec2(static_cast<float>(places[i].x), static_cast<float>(places[i].y)) /
                    atlas;
    b.glyph.uvMax = b.glyph.uvMin + b.glyph.size / atlas;
    glyphs_.push_back(b.glyph);
  }
  std::sort(glyphs_.begin(), glyphs_.end(),
            [](const Glyph& a, const Glyph& b) { return a.codepoint < b.codepoint; });

  constexpr int kAscii = static_cast<int>(kLastAscii - kFirstAscii + 1);
  kerning_.assign(kAscii * kAscii, 0.0f);
  for (int a = 0; a < kAscii; ++a) {
    for (int b = 0; b < kAscii; ++b) {
      const int k = stbtt_GetCodepointKernAdvance(&font, a + static_cast<int>(kFirstAscii),
                                                  b + static_cast<int>(kFirstAscii));
      kerning_[static_cast<std::size_t>(a * kAscii + b)] = static_cast<float>(k) * scale;
    }
  }
  return true;
}

const Glyph& FontAtlas::Find(char32_t codepoint) const {
  const auto less = [](const Glyph& g, char32_t c) { return g.codepoint < c; };
  auto it = std::lower_bound(glyphs_.begin(), glyphs_.end(), codepoint, less);
  if (it != glyphs_.end() && it->codepoint == codepoint) return *it;
  it = std::lower_bound(glyphs_.begin(), glyphs_.end(), U'?', less);
  static const Glyph none;
  return it != glyphs_.end() && it->codepoint == U'?' ? *it : none;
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
  char32_t previous = 0;
  for (std::size_t at = 0; at < utf8.size();) {
    const char32_t c = NextCodepoint(utf8, at);
    width += Kerning(previous, c) + Find(c).advance;
    previous = c;
  }
  return width;
}

}  // namespace render
