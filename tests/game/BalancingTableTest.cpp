/*
 * Pins down the bike balance table: ten rows of twelve text cells, held in one shared instance.
 * The tests reach a row by name or id, then its cells by column id, by index or as one printed
 * text, and expect the routes to agree. Lookups that fail must return null for a row or an empty
 * string for a cell, and a failed row lookup must also log an error, so those tests capture the
 * log. The cells are only text until a NumberRules reader is applied, and the last test fixes
 * which reader suits which column.
 */
#include "game/data/MotoBalanceamento.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "game/data/NumberRules.h"

namespace {

using Id = MotoBalanceamento::rowIds;

// Throws instead of returning null, so a mistyped name fails the test with that name in the
// message rather than dereferencing a null pointer. The reference points into the shared table, so
// it stays usable after the call.
const MotoBalanceamentoRow& Row(std::string_view name) {
  const MotoBalanceamentoRow* row = MotoBalanceamento::Instance().GetRow(name);
  if (row == nullptr) throw std::logic_error("no row " + std::string(name));
  return *row;
}

// Rows, rowNames and the rowIds values must all keep the same order. The loop casts its index to
// an id, so a row inserted in the middle of only one of the three fails here.
TEST(MotoBalanceamento, IsOneSharedTableOfTenRows) {
  const MotoBalanceamento& table = MotoBalanceamento::Instance();
  EXPECT_EQ(&table, &MotoBalanceamento::Instance());
  // Stops the test on a wrong size, because the loop below indexes Rows up to 9.
  ASSERT_EQ(table.Rows.size(), 10u);
  const char* names[] = {"moto0",           "moto1",         "moto2",      "moto3", "pointprice",
                         "pointpricemulti", "attristandard", "attripoint", "combo", "coin"};
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(table.rowNames[i], names[i]);
    EXPECT_EQ(table.GetRow(names[i]), &table.Rows[i]) << names[i];
    EXPECT_EQ(table.GetRow(static_cast<Id>(i)), &table.Rows[i]) << names[i];
    EXPECT_EQ(table.GetGenRow(names[i]), &table.Rows[i]) << names[i];
    EXPECT_EQ(table.GetGenRow(static_cast<Id>(i)), &table.Rows[i]) << names[i];
  }
  // The same lookup through the base interface must reach the same row object, not a copy.
  const ITableDB& generic = table;
  EXPECT_EQ(generic.GetGenRow("coin"), table.GetRow(Id::coin));
}

// Every cell of every row, in column order, through the row's text form.
TEST(MotoBalanceamento, HoldsTheShippedContents) {
  // Each cell prints as its column id and value in braces followed by a space, the last one
  // included, so every expected text ends in a space. An empty cell still prints its id, as in
  // "{NOME : } ".
  const std::pair<const char*, const char*> rows[] = {
      {"moto0",
       "{NOME : Scooter} {MAX SPEED : 3} {ACCELERATION : 2} {HANDLING : 4} {BRAKING : 6} "
       "{MAX SPEED LIMIT : 6} {ACCELERATION LIMIT : 6} {HANDLING LIMIT : 4} "
       "{BRAKING LIMIT : 9} {MAX PSEED : 86} {PRICE : 0} {COLOR PRICE : 600} "},
      {"moto1",
       "{NOME : Custom} {MAX SPEED : 4} {ACCELERATION : 3} {HANDLING : 5} {BRAKING : 5} "
       "{MAX SPEED LIMIT : 8} {ACCELERATION LIMIT : 6} {HANDLING LIMIT : 10} "
       "{BRAKING LIMIT : 10} {MAX PSEED : 99} {PRICE : 3,500} {COLOR PRICE : 600} "},
      {"moto2",
       "{NOME : Off-Road} {MAX SPEED : 6} {ACCELERATION : 6} {HANDLING : 7} {BRAKING : 6} "
       "{MAX SPEED LIMIT : 9} {ACCELERATION LIMIT : 9} {HANDLING LIMIT : 10} "
       "{BRAKING LIMIT : 10} {MAX PSEED : 106} {PRICE : 12,500} {COLOR PRICE : 600} "},
      {"moto3",
       "{NOME : Sport} {MAX SPEED : 7} {ACCELERATION : 7} {HANDLING : 5} {BRAKING : 6} "
       "{MAX SPEED LIMIT : 10} {ACCELERATION LIMIT : 10} {HANDLING LIMIT : 9} "
       "{BRAKING LIMIT : 9} {MAX PSEED : 113} {PRICE : 34,000} {COLOR PRICE : 600} "},
      {"pointprice",
       "{NOME : } {MAX SPEED : 250} {ACCELERATION : 300} {HANDLING : 250} {BRAKING : 270} "
       "{MAX SPEED LIMIT : } {ACCELERATION LIMIT : } {HANDLING LIMIT : } {BRAKING LIMIT : } "
       "{MAX PSEED : } {PRICE : } {COLOR PRICE : } "},
      {"pointpricemulti",
       "{NOME : } {MAX SPEED : 0.7} {ACCELERATION : 0.7} {HANDLING : 0.7} {BRAKING : 0.7} "
       "{MAX SPEED LIMIT : } {ACCELERATION LIMIT : } {HANDLING LIMIT : } {BRAKING LIMIT : } "
       "{MAX PSEED : } {PRICE : } {COLOR PRICE : } "},
      {"attristandard",
       "{NOME : } {MAX SPEED : 45} {ACCELERATION : 3} {HANDLING : 0.1} {BRAKING : 30} "
       "{MAX SPEED LIMIT : 40} {ACCELERATION LIMIT : 10} {HANDLING LIMIT : } "
       "{BRAKING LIMIT : } {MAX PSEED : } {PRICE : } {COLOR PRICE : } "},
      {"attripoint",
       "{NOME : } {MAX SPEED : 7} {ACCELERATION : 3} {HANDLING : 0.05} {BRAKING : 5} "
       "{MAX SPEED LIMIT : } {ACCELERATION LIMIT : } {HANDLING LIMIT : } {BRAKING LIMIT : } "
       "{MAX PSEED : } {PRICE : } {COLOR PRICE : } "},
      {"combo",
       "{NOME : } {MAX SPEED : 40} {ACCELERATION : 100} {HANDLING : 70} {BRAKING : 1.500} "
       "{MAX SPEED LIMIT : } {ACCELERATION LIMIT : 3} {HANDLING LIMIT : } "
       "{BRAKING LIMIT : 75} {MAX PSEED : } {PRICE : } {COLOR PRICE : } "},
      {"coin",
       "{NOME : } {MAX SPEED : 0.08} {ACCELERATION : } {HANDLING : } {BRAKING : } "
       "{MAX SPEED LIMIT : } {ACCELERATION LIMIT : } {HANDLING LIMIT : } {BRAKING LIMIT : } "
       "{MAX PSEED : } {PRICE : } {COLOR PRICE : } "},
  };
  for (const auto& [name, text] : rows) EXPECT_EQ(Row(name).ToString(), text) << name;
}

