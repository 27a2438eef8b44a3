/*
 * Saves a baked font as two files and loads them back: an image of difference-coded pixels behind
 * a short header, and a JSON description that names it. Reading parses the description into the
 * caller's font, takes the size and pixels from the image it names, and last checks the glyph
 * cells against that size. Failures travel up as plain return values, and the two public functions
 * turn them into the reason text.
 */
#include "render/BakedFont.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace render {
namespace {

using nlohmann::json;

// Three decimals of a base pixel are finer than any screen shows, and keep the file short.
double Rounded(float value) { return std::round(static_cast<double>(value) * 1000.0) / 1000.0; }

// The order of these eight cells is the format: ReadGlyphRow picks them out by position, so both
// must change together.
json GlyphRow(const BakedGlyph& g) {
  return json::array({static_cast<std::uint32_t>(g.codepoint), g.x, g.y, g.width, g.height,
                      Rounded(g.offsetX), Rounded(g.offsetY), Rounded(g.advance)});
}

// The file's bytes through C's stdio: C++ streams bring a program all of the standard
// library's stream and locale code, a tenth of the browser build's download.
bool ReadText(const std::filesystem::path& file, std::string& text) {
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"),
                                                           &std::fclose);
  if (!in) return false;
  text.clear();
  char buffer[16384];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, in.get())) > 0;) {
    text.append(buffer, got);
  }
  // fread gives 0 both at the end and on an error; only ferror tells a broken read from a whole
  // file.
  return !std::ferror(in.get());
}

bool WriteText(const std::filesystem::path& file, const std::string& text) {
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (!out) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  // fclose comes first in the test so that the file is closed even after a failed write. Its
  // result counts because buffered bytes may be written out only then.
  return std::fclose(out) == 0 && written;
}

constexpr std::string_view kImageMagic = "ZXSDF1\n";
constexpr std::size_t kImageHeader = kImageMagic.size() + 8;
constexpr int kLargestImageSide = 8192;

void PutSide(std::string& out, int side) {
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((side >> shift) & 0xff);
}

// Undoes PutSide, which stores 1024 as 0, 4, 0, 0, by taking the last byte first. The cast keeps a
// byte of 0x80 or more from spreading its sign over the higher bits. The caller must have checked
// that four bytes are there. A side over the limit gives -1, which ReadImage refuses along with 0.
int SideAt(std::string_view bytes, std::size_t at) {
  std::uint32_t side = 0;
  for (int i = 3; i >= 0; --i) side = (side << 8) | static_cast<unsigned char>(bytes[at + i]);
  return side > kLargestImageSide ? -1 : static_cast<int>(side);
}

std::string ImageBytes(const BakedFont& font) {
  std::string out(kImageMagic);
  PutSide(out, font.width);
  PutSide(out, font.height);
  const auto width = static_cast<std::size_t>(font.width);
  for (std::size_t i = 0; i < font.pixels.size(); ++i) {
    // The top row has nothing above it and is stored as it is. Differences wrap: 10 under 200
    // gives -190, stored as 66, and reading makes 66 + 200 = 266, which is 10 again in one byte.
    const int above = i >= width ? font.pixels[i - width] : 0;
    out += static_cast<char>((font.pixels[i] - above) & 0xff);
  }
  return out;
}

bool ReadImage(std::string_view bytes, BakedFont& font) {
  if (bytes.size() < kImageHeader || bytes.substr(0, kImageMagic.size()) != kImageMagic) {
    return false;
  }
  const int width = SideAt(bytes, kImageMagic.size());
  const int height = SideAt(bytes, kImageMagic.size() + 4);
  if (width <= 0 || height <= 0) return false;
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  // The size must match exactly: a 4 x 2 image takes 15 + 8 = 23 bytes, and a file cut short or
  // with bytes added is refused before font is changed.
  if (bytes.size() != kImageHeader + count) return false;
  font.width = width;
  font.height = height;
  font.pixels.resize(count);
  const auto side = static_cast<std::size_t>(width);
  for (std::size_t i = 0; i < count; ++i) {
    // The pixel above is already decoded here, which is why the rows must be rebuilt from the top.
    const int above = i >= side ? font.pixels[i - side] : 0;
    font.pixels[i] = static_cast<std::uint8_t>((bytes[kImageHeader + i] + above) & 0xff);
  }
  return true;
}

// Run before any get<>() on the cells, since nlohmann throws when a value is of an unsuitable
// type.
bool IsNumberArray(const json& row, std::size_t size) {
  if (!row.is_array() || row.size() != size) return false;
  for (const json& cell : row) {
    if (!cell.is_number()) return false;
  }
  return true;
}

bool ReadGlyphRow(const json& row, BakedGlyph& g) {
  if (!IsNumberArray(row, 8) || row[0].get<double>() < 0.0) return false;
  g.codepoint = static_cast<char32_t>(row[0].get<std::uint32_t>());
  g.x = row[1].get<int>();
  g.y = row[2].get<int>();
  g.width = row[3].get<int>();
  g.height = row[4].get<int>();
  g.offsetX = row[5].get<float>();
  g.offsetY = row[6].get<float>();
  g.advance = row[7].get<float>();
  return true;
}

// A cell may end on the image's edge: in an image 512 wide, x 500 with width 12 fits and width 13
// does not.
bool InsideImage(const BakedGlyph& g, const BakedFont& font) {
  return g.x >= 0 && g.y >= 0 && g.width >= 0 && g.height >= 0 && g.x + g.width <= font.width &&
         g.y + g.height <= font.height;
}

