/*
 * Swaps three-byte surrogates for four-byte private-use characters and back, by a fixed offset
 * within one block of 2048. FreeBlock has to run on the text first, and the same block must go to
 * Hide and to Restore, since nothing in the output records it. Bytes that belong to no match are
 * copied as they are, so other malformed input passes through unchanged.
 */
#include "engine/prefs/LoneSurrogates.h"

#include <bitset>

namespace eng::lonesurrogates {
namespace {

constexpr char32_t kFirstSurrogate = 0xD800;
constexpr char32_t kBlockSize = 0x800;       // every surrogate, high and low
constexpr char32_t kFirstPrivate = 0xF0000;  // planes 15 and 16: 64 blocks
constexpr std::size_t kBlocks = 0x20000 / kBlockSize;

// Gives 0 past the end, which is neither a lead nor a continuation byte, so the checks that look
// ahead fail on a cut-off sequence without a length test.
unsigned char Byte(std::string_view text, std::size_t i) {
  return i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
}

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// A WTF-8 surrogate at `i`: ED A0..BF 80..BF.
bool SurrogateAt(std::string_view text, std::size_t i) {
  return Byte(text, i) == 0xED && (Byte(text, i + 1) & 0xE0) == 0xA0 &&
         IsContinuation(Byte(text, i + 2));
}

char32_t SurrogateValue(std::string_view text, std::size_t i) {
  // ED A0 81 gives 0xD000 | (0x20 << 6) | 0x01, which is 0xD801.
  return 0xD000 | ((Byte(text, i + 1) & 0x3F) << 6) | (Byte(text, i + 2) & 0x3F);
}

// A four-byte sequence at `i` and its code point (0 when there is none).
char32_t FourByteAt(std::string_view text, std::size_t i) {
  const unsigned char lead = Byte(text, i);
  if ((lead & 0xF8) != 0xF0 || !IsContinuation(Byte(text, i + 1)) ||
      !IsContinuation(Byte(text, i + 2)) || !IsContinuation(Byte(text, i + 3))) {
    return 0;
  }
  return ((lead & 0x07) << 18) | ((Byte(text, i + 1) & 0x3F) << 12) |
         ((Byte(text, i + 2) & 0x3F) << 6) | (Byte(text, i + 3) & 0x3F);
}

void AppendFourBytes(std::string& out, char32_t c) {
  out += static_cast<char>(0xF0 | (c >> 18));
  out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
  out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out += static_cast<char>(0x80 | (c & 0x3F));
}

void AppendSurrogate(std::string& out, char32_t c) {
  out += static_cast<char>(0xED);
  out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out += static_cast<char>(0x80 | (c & 0x3F));
}

void MarkBlocks(std::string_view text, std::bitset<kBlocks>& used) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t c = FourByteAt(text, i);
    if (c >= kFirstPrivate && c < kFirstPrivate + kBlocks * kBlockSize) {
      // U+F0900 lies 0x900 past the start, and 0x900 / 0x800 marks block 1.
      used.set((c - kFirstPrivate) / kBlockSize);
    }
  }
}

std::optional<char32_t> FirstFree(const std::bitset<kBlocks>& used) {
  for (std::size_t block = 0; block < kBlocks; ++block) {
    if (!used[block]) return kFirstPrivate + static_cast<char32_t>(block) * kBlockSize;
  }
  return std::nullopt;
}

}  // namespace

bool Holds(std::string_view text) {
  for (std::size_t i = text.find('\xED'); i != std::string_view::npos;
       i = text.find('\xED', i + 1)) {
    if (SurrogateAt(text, i)) return true;
  }
  return false;
}

std::optional<char32_t> FreeBlock(std::string_view text) {
  std::bitset<kBlocks> used;
  MarkBlocks(text, used);
  return FirstFree(used);
}

// A block that the text already uses would make Restore turn the text's own characters into
// surrogates.
std::string Hide(std::string_view text, char32_t block) {
  std::string out;
  // Each match grows from three bytes to four, so a third more is the largest size possible.
  out.reserve(text.size() + text.size() / 3);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (SurrogateAt(text, i)) {
      AppendFourBytes(out, block + (SurrogateValue(text, i) - kFirstSurrogate));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string Restore(std::string_view text, char32_t block) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t c = FourByteAt(text, i);
    if (c >= block && c < block + kBlockSize) {
      AppendSurrogate(out, kFirstSurrogate + (c - block));
      // With the loop's own ++i this steps over all four bytes.
      i += 3;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace eng::lonesurrogates
