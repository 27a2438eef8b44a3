#pragma once
// Which letters the game can show beyond printable ASCII: those in the string and character
// literals of its source files (the text table, the words written in code). Comments and
// the rest of the code do not count.

#include <string>
#include <string_view>
#include <vector>

namespace fontbake {

struct WantedGlyph {
  char32_t codepoint = 0;
  std::string where;  // FILE:LINE of its first use
};

// The code points above U+007F in the literals of C++ source text, each once, in the order
// of their first use. Escapes (\xC3\xA1, \u00E1, \U000000E1) count as what they spell.
std::vector<WantedGlyph> LiteralCodepoints(std::string_view source, std::string_view fileName);

// Adds the glyphs of `more` that `into` lacks, keeping the first use of each.
void Merge(std::vector<WantedGlyph>& into, const std::vector<WantedGlyph>& more);

}  // namespace fontbake
