// The UI font atlas, UTF-8 reading and the text layout: what a label's glyphs look like
// before any GL is involved.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "render/FontAtlas.h"
#include "render/TextLayout.h"

namespace {

using render::TextLine;

// One row of the table: the bytes to read, the codepoints they must give, and a name printed when
// they differ. In these rows a byte that cannot be used costs one U+FFFD of its own, so four bytes
// past the Unicode range give four.
struct Utf8Case {
  const char* what;
  std::string text;
  std::vector<char32_t> expected;
};

TEST(Utf8, ReadsEveryFormAndTurnsBrokenBytesIntoReplacements) {
  // Some literals are split in two because a C++ hex escape takes as many hex digits as follow it:
  // written in one piece, "\x80b" would be a single escape and not a byte and the letter b. In the
  // row cut short by a letter, E2 announces three bytes but z is no continuation, so E2 and 82
  // each become a replacement and z is still read as itself.
  const std::vector<Utf8Case> cases = {
      {"ascii", "Ab 1", {U'A', U'b', U' ', U'1'}},
      {"two bytes", "m\xC3\xA1ximo", {U'm', 0xE1, U'x', U'i', U'm', U'o'}},
      {"three bytes", "\xE2\x82\xAC", {0x20AC}},
      {"four bytes", "\xF0\x9F\x98\x80", {0x1F600}},
      {"lone continuation",
       "a\x80"
       "b",
       {U'a', 0xFFFD, U'b'}},
      {"cut short at the end", "a\xC3", {U'a', 0xFFFD}},
      {"cut short by the next letter", "\xE2\x82z", {0xFFFD, 0xFFFD, U'z'}},
      {"overlong", "\xC0\xAF", {0xFFFD, 0xFFFD}},
      {"surrogate", "\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},
      {"beyond unicode", "\xF4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},
      {"invalid lead",
       "\xFF"
       "a",
       {0xFFFD, U'a'}},
  };
  for (const Utf8Case& c : cases) {
    std::vector<char32_t> read;
    // The loop has no step of its own: NextCodepoint moves `at` past what it read. It must move on
    // even over a broken byte, or this loop would never end.
    for (std::size_t at = 0; at < c.text.size();) read.push_back(render::NextCodepoint(c.text, at));
    EXPECT_EQ(read, c.expected) << c.what;
  }
}

// Loads the font once for the suite and lends it to each test as a const reference. The tests here
// share one atlas, so whatever it remembers between lookups is shared too.
class Font : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    atlas_ = new render::FontAtlas();
    std::string why;
    ASSERT_TRUE(atlas_->Load(render::DefaultFontPath(), why)) << why;
  }
  static void TearDownTestSuite() {
    delete atlas_;
    atlas_ = nullptr;
  }
  static const render::FontAtlas& Atlas() { return *atlas_; }

 private:
  static render::FontAtlas* atlas_;
};

render::FontAtlas* Font::atlas_ = nullptr;

TEST_F(Font, HoldsTheGameLettersAndABoxForTheRest) {
  const render::FontAtlas& font = Atlas();
  EXPECT_GT(font.Width(), 0);
  EXPECT_GT(font.Height(), 0);
  // One element per pixel: the atlas has a single channel, not RGBA.
  EXPECT_EQ(font.Pixels().size(), static_cast<std::size_t>(font.Width() * font.Height()));
  EXPECT_GT(font.Ascent(), 0.0f);
  EXPECT_GT(font.Descent(), 0.0f);
  // Printable ASCII, and the letter of the garage's "Limite máximo!".
  for (char32_t c : {U'A', U'z', U'0', U'!', U'~', char32_t{0xE1}}) {
    const render::Glyph& glyph = Atlas().Find(c);
    EXPECT_EQ(glyph.codepoint, c);
    EXPECT_GT(glyph.advance, 0.0f);
    EXPECT_GT(glyph.size.x, 0.0f);
    EXPECT_LT(glyph.uvMin.x, glyph.uvMax.x);
    EXPECT_LE(glyph.uvMax.y, 1.0f);
  }
  EXPECT_EQ(font.Find(U' ').codepoint, U' ');
  // A letter no text of the game has is not baked: the box stands in, named once in the log.
  eng::LogCapture log;
  // The same missing letter is asked for three times, yet the count below must be 1. Use a letter
  // here that no other test of the suite looks up, since an earlier lookup may already have used
  // up its one warning.
  for (int i = 0; i < 3; ++i) {
    const render::Glyph& box = font.Find(0x4E00);
    EXPECT_EQ(box.codepoint, 0u);
    EXPECT_GT(box.size.x, 0.0f);
    EXPECT_GT(box.advance, 0.0f);
  }
  EXPECT_EQ(log.Count(eng::LogLevel::Warning), 1u);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "no glyph for U+4E00"));
  // Kerning pulls some ASCII pairs together and leaves others.
  EXPECT_LT(font.Kerning(U'A', U'V'), 0.0f);
  // The pair with a letter outside ASCII gets exactly zero, so a caller can add Kerning() for it
  // without a check.
  EXPECT_EQ(font.Kerning(U'A', char32_t{0xE1}), 0.0f);
  // Width() must agree with a sum made by hand: both advances plus the negative kerning between
  // them. It is in the atlas's own units, not in screen pixels.
  EXPECT_FLOAT_EQ(font.Width("AV"),
                  font.Find(U'A').advance + font.Find(U'V').advance + font.Kerning(U'A', U'V'));
}

