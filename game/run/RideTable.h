#pragma once
// The ride's reads of the two built-in tables: a balancing cell by the integer or decimal
// rule, and a text of the text table. Read at the moment of use; nothing here allocates.
// A cell that cannot be read is logged and gives `fallback`.

#include <cstdint>
#include <string_view>

#include "game/data/English.h"
#include "game/data/MotoBalanceamento.h"

namespace ridetable {

using Row = MotoBalanceamento::rowIds;

std::int32_t Integer(Row row, std::string_view column, std::int32_t fallback = 0);
float Decimal(Row row, std::string_view column, float fallback = 0.0f);
// The text of a text-table row (the empty text when it has none).
std::string_view Text(English::rowIds row);

}  // namespace ridetable
