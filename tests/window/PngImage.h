#pragma once
// Reads back a PNG the game wrote: its size, how many colours it holds, how much of it the
// commonest colour covers, a hash of its pixels (two pictures that differ anywhere hash
// differently, as good as surely) and the pixels themselves.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <vector>

#include <stb_image.h>

namespace zxtest {

struct PngImage {
  int width = 0;
  int height = 0;
  std::size_t colours = 0;      // distinct RGB values
  std::uint64_t hash = 0;       // FNV-1a of the RGB bytes
  double commonestShare = 0.0;  // of the pixels, how many have the commonest colour
  bool read = false;
  std::vector<unsigned char> rgb;  // row by row from the top left, three bytes a pixel

  struct Rgb {
    int r = 0, g = 0, b = 0;
  };
  Rgb At(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

inline PngImage ReadPng(const std::filesystem::path& file) {
  PngImage image;
  int channels = 0;
  unsigned char* data = stbi_load(file.string().c_str(), &image.width, &image.height, &channels, 3);
  if (!data) return image;
  image.read = true;
  std::map<std::uint32_t, std::size_t> seen;
  const std::size_t count = static_cast<std::size_t>(image.width) * image.height;
  image.hash = 14695981039346656037ull;
  for (std::size_t i = 0; i < count * 3; ++i) {
    image.hash = (image.hash ^ data[i]) * 1099511628211ull;
  }
  for (std::size_t i = 0; i < count; ++i) {
    ++seen[static_cast<std::uint32_t>(data[i * 3]) << 16 |
           static_cast<std::uint32_t>(data[i * 3 + 1]) << 8 | data[i * 3 + 2]];
  }
  image.colours = seen.size();
  std::size_t commonest = 0;
  for (const auto& [colour, n] : seen) commonest = std::max(commonest, n);
  image.commonestShare = count ? static_cast<double>(commonest) / static_cast<double>(count) : 0.0;
  image.rgb.assign(data, data + count * 3);
  stbi_image_free(data);
  return image;
}

}  // namespace zxtest
