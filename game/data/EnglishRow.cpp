/*
 * Holds one cell's trimmed text as its own copy and hands out views into it, which are valid only
 * while the row lives.
 */
#include "game/data/EnglishRow.h"

#include "game/data/CellText.h"

// The id is dropped here; English keeps it in rowNames.
EnglishRow::EnglishRow(std::string_view /*id*/, std::string_view text) : text_(TrimCell(text)) {}

std::string_view EnglishRow::GetStringData(std::string_view colID) const {
  return colID == kColumnId ? std::string_view(text_) : std::string_view();
}

std::string_view EnglishRow::GetStringDataByIndex(int index) const {
  return index == 0 ? std::string_view(text_) : std::string_view();
}

std::string EnglishRow::ToString() const {
  std::string text = "{";
  text += kColumnId;
  text += " : ";
  text += text_;
  text += "} ";
  return text;
}
