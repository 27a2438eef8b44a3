// The icon painter, a step of the browser build: draws the game's home-screen icons.
//
//   icon-painter --font ui-font.json --out FOLDER
//
// Writes icon-192.png and icon-512.png (rounded, for the web app manifest), their full-bleed
// maskable cuts icon-maskable-192.png and icon-maskable-512.png, and apple-touch-icon.png
// (180 pixels, square and opaque). Exit 1 on a failure.

#include <cstdio>
#include <filesystem>
#include <string>

#include <stb_image_write.h>

#include "render/FontAtlas.h"
#include "tools/icon-painter/IconPainter.h"

namespace {

int Fail(const std::string& why) {
  std::fprintf(stderr, "icon-painter: %s\n", why.c_str());
  return 1;
}

struct Output {
  const char* name;
  int size;
  icons::Cut cut;
};

constexpr Output kOutputs[] = {
    {"icon-192.png", 192, icons::Cut::Rounded},
    {"icon-512.png", 512, icons::Cut::Rounded},
    {"icon-maskable-192.png", 192, icons::Cut::Maskable},
    {"icon-maskable-512.png", 512, icons::Cut::Maskable},
    {"apple-touch-icon.png", 180, icons::Cut::Opaque},
};

}  // namespace

int main(int argc, char** argv) {
  std::string fontFile, outFolder;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--font" && i + 1 < argc) {
      fontFile = argv[++i];
    } else if (arg == "--out" && i + 1 < argc) {
      outFolder = argv[++i];
    } else {
      return Fail("usage: icon-painter --font ui-font.json --out FOLDER");
    }
  }
  if (fontFile.empty() || outFolder.empty()) {
    return Fail("usage: icon-painter --font ui-font.json --out FOLDER");
  }
  render::FontAtlas font;
  std::string why;
  if (!font.Load(fontFile, why)) return Fail(why);
  if (!font.Has(U'Z')) return Fail(fontFile + " has no letter Z");
  std::error_code error;
  std::filesystem::create_directories(outFolder, error);
  stbi_write_png_compression_level = 9;
  stbi_write_force_png_filter = 2;
  for (const Output& output : kOutputs) {
    const icons::Icon icon = icons::PaintIcon(output.size, output.cut, font);
    const std::string file = (std::filesystem::path(outFolder) / output.name).string();
    if (!stbi_write_png(file.c_str(), icon.size, icon.size, 4, icon.rgba.data(), icon.size * 4)) {
      return Fail("cannot write " + file);
    }
  }
  return 0;
}