bool ReadNumber(const json& object, const char* key, float& out) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_number()) return false;
  out = it->get<float>();
  return true;
}

}  // namespace

bool WriteBakedFont(const BakedFont& font, const std::filesystem::path& description,
                    std::string& whyNot) {
  // ui-font.json gives ui-font.sdf. Only the file name goes into the description, so the pair can
  // move to another folder together.
  std::filesystem::path image = description;
  image.replace_extension(".sdf");
  json glyphs = json::array();
  for (const BakedGlyph& g : font.glyphs) glyphs.push_back(GlyphRow(g));
  json kerning = json::array();
  for (const KerningPair& k : font.kerning) {
    kerning.push_back({static_cast<std::uint32_t>(k.left), static_cast<std::uint32_t>(k.right),
                       Rounded(k.amount)});
  }
  json missing = json::array();
  for (const MissingGlyph& m : font.missing) {
    missing.push_back({{"codepoint", static_cast<std::uint32_t>(m.codepoint)}, {"where", m.where}});
  }
  const json out = {{"image", image.filename().string()},
                    {"basePixels", Rounded(font.basePixels)},
                    {"ascent", Rounded(font.ascent)},
                    {"descent", Rounded(font.descent)},
                    {"lineGap", Rounded(font.lineGap)},
                    {"placeholder", GlyphRow(font.placeholder)},
                    {"glyphs", glyphs},
                    {"kerning", kerning},
                    {"missing", missing}};
  // Checked before either file is opened, as ImageBytes relies on the pixel count agreeing with
  // the sides.
  if (font.width <= 0 || font.height <= 0 ||
      font.pixels.size() != static_cast<std::size_t>(font.width) * font.height) {
    whyNot = "the atlas has no pixels";
    return false;
  }
  // The image is written first: if that fails, an existing description stays as it was.
  if (!WriteText(image, ImageBytes(font))) {
    whyNot = "cannot write " + image.string();
    return false;
  }
  if (!WriteText(description, out.dump() + '\n')) {
    whyNot = "cannot write " + description.string();
    return false;
  }
  return true;
}

bool ReadBakedFont(const std::filesystem::path& description, BakedFont& font, std::string& whyNot) {
  std::string text;
  if (!ReadText(description, text)) {
    whyNot = "cannot read the font atlas " + description.string();
    return false;
  }
  // With exceptions off, bad JSON yields a discarded value, which fails the is_object test below.
  const json in = json::parse(text, nullptr, false);
  const auto broken = [&](const std::string& what) {
    whyNot = description.string() + " is not a font atlas: " + what;
    return false;
  };
  if (!in.is_object()) return broken("not a JSON object");
  // From here on the caller's font is overwritten, so after a later failure it may be partly
  // filled; use it only when the result is true.
  font = BakedFont{};
  if (!ReadNumber(in, "basePixels", font.basePixels) || !ReadNumber(in, "ascent", font.ascent) ||
      !ReadNumber(in, "descent", font.descent) || !ReadNumber(in, "lineGap", font.lineGap) ||
      !(font.basePixels > 0.0f)) {
    return broken("no metrics");
  }
  const auto image = in.find("image");
  const auto glyphs = in.find("glyphs");
  const auto kerning = in.find("kerning");
  const auto placeholder = in.find("placeholder");
  if (image == in.end() || !image->is_string() || glyphs == in.end() || !glyphs->is_array() ||
      kerning == in.end() || !kerning->is_array() || placeholder == in.end()) {
    return broken("no image, glyphs, kerning or placeholder");
  }
  if (!ReadGlyphRow(*placeholder, font.placeholder)) return broken("a bad placeholder");
  for (const json& row : *glyphs) {
    BakedGlyph g;
    if (!ReadGlyphRow(row, g)) return broken("a bad glyph " + row.dump());
    font.glyphs.push_back(g);
  }
  for (const json& row : *kerning) {
    if (!IsNumberArray(row, 3) || row[0].get<double>() < 0.0 || row[1].get<double>() < 0.0) {
      return broken("a bad kerning pair " + row.dump());
    }
    font.kerning.push_back({static_cast<char32_t>(row[0].get<std::uint32_t>()),
                            static_cast<char32_t>(row[1].get<std::uint32_t>()),
                            row[2].get<float>()});
  }
  // Optional, and only a report: a malformed entry is skipped instead of failing the whole font.
  // The key is tested first because [] on a const json needs it to exist.
  if (const auto missing = in.find("missing"); missing != in.end() && missing->is_array()) {
    for (const json& m : *missing) {
      if (!m.is_object() || !m.contains("codepoint") || !m["codepoint"].is_number_unsigned()) {
        continue;
      }
      const auto where = m.find("where");
      font.missing.push_back(
          {static_cast<char32_t>(m["codepoint"].get<std::uint32_t>()),
           where != m.end() && where->is_string() ? where->get<std::string>() : std::string()});
    }
  }

  const std::filesystem::path imageFile = description.parent_path() / image->get<std::string>();
  std::string imageBytes;
  if (!ReadText(imageFile, imageBytes)) {
    whyNot = "cannot read the font atlas image " + imageFile.string();
    return false;
  }
  if (!ReadImage(imageBytes, font)) {
    whyNot = imageFile.string() + " is not a font atlas image (damaged or truncated)";
    return false;
  }
  // Cells can be checked only now, as the image's size comes from its own file.
  if (!InsideImage(font.placeholder, font)) return broken("the placeholder is off the image");
  for (const BakedGlyph& g : font.glyphs) {
    if (!InsideImage(g, font)) return broken("a glyph's cell is off the image");
  }
  return true;
}

}  // namespace render
