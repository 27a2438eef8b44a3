/*
 * Checks the English text table: finding rows by id and by name, the order of the rows, and how a
 * single row hands out its text. The ids have gaps, so an id is not an index into Rows, and the
 * tests cover both sides of several gaps. A failed row lookup gives null and logs an error, which
 * the tests read through a LogCapture. A failed column lookup on a row gives an empty string
 * instead.
 */
#include "game/data/English.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/Log.h"

namespace {

using Id = English::rowIds;

// One expected row. The id is a plain int that the test casts to the enumeration, and the name
// doubles as the lookup key and the failure message.
struct TextCase {
  int id;
  const char* name;
  const char* text;
};

// Rows around each gap in the ids, the rows the ride reads, and the odd spellings.
const TextCase kTexts[] = {
    {0, "TXT_Play", "PLAY"},
    {8, "TXT_Gyro", "GYRO"},
    {10, "TXT_Garage", "GARAGE"},
    {12, "TXT_Purchased", "EQUIPPED"},
    {25, "TXT_Go", "GO!"},
    {26, "TXT_Well", "Wellcome!"},
    {31, "TXT_Fina", "Overtake"},
    {33, "TXT_Empinar", "Tilt"},
    {34, "TXT_TopSpeed", "Top Speed"},
    {36, "TXT_FullAttributes", "Sorry but you have reached the maximum value for this attribute."},
    {40, "TXT_Tap", "Tap to close"},
    {44, "TXT_Combo", "POINTS"},
    {52, "TXT_Tuto1",
     "In Zephyrax farther you go more points you will get! Dodge the cars closely and drive in "
     "one wheeling to gain more points."},
    {53, "TXT_Tuto2",
     "In the store you can purchase new motorcycle, colors or buy attributes to improve them. "
     "All of that using coins!"},
    {55, "TXT_MotoColors", "Moto Colors"},
    {57, "TXT_EquipTuto", "Equip your prefered moto!"},
    {58, "TXT_Lock", "LOCK"},            // the colour swatches' lock, after the shipped rows
    {59, "TXT_TooSteep", "TOO STEEP!"},  // the ride's own, after it
    {61, "TXT_NewBest", "NEW BEST!"},
    {62, "TXT_Balance", "BALANCE:"},
    {63, "TXT_ReviewTitle", "ENJOYING THE RIDE?"},
    {64, "TXT_ReviewQuestion",
     "Would you rate Zephyrax in the store? A few stars help other riders find the road."},
};

TEST(EnglishTable, FindsEachTextByIdAndByName) {
  const English& table = English::Instance();
  // Both calls must give the same object, since the rows are compared by address below.
  EXPECT_EQ(&table, &English::Instance());
  for (const TextCase& c : kTexts) {
    const EnglishRow* byId = table.GetRow(static_cast<Id>(c.id));
    ASSERT_NE(byId, nullptr) << c.name;
    EXPECT_EQ(byId->GetStringData("TEXT"), c.text) << c.name;
    // Compares pointers, not texts: all four ways of looking up have to reach the very same row,
    // so an equal copy would fail.
    EXPECT_EQ(table.GetRow(c.name), byId) << c.name;
    EXPECT_EQ(table.GetGenRow(c.name), byId) << c.name;
    EXPECT_EQ(table.GetGenRow(static_cast<Id>(c.id)), byId) << c.name;
  }
}

TEST(EnglishTable, HasOneRowPerNamedIdInIdOrder) {
  const English& table = English::Instance();
  ASSERT_EQ(table.Rows.size(), static_cast<std::size_t>(English::kRowCount));
  std::set<const EnglishRow*> seen;
  for (std::size_t i = 0; i < table.Rows.size(); ++i) {
    // rowNames and Rows run in parallel: the name at index i has to find the row at index i.
    EXPECT_EQ(table.GetRow(table.rowNames[i]), &table.Rows[i]) << table.rowNames[i];
    seen.insert(&table.Rows[i]);
  }
  // Walking the ids upwards meets the rows in order, once each.
  std::size_t next = 0;
  // The walk below also asks for the ids in the gaps, and each of those logs an error; the capture
  // collects them.
  eng::LogCapture capture;
  for (int id = 0; id <= English::kLargestId; ++id) {
    if (const EnglishRow* row = table.GetRow(static_cast<Id>(id))) {
      // Guards the index on the next line: an id that led to one row too many would otherwise read
      // past the end of Rows.
      ASSERT_LT(next, table.Rows.size());
      // `next` moves on when an id has a row and stands still over a gap. Id 10 follows id 8
      // directly, for instance, because 9 has no row.
      EXPECT_EQ(row, &table.Rows[next++]) << id;
    }
  }
  // Reaching the end means that no row is left without an id.
  EXPECT_EQ(next, table.Rows.size());
  EXPECT_EQ(seen.size(), table.Rows.size());
}

TEST(EnglishTable, IdWithoutRowGivesNoRowAndLogs) {
  // Five gaps inside the range, then the first id past the end and a negative one. The last two
  // must be turned down without reading outside the table.
  for (const int id : {9, 45, 48, 51, 56, English::kLargestId + 1, -1}) {
    eng::LogCapture capture;
    EXPECT_EQ(English::Instance().GetRow(static_cast<Id>(id)), nullptr) << id;
    EXPECT_EQ(English::Instance().GetGenRow(static_cast<Id>(id)), nullptr) << id;
    // GetRow and GetGenRow log one error each, and the capture is new for each id, so the count is
    // exactly 2. The first entry is the one from GetRow.
    ASSERT_EQ(capture.Count(eng::LogLevel::Error), 2u) << id;
    const std::string value = std::to_string(id);
    EXPECT_EQ(capture.Entries()[0].message,
              value + " not found: English has no row with id " + value + ".");
  }
}

TEST(EnglishTable, NameThatIsNoRowIdGivesNoRowAndLogs) {
  // Names have to match exactly: other capitals or a trailing space fail, and "9" is taken as a
  // name and not turned into an id.
  for (const char* name : {"Text", "txt_play", "TXT_play", "TXT_Play ", "9", ""}) {
    eng::LogCapture capture;
    EXPECT_EQ(English::Instance().GetRow(name), nullptr) << name;
    ASSERT_EQ(capture.Count(eng::LogLevel::Error), 1u) << name;
    EXPECT_EQ(capture.Entries()[0].message,
              std::string(name) + " is not a member of the rowIds enumeration.");
  }
}

TEST(EnglishTable, RowHasOneTextColumn) {
  const EnglishRow& go = *English::Instance().GetRow(Id::TXT_Go);
  EXPECT_EQ(go.Length(), 1);
  EXPECT_EQ(go.GetStringData("TEXT"), "GO!");
  // Column names are exact as well, and an unknown one gives an empty string. The index forms do
  // the same for anything but 0, negative numbers included.
  EXPECT_EQ(go.GetStringData("Text"), "");
  EXPECT_EQ(go.GetStringData("_TEXT"), "");
  EXPECT_EQ(go.GetStringData(""), "");
  EXPECT_EQ(go.GetStringDataByIndex(0), "GO!");
  EXPECT_EQ(go.GetStringDataByIndex(1), "");
  EXPECT_EQ(go.GetStringDataByIndex(-1), "");
  EXPECT_EQ(go[0], "GO!");
  EXPECT_EQ(go[1], "");
  // The expected string ends with a space after the closing brace.
  EXPECT_EQ(English::Instance().GetRow(Id::TXT_Tap)->ToString(), "{TEXT : Tap to close} ");
}

TEST(EnglishTable, RowKeepsItsTextWithoutSurroundingWhiteSpace) {
  // The constructor trims spaces, tabs and line breaks at both ends. White space inside the text
  // stays, as the double space in the next case shows.
  EXPECT_EQ(EnglishRow("TXT_Test", "  Tap to close \t\n").GetStringData("TEXT"), "Tap to close");
  EXPECT_EQ(EnglishRow("TXT_Test", " a  b ").ToString(), "{TEXT : a  b} ");
}

}  // namespace
