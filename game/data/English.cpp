/*
 * Keeps the text rows as one compile-time array and builds from it, once, what the lookups need:
 * the rows themselves, a list of names and a map from id value to position. Both GetRow overloads
 * reduce their key to a position in Rows, so the array, the names and the rows must share one
 * order. A key that finds no position is reported through TableErrors and gives null, which
 * callers have to check.
 */
#include "game/data/English.h"

#include <string>

#include "game/data/TableErrors.h"

namespace {

using Id = English::rowIds;

// The id is stored explicitly because id values have gaps, so a row's position cannot stand in for
// it. Both views point at string literals, which outlive the table.
struct RowData {
  Id id;
  std::string_view name;
  std::string_view text;
};

// Exactly as shipped, spelling included ("Wellcome!", "prefered").
constexpr std::array<RowData, English::kRowCount> kRows = {{
    {Id::TXT_Play, "TXT_Play", "PLAY"},
    {Id::TXT_Settings, "TXT_Settings", "SETTINGS"},
    {Id::TXT_Music, "TXT_Music", "MUSIC"},
    {Id::TXT_Sound, "TXT_Sound", "SOUND"},
    {Id::TXT_Back, "TXT_Back", "BACK"},
    {Id::TXT_Off, "TXT_Off", "OFF"},
    {Id::TXT_On, "TXT_On", "ON"},
    {Id::TXT_OnScreen, "TXT_OnScreen", "ON SCREEN"},
    {Id::TXT_Gyro, "TXT_Gyro", "GYRO"},
    {Id::TXT_Garage, "TXT_Garage", "GARAGE"},
    {Id::TXT_Buy, "TXT_Buy", "BUY"},
    {Id::TXT_Purchased, "TXT_Purchased", "EQUIPPED"},
    {Id::TXT_Equip, "TXT_Equip", "EQUIP"},
    {Id::TXT_MaxSpeed, "TXT_MaxSpeed", "Max Speed"},
    {Id::TXT_Accel, "TXT_Accel", "Acceleration"},
    {Id::TXT_Handling, "TXT_Handling", "Handling"},
    {Id::TXT_Braking, "TXT_Braking", "Braking"},
    {Id::TXT_WouldLike, "TXT_WouldLike", "WOULD YOU LIKE TO MAKE A PURCHASE?"},
    {Id::TXT_Yes, "TXT_Yes", "YES"},
    {Id::TXT_No, "TXT_No", "NO"},
    {Id::TXT_Cancel, "TXT_Cancel", "CANCEL"},
    {Id::TXT_NoMoney, "TXT_NoMoney", "YOU DO NOT HAVE ENOUGH MONEY."},
    {Id::TXT_NeedMore, "TXT_NeedMore", "Need more:"},
    {Id::TXT_Coins, "TXT_Coins", "COINS"},
    {Id::TXT_Go, "TXT_Go", "GO!"},
    {Id::TXT_Well, "TXT_Well", "Wellcome!"},
    {Id::TXT_Menu, "TXT_Menu", "MENU"},
    {Id::TXT_Score, "TXT_Score", "SCORE:"},
    {Id::TXT_MaxScore, "TXT_MaxScore", "HIGHSCORE:"},
    {Id::TXT_Results, "TXT_Results", "RESULTS"},
    {Id::TXT_Fina, "TXT_Fina", "Overtake"},
    {Id::TXT_Contra, "TXT_Contra", "Oncoming"},
    {Id::TXT_Empinar, "TXT_Empinar", "Tilt"},
    {Id::TXT_TopSpeed, "TXT_TopSpeed", "Top Speed"},
    {Id::TXT_Loading, "TXT_Loading", "LOADING"},
    {Id::TXT_FullAttributes, "TXT_FullAttributes",
     "Sorry but you have reached the maximum value for this attribute."},
    {Id::TXT_OK, "TXT_OK", "OK"},
    {Id::TXT_Brake, "TXT_Brake", "Brake"},
    {Id::TXT_Direction, "TXT_Direction", "Direction"},
    {Id::TXT_Tap, "TXT_Tap", "Tap to close"},
    {Id::TXT_Distance, "TXT_Distance", "Distance Points"},
    {Id::TXT_BonusScore, "TXT_BonusScore", "BONUS:"},
    {Id::TXT_Input, "TXT_Input", "INPUT:"},
    {Id::TXT_Combo, "TXT_Combo", "POINTS"},
    {Id::TXT_Tuto1, "TXT_Tuto1",
     "In Zephyrax farther you go more points you will get! Dodge the cars closely and drive "
     "in one wheeling to gain more points."},
    {Id::TXT_Tuto2, "TXT_Tuto2",
     "In the store you can purchase new motorcycle, colors or buy attributes to improve "
     "them. All of that using coins!"},
    {Id::TXT_MotoAttributes, "TXT_MotoAttributes", "Moto Attributes"},
    {Id::TXT_MotoColors, "TXT_MotoColors", "Moto Colors"},
    {Id::TXT_EquipTuto, "TXT_EquipTuto", "Equip your prefered moto!"},
    {Id::TXT_Lock, "TXT_Lock", "LOCK"},
    {Id::TXT_TooSteep, "TXT_TooSteep", "TOO STEEP!"},
    {Id::TXT_WheelieHint, "TXT_WheelieHint",
     "WHEELIE BONUS: hold ^ to lift the front wheel, let go before it tips over and hold ^ "
     "again before it lands. Once it has been up for 1.5 s, the next press pays."},
    {Id::TXT_NewBest, "TXT_NewBest", "NEW BEST!"},
    {Id::TXT_Balance, "TXT_Balance", "BALANCE:"},
    // Ours: the review popup after a run.
    {Id::TXT_ReviewTitle, "TXT_ReviewTitle", "ENJOYING THE RIDE?"},
    {Id::TXT_ReviewQuestion, "TXT_ReviewQuestion",
     "Would you rate Zephyrax in the store? A few stars help other riders find the road."},
}};

// Copies only views, so the names still refer to the literals in kRows.
std::array<std::string_view, English::kRowCount> RowNames() {
  std::array<std::string_view, English::kRowCount> names;
  for (int i = 0; i < English::kRowCount; ++i) names[i] = kRows[i].name;
  return names;
}

// Rows are appended in kRows order, which keeps position i the same row here and in RowNames.
std::vector<EnglishRow> BuildRows() {
  std::vector<EnglishRow> rows;
  rows.reserve(kRows.size());
  for (const RowData& row : kRows) rows.emplace_back(row.name, row.text);
  return rows;
}

}  // namespace