// An empty expected text covers two cases that GetStringData does not tell apart: a column that
// exists but holds nothing (combo's NOME) and an id that is no column (MAX_SPEED).
struct CellCase {
  const char* row;
  const char* column;
  const char* expected;
};

TEST(MotoBalanceamento, FindsCellsByExactColumnId) {
  // MAX PSEED and MAX SPEED are two separate columns, 113 and 7 for moto3, so neither spelling may
  // be merged into the other. The near misses show that case, underscores and a trailing space all
  // count.
  const CellCase cases[] = {
      {"moto3", "MAX PSEED", "113"},
      {"moto3", "MAX SPEED", "7"},
      {"moto3", "MAX_SPEED", ""},
      {"moto3", "max speed", ""},
      {"moto3", "_MAX_SPEED", ""},
      {"moto3", "MAX SPEED ", ""},
      {"moto3", "", ""},
      {"moto0", "NOME", "Scooter"},
      {"moto1", "PRICE", "3,500"},
      {"moto2", "COLOR PRICE", "600"},
      {"combo", "NOME", ""},
      {"combo", "BRAKING", "1.500"},
      {"combo", "BRAKING LIMIT", "75"},
      {"coin", "MAX SPEED", "0.08"},
      {"attristandard", "MAX SPEED LIMIT", "40"},
  };
  for (const CellCase& c : cases) {
    EXPECT_EQ(Row(c.row).GetStringData(c.column), c.expected) << c.row << " / " << c.column;
    const ITableRow& generic = Row(c.row);
    EXPECT_EQ(generic.GetStringData(c.column), c.expected) << c.row << " / " << c.column;
  }
}

// Valid indexes run from 0 to 11. The first one past the end and -1 give an empty string rather
// than an error.
TEST(MotoBalanceamento, FindsCellsByColumnIndex) {
  const MotoBalanceamentoRow& moto1 = Row("moto1");
  EXPECT_EQ(moto1.Length(), 12);
  EXPECT_EQ(moto1.GetStringDataByIndex(0), "Custom");
  EXPECT_EQ(moto1.GetStringDataByIndex(9), "99");
  EXPECT_EQ(moto1.GetStringDataByIndex(11), "600");
  EXPECT_EQ(moto1.GetStringDataByIndex(12), "");
  EXPECT_EQ(moto1.GetStringDataByIndex(-1), "");
  for (int i = -1; i <= 12; ++i) EXPECT_EQ(moto1[i], moto1.GetStringDataByIndex(i)) << i;
  // Ties each index to its column id, so reordering the cells without kColumnIds would fail. The
  // ids are indexed directly here, hence no out-of-range values as in the loop above.
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(moto1.GetStringDataByIndex(i),
              moto1.GetStringData(MotoBalanceamentoRow::kColumnIds[i]))
        << i;
  }
}

