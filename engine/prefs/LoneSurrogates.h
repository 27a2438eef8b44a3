#pragma once
// Texts may hold lone UTF-16 surrogates: the browser's local storage keeps any string of
// UTF-16 code units, and reaches the store as WTF-8 (UTF-8 that also encodes a lone
// surrogate, U+D800 to U+DFFF, as its three bytes ED A0..BF 80..BF). The JSON library takes
// only UTF-8, so the preference text hides such surrogates behind private-use characters
// that the text does not hold (one block of 2048 in planes 15 and 16), and brings them back
// after reading or writing: every text round-trips byte for byte.

#include <optional>
#include <string>
#include <string_view>

namespace eng::lonesurrogates {

// Whether `text` holds a WTF-8 surrogate.
bool Holds(std::string_view text);

// The first code point of a block of 2048 private-use characters that `text` does not
// hold; none in the unlikely case that it holds some of every such block.
std::optional<char32_t> FreeBlock(std::string_view text);

// Surrogate U+D800 + n becomes `block` + n, and back.
std::string Hide(std::string_view text, char32_t block);
std::string Restore(std::string_view text, char32_t block);

}  // namespace eng::lonesurrogates