// Members are initialised in the order the class declares them, so rowNames is already filled when
// byName_ is built from it. Moving byName_ above rowNames would break that.
English::English() : rowNames(RowNames()), Rows(BuildRows()), byName_(rowNames) {
  rowOfId_.fill(-1);
  // Ids with no row keep the -1. TXT_Garage has id 10 but sits at position 9, since 9 is unused,
  // and TXT_Tuto1 maps 52 to 44. Every kRows slot must be filled: a spare one would be zeroed,
  // read as TXT_Play and take over that id's entry.
  for (int i = 0; i < kRowCount; ++i) rowOfId_[static_cast<int>(kRows[i].id)] = i;
}

// Nothing changes the table after construction, so row pointers handed out stay valid until the
// program ends.
const English& English::Instance() {
  static const English table;
  return table;
}

// The range is tested before the array is read, because a cast can put any integer in a rowIds. Id
// 9 passes the range test but finds -1, so it ends in the error path just as 65 does.
const EnglishRow* English::GetRow(rowIds in_RowID) const {
  const int id = static_cast<int>(in_RowID);
  if (id >= 0 && id <= kLargestId && rowOfId_[id] >= 0) return &Rows[rowOfId_[id]];
  // Every named id has a row, so an id without one is shown by its value.
  const std::string value = std::to_string(id);
  TableErrors::RowIdNotFound(value, "English has no row with id " + value + ".");
  return nullptr;
}

// The name's position indexes Rows directly: "TXT_Garage" gives 9, the row "GARAGE".
const EnglishRow* English::GetRow(std::string_view in_RowString) const {
  const int index = byName_.Find(in_RowString);
  if (index >= 0) return &Rows[index];
  TableErrors::NotARowId(in_RowString);
  return nullptr;
}
