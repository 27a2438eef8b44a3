/*
 * Scans C++ source once from front to back and gathers the code points above ASCII that its
 * literals spell, each with the place of its first use. The main loop looks at the current
 * character and hands over to a routine that skips a comment or number, passes a word, or reads a
 * literal; each moves the shared position past what it took. Literals are first turned into UTF-8
 * bytes, then decoded and deduplicated in one place. Merge joins the lists of several sources
 * under the same rule.
 */
#include "tools/font-baker/GlyphSources.h"

#include <algorithm>
#include <cctype>

#include "render/FontAtlas.h"

namespace fontbake {
namespace {

bool IsIdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

bool IsOctal(char c) { return c >= '0' && c <= '7'; }
bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }
unsigned HexValue(char c) {
  return std::isdigit(static_cast<unsigned char>(c))
             ? static_cast<unsigned>(c - '0')
             : static_cast<unsigned>(std::tolower(static_cast<unsigned char>(c)) - 'a' + 10);
}

// U+00E1 takes the two-byte branch: 0xC0 | 3 gives C3 and 0x80 | 0x21 gives A1, the same bytes the
// letter has when typed directly in a UTF-8 source.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Reads C++ source text, collecting the bytes each literal stands for.
class LiteralReader {
 public:
  LiteralReader(std::string_view source, std::string_view fileName) : s_(source), file_(fileName) {}

  std::vector<WantedGlyph> Read() {
    while (at_ < s_.size()) {
      const char c = s_[at_];
      if (c == '\n') {
        ++line_;
        ++at_;
      } else if (StartsWith("//")) {
        while (at_ < s_.size() && s_[at_] != '\n') ++at_;
      } else if (StartsWith("/*")) {
        SkipBlockComment();
      } else if (c == '"' || c == '\'') {
        Quoted(c);
      } else if (std::isdigit(static_cast<unsigned char>(c))) {
        // Tested before words, because IsIdentifierChar accepts digits too.
        SkipNumber();
      } else if (IsIdentifierChar(c)) {
        Identifier();
      } else {
        ++at_;
      }
    }
    return std::move(found_);
  }

 private:
  bool StartsWith(std::string_view text) const { return s_.substr(at_, text.size()) == text; }

  void SkipBlockComment() {
    const std::size_t end = s_.find("*/", at_ + 2);
    const std::size_t stop = end == std::string_view::npos ? s_.size() : end + 2;
    line_ += static_cast<int>(std::count(s_.begin() + at_, s_.begin() + stop, '\n'));
    at_ = stop;
  }

  // 1'000'000 and 0x1p-3: a digit separator is not a character literal.
  void SkipNumber() {
    for (const std::size_t start = at_; at_ < s_.size();) {
      const char c = s_[at_];
      // The space stands in at the first character, so nothing before the number is looked at. In
      // 1e+5 the plus follows e and stays in the number; in 1+5 it ends it.
      const char before = at_ > start ? s_[at_ - 1] : ' ';
      const bool exponentSign = (c == '+' || c == '-') &&
                                (before == 'e' || before == 'E' || before == 'p' || before == 'P');
      if (!IsIdentifierChar(c) && c != '.' && c != '\'' && !exponentSign) break;
      ++at_;
    }
  }

  // A word; a literal's prefix (u8, u, U, L, and R for a raw string) when a quote follows.
  void Identifier() {
    const std::size_t start = at_;
    while (at_ < s_.size() && IsIdentifierChar(s_[at_])) ++at_;
    // Taking the word whole keeps the 8 of u8 from reaching SkipNumber, which would swallow the
    // quote in u8'a'.
    const std::string_view word = s_.substr(start, at_ - start);
    if (at_ >= s_.size()) return;
    const char next = s_[at_];
    const bool raw = !word.empty() && word.back() == 'R';
    const std::string_view prefix = raw ? word.substr(0, word.size() - 1) : word;
    const bool isPrefix =
        prefix.empty() || prefix == "u8" || prefix == "u" || prefix == "U" || prefix == "L";
    // Read goes on at the character after the word, so a quote there still opens an ordinary
    // literal.
    if (!isPrefix) return;
    if (raw && next == '"') {
      RawString();
    } else if (!raw && (next == '"' || next == '\'')) {
      Quoted(next);
    }
  }

