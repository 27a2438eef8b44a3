#pragma once
// Reads back a PNG the game wrote: its size and how many colours it holds.

#include <cstdint>
#include <filesystem>
#include <set>

#include <stb_image.h>

namespace zxtest {

struct PngImage {
  int width = 0;
  int height = 0;
  std::size_t colours = 0;  // distinct RGB values
  bool read = false;
};

inline PngImage ReadPng(const std::filesystem::path& file) {
  PngImage image;
  int channels = 0;
  unsigned char* data = stbi_load(file.string().c_str(), &image.width, &image.height, &channels, 3);
  if (!data) return image;
  image.read = true;
  std::set<std::uint32_t> seen;
  const std::size_t count = static_cast<std::size_t>(image.width) * image.height;
  for (std::size_t i = 0; i < count; ++i) {
    seen.insert(static_cast<std::uint32_t>(data[i * 3]) << 16 |
                static_cast<std::uint32_t>(data[i * 3 + 1]) << 8 | data[i * 3 + 2]);
  }
  image.colours = seen.size();
  stbi_image_free(data);
  return image;
}

}  // namespace zxtest