// Pairs an alignment with the edge of the block it should pin on each axis.
struct AlignCase {
  eng::TextAlign alignment;
  int column;  // -1 left, 0 centre, 1 right
  int row;     // -1 upper, 0 middle, 1 lower
};

TEST_F(Font, AlignsTheTextBlockInItsRectangle) {
  const eng::PixelRect area{{100, 100}, {500, 300}};
  const std::vector<AlignCase> cases = {
      {eng::TextAlign::UpperLeft, -1, -1},  {eng::TextAlign::UpperCentre, 0, -1},
      {eng::TextAlign::UpperRight, 1, -1},  {eng::TextAlign::MiddleLeft, -1, 0},
      {eng::TextAlign::MiddleCentre, 0, 0}, {eng::TextAlign::MiddleRight, 1, 0},
      {eng::TextAlign::LowerLeft, -1, 1},   {eng::TextAlign::LowerCentre, 0, 1},
      {eng::TextAlign::LowerRight, 1, 1}};
  render::TextLayout layout(Atlas());
  for (const AlignCase& c : cases) {
    std::vector<render::GlyphQuad> quads;
    const eng::PixelRect block = layout.LayOut("Garage", 40, area, c.alignment, true, quads);
    ASSERT_EQ(quads.size(), 6u);
    // Picks the side of the block that the alignment fixes and compares it with the same side of
    // the area. For UpperRight that is the block's right edge against 500 and its top against 100;
    // a centred axis compares middles, 300 across and 200 down.
    const float x = c.column < 0 ? block.min.x : c.column > 0 ? block.max.x : block.Centre().x;
    const float y = c.row < 0 ? block.min.y : c.row > 0 ? block.max.y : block.Centre().y;
    const float wantX = c.column < 0 ? 100.0f : c.column > 0 ? 500.0f : 300.0f;
    const float wantY = c.row < 0 ? 100.0f : c.row > 0 ? 300.0f : 200.0f;
    EXPECT_NEAR(x, wantX, 0.01f) << static_cast<int>(c.alignment);
    EXPECT_NEAR(y, wantY, 0.01f) << static_cast<int>(c.alignment);
    // One line of text is as tall as the pixel height asked for, whatever ink its letters have.
    EXPECT_NEAR(block.Size().y, 40.0f, 0.01f);
    // The ink stays inside the block's line, give or take the glyphs' distance padding.
    const float pad = render::FontAtlas::kPadding * 40.0f / Atlas().LineHeight() + 1.0f;
    // Quads are larger than the ink because each glyph is baked with kPadding atlas pixels around
    // it. Scaled by 40 / LineHeight that margin is in screen pixels, and one more pixel is allowed
    // for rounding.
    for (const render::GlyphQuad& q : quads) {
      EXPECT_GE(q.min.x, block.min.x - pad);
      EXPECT_LE(q.max.x, block.max.x + pad);
      EXPECT_GE(q.min.y, block.min.y - pad);
      EXPECT_LE(q.max.y, block.max.y + pad);
    }
  }
}