// Spaces, tabs and line breaks are trimmed from both ends when the row is built, while inner
// characters such as the comma in "3,500" stay. The fourth cell, a single space, ends up empty.
TEST(MotoBalanceamento, RowKeepsItsCellsWithoutSurroundingWhiteSpace) {
  const MotoBalanceamentoRow row(
      "test", {" Scooter ", "\t3", "2\n", " ", "", "6", "6", "4", "9", "86", " 3,500 ", "600"});
  EXPECT_EQ(row.GetStringData("NOME"), "Scooter");
  EXPECT_EQ(row.GetStringData("MAX SPEED"), "3");
  EXPECT_EQ(row.GetStringData("ACCELERATION"), "2");
  EXPECT_EQ(row.GetStringData("HANDLING"), "");
  EXPECT_EQ(row.GetStringData("PRICE"), "3,500");
}

// Names are compared exactly: no case folding and no trimming, unlike the cells. "9" is refused
// too, although 9 is a valid id, because a number written as text is not a row name.
TEST(MotoBalanceamento, NameThatIsNoRowIdGivesNoRowAndLogs) {
  const char* names[] = {"Coin", "COIN", "Moto0", "moto4", "moto", " coin", "coin ", "9", ""};
  for (const char* name : names) {
    // A new capture for each name keeps the count at two: one error from GetRow and one from
    // GetGenRow.
    eng::LogCapture capture;
    EXPECT_EQ(MotoBalanceamento::Instance().GetRow(name), nullptr) << name;
    EXPECT_EQ(MotoBalanceamento::Instance().GetGenRow(name), nullptr) << name;
    ASSERT_EQ(capture.Count(eng::LogLevel::Error), 2u) << name;
    EXPECT_EQ(capture.Entries()[0].message,
              std::string(name) + " is not a member of the rowIds enumeration.");
  }
}

// 10 is the first id past the last row and -1 the first below it. The message repeats the number,
// so for 10 it starts "10 not found" and goes on to name index 10.
TEST(MotoBalanceamento, IdWithoutRowGivesNoRowAndLogs) {
  for (const int id : {10, -1, 1000}) {
    eng::LogCapture capture;
    EXPECT_EQ(MotoBalanceamento::Instance().GetRow(static_cast<Id>(id)), nullptr);
    EXPECT_EQ(MotoBalanceamento::Instance().GetGenRow(static_cast<Id>(id)), nullptr);
    ASSERT_EQ(capture.Count(eng::LogLevel::Error), 2u) << id;
    const std::string value = std::to_string(id);
    EXPECT_EQ(capture.Entries()[0].message,
              value + " not found: MotoBalanceamento has no row at index " + value +
                  " (its rows are 0 to 9).");
  }
}

// The returned rows are ignored on purpose; only the silence of a successful lookup by name and by
// id is checked.
TEST(MotoBalanceamento, FoundRowsLogNothing) {
  eng::LogCapture capture;
  MotoBalanceamento::Instance().GetRow("coin");
  MotoBalanceamento::Instance().GetRow(Id::moto3);
  EXPECT_TRUE(capture.Entries().empty());
}

// Each reader's rule on the cells it reads gives the intended number.
TEST(MotoBalanceamento, CellsReadAsTheirRules) {
  // The point is a decimal mark, so "1.500" reads as 1.5 and not as 1500. The comparison is exact
  // because 1.5 has an exact float value.
  EXPECT_EQ(NumberRules::ReadDecimal(Row("combo").GetStringData("BRAKING")), 1.5f);
  EXPECT_EQ(NumberRules::ReadInteger(Row("combo").GetStringData("BRAKING LIMIT")), 75);
  EXPECT_EQ(NumberRules::ReadInteger(Row("combo").GetStringData("MAX SPEED")), 40);
  EXPECT_EQ(NumberRules::ReadDecimal(Row("attripoint").GetStringData("HANDLING")), 0.05f);
  EXPECT_EQ(NumberRules::ReadDecimal(Row("coin").GetStringData("MAX SPEED")), 0.08f);
  EXPECT_EQ(NumberRules::ReadDecimal(Row("pointpricemulti").GetStringData("BRAKING")), 0.7f);
  // In prices the comma groups thousands: "12,500" reads as 12500. That is why PRICE goes through
  // ReadPrice, while COLOR PRICE, a plain "600", goes through ReadInteger.
  const std::pair<const char*, float> prices[] = {
      {"moto0", 0.0f}, {"moto1", 3500.0f}, {"moto2", 12500.0f}, {"moto3", 34000.0f}};
  for (const auto& [name, price] : prices) {
    EXPECT_EQ(NumberRules::ReadPrice(Row(name).GetStringData("PRICE")), price) << name;
    EXPECT_EQ(NumberRules::ReadInteger(Row(name).GetStringData("COLOR PRICE")), 600) << name;
  }
}

}  // namespace
