#pragma once
// One row of the text table: a single text cell, column id "TEXT".

#include <string>
#include <string_view>

#include "game/data/ITableRow.h"

class EnglishRow final : public ITableRow {
 public:
  static constexpr std::string_view kColumnId = "TEXT";

  // Keeps the text (without leading and trailing white space), not the id.
  EnglishRow(std::string_view id, std::string_view text);

  // The text for the column id "TEXT" exactly; the empty text for anything else.
  std::string_view GetStringData(std::string_view colID) const override;
  // The text for index 0; the empty text for any other index.
  std::string_view GetStringDataByIndex(int index) const;
  std::string_view operator[](int index) const { return GetStringDataByIndex(index); }
  int Length() const { return 1; }

  // "{TEXT : <text>} " (one blank at the end).
  std::string ToString() const;

 private:
  std::string text_;
};
