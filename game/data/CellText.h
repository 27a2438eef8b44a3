#pragma once
// White space as the tables and the saved lists understand it: blank, tab, line feed,
// vertical tab, form feed, carriage return. Fixed here so no reader depends on the locale.

#include <string_view>

inline bool IsCellSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// `text` without its leading and trailing white space.
inline std::string_view TrimCell(std::string_view text) {
  while (!text.empty() && IsCellSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsCellSpace(text.back())) text.remove_suffix(1);
  return text;
}
