/*
 * Turns a font file into one distance-field image plus the measures needed to lay out text.
 * BakeFont collects the letters, renders each into a Cell and adds a hand-drawn placeholder box as
 * the last one; Pack then gives the cells their places and copies their bitmaps into the image.
 * Glyph positions are valid only after Pack, so the glyph records are copied to the output after
 * it. Letters and box share the same padding, edge value and distance scale from FontAtlas, so one
 * way of drawing suits both.
 */
#include "tools/font-baker/FontBaker.h"

#include <algorithm>
#include <cmath>

#include <stb_truetype.h>
#include <glm/glm.hpp>

#include "render/FontAtlas.h"

namespace fontbake {
namespace {

using render::FontAtlas;

struct Cell {
  render::BakedGlyph glyph;
  std::vector<std::uint8_t> bitmap;  // glyph.width x glyph.height
};

// Takes the distance as positive inside the shape: the outline itself gives kOnEdge, inside is
// brighter and outside darker. Distances too large for a byte stop at 0 or 255.
std::uint8_t DistanceTexel(float insideDistance) {
  const float value = FontAtlas::kOnEdge + FontAtlas::kPixelDistanceScale * insideDistance;
  return static_cast<std::uint8_t>(std::clamp(std::round(value), 0.0f, 255.0f));
}

// Signed distance from p to a box of half size h about the origin (negative inside).
float BoxDistance(glm::vec2 p, glm::vec2 h) {
  // For h = (3, 3), the point (5, 0) gives q = (2, -3) and a distance of 2, from the first term;
  // the centre gives q = (-3, -3) and -3, from the second.
  const glm::vec2 q = glm::abs(p) - h;
  return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f);
}

// An outlined box standing on the baseline, as tall as a capital: plainly not a letter.
Cell PlaceholderBox(float ascent, float basePixels) {
  // At 32 base pixels the box is 16 wide with a stroke of 2 and a bearing of 3 on each side, so it
  // advances by 22.
  const glm::vec2 box(std::round(basePixels * 0.5f), std::round(ascent * 0.75f));
  const float stroke = std::max(2.0f, std::round(basePixels * 0.07f));
  const float bearing = std::round(basePixels * 0.08f);
  Cell cell;
  render::BakedGlyph& g = cell.glyph;
  g.width = static_cast<int>(box.x) + 2 * FontAtlas::kPadding;
  g.height = static_cast<int>(box.y) + 2 * FontAtlas::kPadding;
  // The offsets step back by the padding, so that the box and not its soft margin stands on the
  // baseline. Y runs downwards, which makes the top negative.
  g.offsetX = bearing - FontAtlas::kPadding;
  g.offsetY = -box.y - FontAtlas::kPadding;
  g.advance = box.x + 2.0f * bearing;
  cell.bitmap.resize(static_cast<std::size_t>(g.width) * g.height);
  const glm::vec2 centre = glm::vec2(g.width, g.height) * 0.5f;
  for (int y = 0; y < g.height; ++y) {
    for (int x = 0; x < g.width; ++x) {
      const glm::vec2 p = glm::vec2(x + 0.5f, y + 0.5f) - centre;
      const float outer = BoxDistance(p, box * 0.5f);
      // The hole is the same box shrunk by the stroke on each side. The larger of outer and -inner
      // is the distance to the frame between them: 1 pixel inside the right edge with a stroke of
      // 2, both are -1, so the texel lies 1 inside.
      const float inner = BoxDistance(p, box * 0.5f - stroke);
      cell.bitmap[static_cast<std::size_t>(y) * g.width + x] =
          DistanceTexel(-std::max(outer, -inner));
    }
  }
  return cell;
}

// The cells in rows, tallest first (which packs tightest), into one image.
void Pack(std::vector<Cell>& cells, int atlasWidth, render::BakedFont& out) {
  // Sorts pointers and leaves the cells in place: BakeFont relies on the placeholder still being
  // last. The stable sort keeps letters of equal height in their given order.
  std::vector<Cell*> order;
  for (Cell& cell : cells) order.push_back(&cell);
  std::stable_sort(order.begin(), order.end(),
                   [](const Cell* a, const Cell* b) { return a->glyph.height > b->glyph.height; });
  int x = 1, y = 1, rowHeight = 0;
  for (Cell* cell : order) {
    // Each cell keeps an empty pixel around it, so that filtering does not pick up a neighbour. In
    // an atlas 1024 wide, a cell 30 wide still fits at x = 993, since 993 + 30 + 1 = 1024.
    if (x + cell->glyph.width + 1 > atlasWidth) {
      x = 1;
      y += rowHeight + 1;
      rowHeight = 0;
    }
    cell->glyph.x = x;
    cell->glyph.y = y;
    x += cell->glyph.width + 1;
    rowHeight = std::max(rowHeight, cell->glyph.height);
  }
  out.width = atlasWidth;
  // The width is fixed but the height follows from the rows used, so the image can be allocated
  // only once each cell has its place.
  out.height = y + rowHeight + 1;
  out.pixels.assign(static_cast<std::size_t>(out.width) * out.height, 0);
  for (const Cell& cell : cells) {
    const render::BakedGlyph& g = cell.glyph;
    for (int row = 0; row < g.height; ++row) {
      std::copy_n(cell.bitmap.data() + static_cast<std::ptrdiff_t>(row) * g.width, g.width,
                  out.pixels.data() + static_cast<std::ptrdiff_t>(g.y + row) * out.width + g.x);
    }
  }
}

}  // namespace

