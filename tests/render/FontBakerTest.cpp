// The font baker: which letters it finds in the game's sources, the atlas it bakes, and
// the atlas files read back as the game reads them, damaged ones included.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "render/BakedFont.h"
#include "render/FontAtlas.h"
#include "render/TextLayout.h"
#include "tests/support/TempDir.h"
#include "tools/font-baker/FontBaker.h"
#include "tools/font-baker/GlyphSources.h"

namespace {

using fontbake::WantedGlyph;

// One scanner input. `what` labels a failure, `expected` lists the code points in the order they
// first appear, and `line` is compared only when something is found.
struct SourceCase {
  const char* what;
  std::string source;
  std::vector<char32_t> expected;
  int line = 1;  // of the first one found
};

TEST(GlyphSources, FindsTheLettersOfLiteralsAndNothingElse) {
  const std::vector<SourceCase> cases = {
      {"a string", R"(label.SetText("Limite máximo!");)", {0xE1}},
      {"in order, each once", "f(\"é à é\");", {0xE9, 0xE0}},
      {"a line comment", "// Olá\nint x = 0;", {}},
      {"a block comment", "/* Olá\n ç */ g(\"ü\");", {0xFC}, 2},
      {"a comment marker inside a string", R"(h("// ñ");)", {0xF1}},
      {"a quote inside a character", "c = '\"'; s = \"ø\";", {0xF8}},
      {"escaped quotes", R"(s = "\"é\"";)", {0xE9}},
      {"hex escapes spell UTF-8", R"(s = "\xC3\xA9";)", {0xE9}},
      {"universal escapes", R"(s = "\u00E9\U0001F600";)", {0xE9, 0x1F600}},
      {"a raw string over lines", "s = R\"x(\n\"ő\" )\" )x\";", {0x151}},
      {"prefixed", "s = u8\"ß\"; t = U'€';", {0xDF, 0x20AC}},
      {"digit separators are not quotes", "n = 1'000'000; s = \"Ω\"; m = 0x1p-3;", {0x3A9}},
      {"a word ending in R is no raw string", "FOR(\"ä\")", {0xE4}},
      {"the line of the first use", "a();\nb();\n\nc(\"ê\");", {0xEA}, 4},
  };
  for (const SourceCase& c : cases) {
    const std::vector<WantedGlyph> found = fontbake::LiteralCodepoints(c.source, "x.cpp");
    std::vector<char32_t> codepoints;
    for (const WantedGlyph& g : found) codepoints.push_back(g.codepoint);
    EXPECT_EQ(codepoints, c.expected) << c.what;
    // Sources without wanted letters give an empty list, so there is no first entry to look at.
    if (!found.empty()) {
      EXPECT_EQ(found[0].where, "x.cpp:" + std::to_string(c.line)) << c.what;
    }
  }
}

// Reads the whole font file into memory. The braces pick the iterator-range constructor, since
// stream iterators do not convert to bytes. A file that cannot be opened raises no error here and
// gives an empty vector.
std::vector<unsigned char> GameFont() {
  std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A small atlas: ASCII and two wanted letters, one of which the font lacks.
render::BakedFont Baked() {
  render::BakedFont font;
  std::string why;
  const std::vector<WantedGlyph> wanted = {{0xE1, "garage.cpp:3"}, {0x4E00, "menu.cpp:7"}};
  // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that returns
  // a value.
  EXPECT_TRUE(fontbake::BakeFont(GameFont(), wanted, {24.0f, 256}, font, why)) << why;
  return font;
}

// Rows are stored one after another, one byte per texel: at width 256, (3, 2) is byte 2 * 256 + 3
// = 515. Nothing checks the range, so x and y must lie inside the image.
std::uint8_t Texel(const render::BakedFont& font, int x, int y) {
  return font.pixels[static_cast<std::size_t>(y) * font.width + x];
}

TEST(FontBaker, BakesAsciiTheWantedLettersAndABox) {
  const render::BakedFont font = Baked();
  // 95 printable ASCII characters (32 to 126) plus á. The letter the font lacks goes to `missing`,
  // and the box is kept apart in `placeholder`.
  EXPECT_EQ(font.glyphs.size(), 95u + 1u);
  ASSERT_EQ(font.missing.size(), 1u);
  EXPECT_EQ(font.missing[0].codepoint, 0x4E00u);
  EXPECT_EQ(font.missing[0].where, "menu.cpp:7");
  EXPECT_EQ(font.width, 256);
  EXPECT_EQ(font.pixels.size(), static_cast<std::size_t>(font.width) * font.height);
  EXPECT_NEAR(font.ascent + font.descent, 24.0f, 0.5f);
  EXPECT_FALSE(font.kerning.empty());
  // The box: its outline is inside the shape, its middle and its surround are not.
  const render::BakedGlyph& box = font.placeholder;
  const int pad = render::FontAtlas::kPadding;
  // Values above kOnEdge are inside a shape. One texel past the padding, at half height, falls in
  // the box's left stroke, while the cell's corner lies in the padding.
  EXPECT_GT(Texel(font, box.x + pad + 1, box.y + box.height / 2), render::FontAtlas::kOnEdge);
  EXPECT_LT(Texel(font, box.x + box.width / 2, box.y + box.height / 2), render::FontAtlas::kOnEdge);
  EXPECT_LT(Texel(font, box.x, box.y), render::FontAtlas::kOnEdge);
  // No two cells overlap.
  std::vector<render::BakedGlyph> cells = font.glyphs;
  // The box takes up room in the image but is not in `glyphs`, so it has to be added for the
  // overlap check to cover it.
  cells.push_back(box);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    for (std::size_t j = i + 1; j < cells.size(); ++j) {
      const render::BakedGlyph &a = cells[i], &b = cells[j];
      // Two cells are apart if one ends at or before the other's start on either axis. Touching is
      // allowed: x 0 with width 10 and x 10 do not overlap.
      const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
                         b.y + b.height <= a.y;
      // A cell of zero width covers no texels, so its position cannot clash.
      EXPECT_TRUE(apart || a.width == 0 || b.width == 0)
          << static_cast<unsigned>(a.codepoint) << " " << static_cast<unsigned>(b.codepoint);
    }
  }
  std::string why;
  render::BakedFont none;
  EXPECT_FALSE(fontbake::BakeFont({'n', 'o'}, {}, {}, none, why));
}

// Writes the atlas, then reads it twice: as plain data to compare with the original, and through
// FontAtlas for lookups. Only the JSON path is passed; the image sits beside it under the same
// stem.
TEST(FontBaker, TheGameReadsBackWhatItWrote) {
  const render::BakedFont baked = Baked();
  zxtest::TempDir dir;
  std::string why;
  ASSERT_TRUE(render::WriteBakedFont(baked, dir / "ui-font.json", why)) << why;
  EXPECT_TRUE(std::filesystem::exists(dir / "ui-font.sdf"));
  render::BakedFont read;
  ASSERT_TRUE(render::ReadBakedFont(dir / "ui-font.json", read, why)) << why;
  EXPECT_EQ(read.pixels, baked.pixels);
  EXPECT_EQ(read.glyphs.size(), baked.glyphs.size());
  EXPECT_EQ(read.kerning.size(), baked.kerning.size());
  ASSERT_EQ(read.missing.size(), 1u);
  EXPECT_EQ(read.missing[0].where, "menu.cpp:7");
  // Metrics pass through JSON text, so a small rounding difference is accepted, whereas the pixels
  // above must match byte for byte.
  EXPECT_NEAR(read.ascent, baked.ascent, 0.001f);

  render::FontAtlas atlas;
  ASSERT_TRUE(atlas.Load(dir / "ui-font.json", why)) << why;
  EXPECT_TRUE(atlas.Has(0xE1));
  EXPECT_FALSE(atlas.Has(0x4E00));
  eng::LogCapture log;
  EXPECT_EQ(atlas.Find(0x4E00).codepoint, 0u);  // the box
  EXPECT_NEAR(atlas.Find(0x4E00).advance, baked.placeholder.advance, 0.001f);
  EXPECT_LT(atlas.Kerning(U'A', U'V'), 0.0f);
}

// One way to spoil an atlas. `reason` need only be part of the message Load gives.
struct DamageCase {
  const char* what;
  std::string json;   // the description's text; empty: no file at all
  const char* image;  // the image it names: good.sdf, or one of those the test damages
  const char* reason;
};

TEST(FontBaker, AMissingOrDamagedAtlasIsAReasonNotACrash) {
  zxtest::TempDir dir;
  std::string why;
  ASSERT_TRUE(render::WriteBakedFont(Baked(), dir / "good.json", why)) << why;
  std::ifstream goodFile(dir / "good.json");
  // The extra parentheses around the first argument keep this from being parsed as a function
  // declaration.
  const std::string good((std::istreambuf_iterator<char>(goodFile)),
                         std::istreambuf_iterator<char>());
  // Changes the first match in a copy of the good description. `from` must occur in it: otherwise
  // find gives npos and replace throws std::out_of_range.
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  std::ifstream goodImageFile(dir / "good.sdf", std::ios::binary);
  const std::string goodImage((std::istreambuf_iterator<char>(goodImageFile)),
                              std::istreambuf_iterator<char>());
  // Each temporary stream closes at the end of its statement, so the bytes are on disk before any
  // case loads them.
  std::ofstream(dir / "short.sdf", std::ios::binary) << goodImage.substr(0, goodImage.size() - 1);
  std::ofstream(dir / "long.sdf", std::ios::binary) << goodImage << '\0';
  // The PNG signature is eight bytes long and replaces eight, so the file keeps its length and
  // only its start is wrong.
  std::ofstream(dir / "png.sdf", std::ios::binary) << "\x89PNG\r\n\x1a\n" << goodImage.substr(8);
  // The explicit count of 8 is needed because the bytes include zeros, at which a plain C string
  // would end.
  std::ofstream(dir / "huge.sdf", std::ios::binary)
      << goodImage.substr(0, 7) << std::string("\xff\xff\xff\x7f\x01\0\0\0", 8);
  // The early cases spoil the description and keep the good image; the later ones keep the
  // description and name another image. The 99999 in the inserted glyph lies far beyond the
  // 256-texel width.
  const std::vector<DamageCase> cases = {
      {"no file", "", "good.sdf", "cannot read the font atlas"},
      {"not JSON", "not a font at all", "good.sdf", "not a JSON object"},
      {"no metrics", replaced("\"ascent\"", "\"rising\""), "good.sdf", "no metrics"},
      {"a glyph of text", replaced("\"glyphs\":[[", "\"glyphs\":[\"A\",["), "good.sdf",
       "a bad glyph"},
      {"a cell off the image", replaced("\"glyphs\":[[", "\"glyphs\":[[65,99999,0,5,5,0,0,7],["),
       "good.sdf", "off the image"},
      {"no image", good, "gone.sdf", "cannot read the font atlas image"},
      {"an image a byte short", good, "short.sdf", "not a font atlas image"},
      {"an image a byte long", good, "long.sdf", "not a font atlas image"},
      {"another kind of image", good, "png.sdf", "not a font atlas image"},
      {"an image of an absurd size", good, "huge.sdf", "not a font atlas image"},
  };
  for (const DamageCase& c : cases) {
    const std::filesystem::path file = dir / "case.json";
    // Clears the previous case's file, so that an empty `json` really means no file. Removing a
    // file that does not exist is no error.
    std::filesystem::remove(file);
    if (!c.json.empty()) {
      std::string text = c.json;
      const std::string image = "\"image\":\"good.sdf\"";
      // Text without the image entry, such as the case that is not JSON, is written unchanged.
      if (const auto at = text.find(image); at != std::string::npos) {
        text.replace(at, image.size(), std::string("\"image\":\"") + c.image + "\"");
      }
      std::ofstream(file) << text;
    }
    // A new atlas for each case, so no earlier load can affect the result.
    render::FontAtlas atlas;
    EXPECT_FALSE(atlas.Load(file, why)) << c.what;
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
    EXPECT_FALSE(atlas.Loaded()) << c.what;
    // Without an atlas nothing is laid out, and nothing breaks.
    render::TextLayout layout(atlas);
    std::vector<render::GlyphQuad> quads;
    layout.LayOut("Play", 40, {{0, 0}, {100, 50}}, eng::TextAlign::MiddleCentre, true, quads);
    EXPECT_TRUE(quads.empty()) << c.what;
  }
}

}  // namespace
