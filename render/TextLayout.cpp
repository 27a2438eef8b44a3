/*
 * Turns UTF-8 text into positioned glyph quads, working from the metrics the font atlas gives.
 * Breaking comes first: it scans the text once and leaves byte ranges with pixel widths in lines_,
 * which both the fitting and the placing then read. Each of those two calls breaks the text
 * afresh, so lines_ describes only the latest call, at the height and width passed to it. Placing
 * then walks every line with a pen that moves by kerning and advance, and appends quads to the
 * caller's list.
 */
#include "render/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace render {
namespace {

enum class Column { Left, Centre, Right };
enum class Row { Upper, Middle, Lower };

// The centred alignments take the default branch, as would a value not listed here.
Column ColumnOf(eng::TextAlign a) {
  switch (a) {
    case eng::TextAlign::UpperLeft:
    case eng::TextAlign::MiddleLeft:
    case eng::TextAlign::LowerLeft: return Column::Left;
    case eng::TextAlign::UpperRight:
    case eng::TextAlign::MiddleRight:
    case eng::TextAlign::LowerRight: return Column::Right;
    default: return Column::Centre;
  }
}

Row RowOf(eng::TextAlign a) {
  switch (a) {
    case eng::TextAlign::UpperLeft:
    case eng::TextAlign::UpperCentre:
    case eng::TextAlign::UpperRight: return Row::Upper;
    case eng::TextAlign::LowerLeft:
    case eng::TextAlign::LowerCentre:
    case eng::TextAlign::LowerRight: return Row::Lower;
    default: return Row::Middle;
  }
}

}  // namespace

// Unless the font has no line height, at least one line comes out, so empty text gives one line of
// zero width.
void TextLayout::BreakLines(std::string_view text, float pixelHeight, float maxWidth) {
  lines_.clear();
  if (font_.LineHeight() <= 0.0f) return;
  const float scale = pixelHeight / font_.LineHeight();
  const auto widthOf = [&](std::size_t from, std::size_t to) {
    return font_.Width(text.substr(from, to - from)) * scale;
  };
  constexpr std::size_t kNone = std::string_view::npos;
  std::size_t lineStart = 0;
  float lineWidth = 0.0f;
  // A line breaks at its last space, and that space belongs to neither line. With 10 pixels per
  // character and a limit of 100, "aaa bbb ccc" overflows at the third c: the first line is bytes
  // 0 to 7, 70 wide, and the next starts at byte 8.
  std::size_t space = kNone;  // the last space of the line: where it may break
  std::size_t afterSpace = 0;
  char32_t previous = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t here = at;
    const char32_t c = NextCodepoint(text, at);
    if (c == U'\n') {
      lines_.push_back({lineStart, here, lineWidth});
      lineStart = at;
      lineWidth = 0.0f;
      space = kNone;
      previous = 0;
      continue;
    }
    const float advance = (font_.Kerning(previous, c) + font_.Find(c).advance) * scale;
    // A space never starts a break itself, so spaces at the end of a line may hang past the limit.
    if (c == U' ') {
      space = here;
      afterSpace = at;
    } else if (maxWidth > 0.0f && lineWidth + advance > maxWidth && space != kNone) {
      lines_.push_back({lineStart, space, widthOf(lineStart, space)});
      lineStart = afterSpace;
      // The characters already read after the space move to the new line, so its width starts with
      // theirs, not at zero.
      lineWidth = widthOf(lineStart, here);
      space = kNone;
    }
    lineWidth += advance;
    previous = c;
  }
  lines_.push_back({lineStart, text.size(), lineWidth});
}

// A word 125 wide in an area of 100 takes a height of 20 down to 16. The half pixel of tolerance
// keeps rounding from shrinking text that fits.
float TextLayout::FittedHeight(std::string_view text, float pixelHeight, float width) {
  BreakLines(text, pixelHeight, width);
  float widest = 0.0f;
  for (const TextLine& line : lines_) widest = std::max(widest, line.width);
  // Narrower lines never wrap differently, so one shrink is enough.
  if (widest > width + 0.5f && width > 0.0f) return std::max(1.0f, pixelHeight * width / widest);
  return pixelHeight;
}

eng::PixelRect TextLayout::LayOut(std::string_view text, float pixelHeight,
                                  const eng::PixelRect& area, eng::TextAlign alignment, bool wrap,
                                  std::vector<GlyphQuad>& out) {
  BreakLines(text, pixelHeight, wrap ? area.Size().x : 0.0f);
  // No lines means the font has no line height, which the scale below divides by; the negated test
  // also turns away a NaN height.
  if (lines_.empty() || !(pixelHeight > 0.0f)) return {area.min, area.min};
  const float scale = pixelHeight / font_.LineHeight();
  const float lineAdvance = (font_.LineHeight() + font_.LineGap()) * scale;
  // The gap counts only between lines: at height 20 with a line advance of 25, three lines take 20
  // + 2 * 25 = 70.
  const float blockHeight = pixelHeight + lineAdvance * static_cast<float>(lines_.size() - 1);
  float top = area.min.y;
  switch (RowOf(alignment)) {
    case Row::Upper: break;
    case Row::Middle: top = (area.min.y + area.max.y - blockHeight) * 0.5f; break;
    case Row::Lower: top = area.max.y - blockHeight; break;
  }
  // Starts inside out, left edge at the area's right and right edge at its left, so that the
  // lines' own extents set both.
  eng::PixelRect block{{area.max.x, top}, {area.min.x, top + blockHeight}};
  const Column column = ColumnOf(alignment);
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const TextLine& line = lines_[i];
    float x = area.min.x;
    if (column == Column::Centre) x = (area.min.x + area.max.x - line.width) * 0.5f;
    if (column == Column::Right) x = area.max.x - line.width;
    block.min.x = std::min(block.min.x, x);
    block.max.x = std::max(block.max.x, x + line.width);
    // Whole pixels for the baseline keep the letters of a line on one row of texels.
    const float baseline =
        std::round(top + font_.Ascent() * scale + lineAdvance * static_cast<float>(i));
    // Kerning starts anew on each line, so no pair is kerned across a break.
    char32_t previous = 0;
    for (std::size_t at = line.begin; at < line.end;) {
      const char32_t c = NextCodepoint(text, at);
      const Glyph& glyph = font_.Find(c);
      x += font_.Kerning(previous, c) * scale;
      if (glyph.size.x > 0.0f && c != U' ') {
        GlyphQuad quad;
        quad.min = {x + glyph.offset.x * scale, baseline + glyph.offset.y * scale};
        quad.max = quad.min + glyph.size * scale;
        quad.uvMin = glyph.uvMin;
        quad.uvMax = glyph.uvMax;
        out.push_back(quad);
      }
      x += glyph.advance * scale;
      previous = c;
    }
  }
  if (block.min.x > block.max.x) block.min.x = block.max.x = area.min.x;
  return block;
}

}  // namespace render
