#pragma once
// The text table: every text the game shows, one row per text, found by row id or by the
// id's name. Some id values have no row (9, 45 to 51, 56).

#include <array>
#include <string_view>
#include <vector>

#include "game/data/EnglishRow.h"
#include "game/data/ITableDB.h"
#include "game/data/RowNameIndex.h"

class English final : public ITableDB {
 public:
  enum class rowIds {
    TXT_Play = 0,
    TXT_Settings = 1,
    TXT_Music = 2,
    TXT_Sound = 3,
    TXT_Back = 4,
    TXT_Off = 5,
    TXT_On = 6,
    TXT_OnScreen = 7,
    TXT_Gyro = 8,
    TXT_Garage = 10,
    TXT_Buy = 11,
    TXT_Purchased = 12,
    TXT_Equip = 13,
    TXT_MaxSpeed = 14,
    TXT_Accel = 15,
    TXT_Handling = 16,
    TXT_Braking = 17,
    TXT_WouldLike = 18,
    TXT_Yes = 19,
    TXT_No = 20,
    TXT_Cancel = 21,
    TXT_NoMoney = 22,
    TXT_NeedMore = 23,
    TXT_Coins = 24,
    TXT_Go = 25,
    TXT_Well = 26,
    TXT_Menu = 27,
    TXT_Score = 28,
    TXT_MaxScore = 29,
    TXT_Results = 30,
    TXT_Fina = 31,
    TXT_Contra = 32,
    TXT_Empinar = 33,
    TXT_TopSpeed = 34,
    TXT_Loading = 35,
    TXT_FullAttributes = 36,
    TXT_OK = 37,
    TXT_Brake = 38,
    TXT_Direction = 39,
    TXT_Tap = 40,
    TXT_Distance = 41,
    TXT_BonusScore = 42,
    TXT_Input = 43,
    TXT_Combo = 44,
    TXT_Tuto1 = 52,
    TXT_Tuto2 = 53,
    TXT_MotoAttributes = 54,
    TXT_MotoColors = 55,
    TXT_EquipTuto = 57,
    // Rows of our own, after the shipped ones.
    TXT_Lock = 58,
    TXT_TooSteep = 59,
    TXT_WheelieHint = 60,
    TXT_NewBest = 61,
    TXT_Balance = 62,
    TXT_ReviewTitle = 63,
    TXT_ReviewQuestion = 64,
  };
  static constexpr int kRowCount = 56;
  static constexpr int kLargestId = 64;

  // The one shared table, built on first use and kept for the life of the program.
  static const English& Instance();

  // The row of that id; null, logged as an error, for an id without a row.
  const EnglishRow* GetRow(rowIds in_RowID) const;
  // The row whose id name is exactly `in_RowString`; null, logged as an error, otherwise.
  const EnglishRow* GetRow(std::string_view in_RowString) const;
  const ITableRow* GetGenRow(rowIds in_RowID) const { return GetRow(in_RowID); }
  const ITableRow* GetGenRow(std::string_view in_RowString) const override {
    return GetRow(in_RowString);
  }

  // The id names, in id order.
  const std::array<std::string_view, kRowCount> rowNames;
  // The rows, in id order (rowNames[i] names Rows[i]).
  const std::vector<EnglishRow> Rows;

  English(const English&) = delete;
  English& operator=(const English&) = delete;

 private:
  English();
  // For each id value 0 to kLargestId, its place in Rows, or -1.
  std::array<int, kLargestId + 1> rowOfId_;
  RowNameIndex byName_;
};