  // R"delimiter( ... )delimiter": no escapes, may span lines.
  void RawString() {
    const int startLine = line_;
    const std::size_t open = s_.find('(', at_);
    if (open == std::string_view::npos) {
      at_ = s_.size();
      return;
    }
    // For R"x(a)x" the closing is )x", so a bare )" inside the text does not end it.
    const std::string closing =
        std::string(")").append(s_.substr(at_ + 1, open - at_ - 1)).append("\"");
    const std::size_t end = s_.find(closing, open + 1);
    const std::size_t stop = end == std::string_view::npos ? s_.size() : end;
    Collect(s_.substr(open + 1, stop - open - 1), startLine);
    line_ += static_cast<int>(std::count(s_.begin() + at_, s_.begin() + stop, '\n'));
    at_ = std::min(s_.size(), stop + closing.size());
  }

  // "..." or '...', with escapes; a line's end closes a broken one.
  void Quoted(char quote) {
    std::string bytes;
    ++at_;
    // A newline that ends the loop is left unread, so that Read counts it.
    while (at_ < s_.size() && s_[at_] != quote && s_[at_] != '\n') {
      if (s_[at_] != '\\' || at_ + 1 >= s_.size()) {
        bytes += s_[at_++];
        continue;
      }
      const char kind = s_[at_ + 1];
      at_ += 2;
      if (kind == 'x') {
        unsigned value = 0;
        while (at_ < s_.size() && IsHex(s_[at_])) value = value * 16 + HexValue(s_[at_++]);
        // Bytes are gathered raw: \xC3\xA1 becomes two bytes here and one code point, U+00E1, only
        // when Collect decodes them together.
        bytes += static_cast<char>(value & 0xFF);
      } else if (IsOctal(kind)) {
        unsigned value = static_cast<unsigned>(kind - '0');
        // The first digit is already in value, so at most two more follow: \303 gives 3, 24, then
        // 195, which is C3.
        for (int i = 0; i < 2 && at_ < s_.size() && IsOctal(s_[at_]); ++i) {
          value = value * 8 + static_cast<unsigned>(s_[at_++] - '0');
        }
        bytes += static_cast<char>(value & 0xFF);
      } else if (kind == 'u' || kind == 'U') {
        const std::size_t digits = kind == 'u' ? 4 : 8;
        char32_t value = 0;
        std::size_t read = 0;
        for (; read < digits && at_ < s_.size() && IsHex(s_[at_]); ++read) {
          value = value * 16 + HexValue(s_[at_++]);
        }
        if (read == digits) AppendUtf8(bytes, value);
      } else if (kind == '\n') {
        ++line_;  // a line continued inside the literal
      }
      // Other escapes (\n, \t, \", \\ ...) stand for ASCII, which is always baked.
    }
    if (at_ < s_.size() && s_[at_] == quote) ++at_;
    Collect(bytes, line_);
  }

  void Collect(std::string_view bytes, int line) {
    // The loop has no step of its own: it relies on NextCodepoint moving at forward.
    for (std::size_t at = 0; at < bytes.size();) {
      const char32_t c = render::NextCodepoint(bytes, at);
      if (c < 0x80) continue;
      const auto same = [c](const WantedGlyph& g) { return g.codepoint == c; };
      if (std::none_of(found_.begin(), found_.end(), same)) {
        found_.push_back({c, std::string(file_) + ":" + std::to_string(line)});
      }
    }
  }

  // Both views borrow the caller's text, which must outlive the reader; each found glyph gets its
  // own copy of the name.
  std::string_view s_;
  std::string_view file_;
  std::size_t at_ = 0;
  int line_ = 1;
  std::vector<WantedGlyph> found_;
};

}  // namespace

std::vector<WantedGlyph> LiteralCodepoints(std::string_view source, std::string_view fileName) {
  return LiteralReader(source, fileName).Read();
}

void Merge(std::vector<WantedGlyph>& into, const std::vector<WantedGlyph>& more) {
  for (const WantedGlyph& glyph : more) {
    const auto same = [&](const WantedGlyph& g) { return g.codepoint == glyph.codepoint; };
    // The search covers what this loop has already added, so a repeat within more is dropped too.
    if (std::none_of(into.begin(), into.end(), same)) into.push_back(glyph);
  }
}

}  // namespace fontbake