bool BakeFont(const std::vector<unsigned char>& fontData, const std::vector<WantedGlyph>& wanted,
              const BakeSettings& settings, render::BakedFont& out, std::string& whyNot) {
  stbtt_fontinfo font;
  // An empty buffer is turned away before stb reads from it. Index 0 picks the first font where
  // the file is a collection.
  const int offset = fontData.empty() ? -1 : stbtt_GetFontOffsetForIndex(fontData.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&font, fontData.data(), offset)) {
    whyNot = "not a font";
    return false;
  }
  // Reset only once the font is accepted: after a failure the caller's `out` is as it was.
  out = render::BakedFont{};
  const float scale = stbtt_ScaleForPixelHeight(&font, settings.basePixels);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&font, &ascent, &descent, &gap);
  out.basePixels = settings.basePixels;
  out.ascent = static_cast<float>(ascent) * scale;
  // The font gives the descent as a negative height below the baseline; it is stored with the sign
  // turned.
  out.descent = static_cast<float>(-descent) * scale;
  out.lineGap = static_cast<float>(gap) * scale;

  std::vector<WantedGlyph> letters;
  for (char32_t c = FontAtlas::kFirstAscii; c <= FontAtlas::kLastAscii; ++c) {
    letters.push_back({c, "printable ASCII"});
  }
  Merge(letters, wanted);

  std::vector<Cell> cells;
  for (const WantedGlyph& letter : letters) {
    const int index = stbtt_FindGlyphIndex(&font, static_cast<int>(letter.codepoint));
    // Index 0 is the font's own "missing" glyph. Such a letter is recorded with the place that
    // wants it and gets no cell.
    if (index == 0) {
      out.missing.push_back({letter.codepoint, letter.where});
      continue;
    }
    Cell cell;
    render::BakedGlyph& g = cell.glyph;
    g.codepoint = letter.codepoint;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&font, index, &advance, &bearing);
    g.advance = static_cast<float>(advance) * scale;
    int xoff = 0, yoff = 0;
    // A blank letter (the space) has no bitmap, only its advance.
    if (unsigned char* sdf =
            stbtt_GetGlyphSDF(&font, scale, index, FontAtlas::kPadding, FontAtlas::kOnEdge,
                              FontAtlas::kPixelDistanceScale, &g.width, &g.height, &xoff, &yoff)) {
      // The bitmap belongs to stb, so it is copied into the cell and then given back through stb's
      // own free function.
      cell.bitmap.assign(sdf, sdf + static_cast<std::ptrdiff_t>(g.width) * g.height);
      stbtt_FreeSDF(sdf, nullptr);
      g.offsetX = static_cast<float>(xoff);
      g.offsetY = static_cast<float>(yoff);
    }
    cells.push_back(std::move(cell));
  }
  // The box goes through Pack with the letters to get its place in the image, then is taken off
  // the list so that it does not count as a letter.
  cells.push_back(PlaceholderBox(out.ascent, settings.basePixels));
  Pack(cells, settings.atlasWidth, out);
  out.placeholder = cells.back().glyph;
  cells.pop_back();
  for (const Cell& cell : cells) out.glyphs.push_back(cell.glyph);

  for (char32_t a = FontAtlas::kFirstAscii; a <= FontAtlas::kLastAscii; ++a) {
    for (char32_t b = FontAtlas::kFirstAscii; b <= FontAtlas::kLastAscii; ++b) {
      const int k = stbtt_GetCodepointKernAdvance(&font, static_cast<int>(a), static_cast<int>(b));
      // Only pairs that shift are stored, so a pair absent from the list means no kerning.
      if (k != 0) out.kerning.push_back({a, b, static_cast<float>(k) * scale});
    }
  }
  return true;
}

}  // namespace fontbake
