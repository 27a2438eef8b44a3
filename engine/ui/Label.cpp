/*
 * Writes numbers into labels by way of a stack buffer and SetText.
 */
#include "engine/ui/Label.h"

#include <charconv>

namespace eng {

void Label::SetNumber(std::int64_t value) {
  // An int64 needs at most 20 characters, sign included, so to_chars cannot run out of room.
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof(digits), value);
  SetText(std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)));
}

}  // namespace eng