TEST_F(Font, InkIsCentredOnACentredCaption) {
  // A button's caption: the letters' own middle sits in the middle of the button.
  render::TextLayout layout(Atlas());
  std::vector<render::GlyphQuad> quads;
  const eng::PixelRect button{{0, 0}, {360, 90}};
  layout.LayOut("PLAY", 40, button, eng::TextAlign::MiddleCentre, true, quads);
  // The bounds start inside out, so the first quad replaces both corners. With no quads at all
  // they would stay that way and meet at 0, which fails the checks below.
  glm::vec2 lo(1e9f), hi(-1e9f);
  const float pad = render::FontAtlas::kPadding * 40.0f / Atlas().LineHeight();
  for (const render::GlyphQuad& q : quads) {
    // Takes the padding off each side, so the box grows around the ink alone and not around the
    // quads.
    lo = glm::min(lo, q.min + pad);
    hi = glm::max(hi, q.max - pad);
  }
  EXPECT_NEAR((lo.x + hi.x) * 0.5f, 180.0f, 3.0f);
  EXPECT_NEAR((lo.y + hi.y) * 0.5f, 45.0f, 4.0f);
}

TEST_F(Font, WrapsAtSpacesAndKeepsLongWordsWhole) {
  render::TextLayout layout(Atlas());
  const std::string text = "Bonuses less than two seconds apart form one combo";
  const float width = 300.0f;
  layout.BreakLines(text, 32, width);
  // Lines() describes the latest BreakLines call, so these lines are checked before the next text
  // is broken. Each holds byte offsets into the text passed in, not a copy of it.
  const auto& lines = layout.Lines();
  ASSERT_GT(lines.size(), 1u);
  std::string joined;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_LE(lines[i].width, width) << i;
    EXPECT_GT(lines[i].width, 0.0f) << i;
    // Each line would have overflowed with the next word.
    if (i + 1 < lines.size()) {
      const TextLine& after = lines[i + 1];
      const std::string next = text.substr(after.begin, after.end - after.begin);
      // Rebuilds the line with the next line's first word added. When that next line is a single
      // word, find() returns npos and substr takes it whole.
      const std::string longer = text.substr(lines[i].begin, lines[i].end - lines[i].begin) + " " +
                                 next.substr(0, next.find(' '));
      // Width() is in atlas units; times 32 / LineHeight it becomes pixels, comparable with the
      // 300 given to BreakLines. Without this check, breaking after every word would pass too.
      EXPECT_GT(Atlas().Width(longer) * 32 / Atlas().LineHeight(), width) << longer;
    }
    // The space at a break belongs to neither line, so one is put back here; the comparison after
    // the loop then shows that no other byte was lost or repeated.
    if (i) joined += ' ';
    joined.append(text, lines[i].begin, lines[i].end - lines[i].begin);
  }
  EXPECT_EQ(joined, text);

  // Mixes a forced break, a break at a space and a word wider than the limit. The accented letter
  // takes two bytes, so the offsets have to count bytes for substr to cut in the right place.
  const std::string broken = "Limite\nmáximo! Supercalifragilistic";
  layout.BreakLines(broken, 32, 100);
  std::vector<std::string> got;
  for (const TextLine& line : layout.Lines()) {
    got.push_back(broken.substr(line.begin, line.end - line.begin));
  }
  EXPECT_EQ(got, (std::vector<std::string>{"Limite", "máximo!", "Supercalifragilistic"}));
  EXPECT_GT(layout.Lines().back().width, 100.0f);  // too long to fit, and not cut

  layout.BreakLines("a\n\nb", 32, 0);
  // Two newlines make three lines: the empty one between them is kept, with zero width.
  EXPECT_EQ(layout.Lines().size(), 3u);
  EXPECT_EQ(layout.Lines()[1].width, 0.0f);
  // Empty text still gives one line, so back() on the result is valid even then.
  layout.BreakLines("", 32, 100);
  EXPECT_EQ(layout.Lines().size(), 1u);
}

TEST_F(Font, GlyphsScaleWithThePixelHeight) {
  render::TextLayout layout(Atlas());
  std::vector<render::GlyphQuad> small, large;
  const eng::PixelRect area{{0, 0}, {2000, 400}};
  layout.LayOut("Overtake", 20, area, eng::TextAlign::UpperLeft, false, small);
  layout.LayOut("Overtake", 80, area, eng::TextAlign::UpperLeft, false, large);
  ASSERT_EQ(small.size(), large.size());
  // Measured from the left of the first quad to the right of the last. The padding at both ends
  // scales with the text, so the ratio stays near 80 / 20 = 4.
  const float smallWidth = small.back().max.x - small.front().min.x;
  const float largeWidth = large.back().max.x - large.front().min.x;
  EXPECT_NEAR(largeWidth / smallWidth, 4.0f, 0.1f);
}

}  // namespace
