// The font baker, a step of the build: bakes the UI font's distance-field atlas for the
// letters the game can show.
//
//   font-baker --font FONT.ttf --out ui-font.json [--pixels N] SOURCE...
//
// Bakes every printable ASCII letter and each letter beyond ASCII found in the literals of
// the SOURCE files (the game's text table and the words in its code), and writes
// ui-font.json with ui-font.sdf beside it. A letter the font lacks is named on stderr and in
// the atlas's "missing" list; the game then draws it as a box. Exit 1 on a failure.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "render/BakedFont.h"
#include "tools/font-baker/FontBaker.h"
#include "tools/font-baker/GlyphSources.h"

namespace {

bool ReadFile(const std::string& name, std::vector<unsigned char>& bytes) {
  std::ifstream in(name, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

int Fail(const std::string& why) {
  std::fprintf(stderr, "font-baker: %s\n", why.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string fontFile, outFile;
  fontbake::BakeSettings settings;
  std::vector<std::string> sources;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--font" && hasValue) {
      fontFile = argv[++i];
    } else if (arg == "--out" && hasValue) {
      outFile = argv[++i];
    } else if (arg == "--pixels" && hasValue) {
      settings.basePixels = std::strtof(argv[++i], nullptr);
    } else if (arg.rfind("--", 0) == 0) {
      return Fail("unknown flag " + arg);
    } else {
      sources.push_back(arg);
    }
  }
  if (fontFile.empty() || outFile.empty() || !(settings.basePixels >= 8.0f)) {
    return Fail("usage: font-baker --font FONT.ttf --out ui-font.json [--pixels N] SOURCE...");
  }

  std::vector<fontbake::WantedGlyph> wanted;
  for (const std::string& source : sources) {
    std::vector<unsigned char> text;
    if (!ReadFile(source, text)) return Fail("cannot read " + source);
    const std::string_view view(reinterpret_cast<const char*>(text.data()), text.size());
    fontbake::Merge(wanted, fontbake::LiteralCodepoints(view, source));
  }
  std::vector<unsigned char> font;
  if (!ReadFile(fontFile, font)) return Fail("cannot read the font " + fontFile);
  render::BakedFont baked;
  std::string why;
  if (!fontbake::BakeFont(font, wanted, settings, baked, why)) return Fail(fontFile + ": " + why);
  for (const render::MissingGlyph& m : baked.missing) {
    std::fprintf(stderr, "font-baker: %s has no glyph for U+%04X (%s); the game draws a box\n",
                 fontFile.c_str(), static_cast<unsigned>(m.codepoint), m.where.c_str());
  }
  if (!render::WriteBakedFont(baked, outFile, why)) return Fail(why);
  std::printf("font-baker: %zu glyphs (%zu beyond ASCII from %zu sources), %dx%d -> %s\n",
              baked.glyphs.size(), wanted.size(), sources.size(), baked.width, baked.height,
              outFile.c_str());
  return 0;
}
