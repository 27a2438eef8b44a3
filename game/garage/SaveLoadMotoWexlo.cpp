#include "game/garage/SaveLoadMotoWexlo.h"

#include <algorithm>
#include <array>
#include <limits>

#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "game/data/MotoBalanceamento.h"
#include "game/data/NumberRules.h"
#include "game/garage/MotoConstants.h"

namespace {

eng::Preferences& Store() { return eng::Preferences::Current(); }

std::int32_t ClampToInt32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

std::string KeyWithSuffix(std::string_view prefix, std::string_view suffix) {
  std::string key(prefix);
  key += suffix;
  return key;
}

std::string ActualMotoColorKey(std::int32_t indexMoto) {
  return KeyWithSuffix(MotoConstants::QB_actualmotocolor, std::to_string(indexMoto));
}

constexpr std::array<std::string_view, SaveLoadMotoWexlo::kMotoCount> kColorsKeys = {
    MotoConstants::QB_colorslambreta, MotoConstants::QB_colorscross,
    MotoConstants::QB_colorsharley, MotoConstants::QB_colorsraiabuza};

constexpr std::array<std::string_view, SaveLoadMotoWexlo::kMotoCount> kAttributesKeys = {
    MotoConstants::QB_attributeslambreta, MotoConstants::QB_attributescross,
    MotoConstants::QB_attributesharley, MotoConstants::QB_attributesraiabuza};

// The balancing columns that hold a bike's starting points, in attribute list order.
constexpr std::array<std::string_view, 4> kAttributeColumns = {"MAX SPEED", "ACCELERATION",
                                                               "HANDLING", "BRAKING"};

}  // namespace

std::int32_t SaveLoadMotoWexlo::GetCoins() { return Store().GetInt(MotoConstants::QB_coins); }

void SaveLoadMotoWexlo::SetPlusCoins(std::int32_t coins) {
  Store().SetInt(MotoConstants::QB_coins, ClampToInt32(std::int64_t{coins} + GetCoins()));
}

void SaveLoadMotoWexlo::SetMinusCoins(std::int32_t coins) {
  Store().SetInt(MotoConstants::QB_coins, ClampToInt32(std::int64_t{GetCoins()} - coins));
}

std::int32_t SaveLoadMotoWexlo::GetHighscore() {
  return Store().GetInt(MotoConstants::QB_highscore);
}

void SaveLoadMotoWexlo::SetHighscore(std::int32_t highscore) {
  Store().SetInt(MotoConstants::QB_highscore, highscore);
}

std::int32_t SaveLoadMotoWexlo::GetAdvertisingCount() {
  return Store().GetInt(MotoConstants::QB_adv);
}

void SaveLoadMotoWexlo::SetAdvertisingCount() {
  if (!Store().HasKey(MotoConstants::QB_adv)) {
    Store().SetInt(MotoConstants::QB_adv, 1);
    return;
  }
  Store().SetInt(MotoConstants::QB_adv,
                 ClampToInt32(std::int64_t{Store().GetInt(MotoConstants::QB_adv)} + 1));
}

std::string SaveLoadMotoWexlo::GetMyMotosString() {
  return Store().GetString(MotoConstants::QB_mymotos);
}

void SaveLoadMotoWexlo::SetMyMotos(std::string_view myMotos) {
  Store().SetString(MotoConstants::QB_mymotos, myMotos);
}

std::optional<std::vector<std::int32_t>> SaveLoadMotoWexlo::GetMyMotos() {
  return ReadList(MotoConstants::QB_mymotos);
}

std::optional<std::string> SaveLoadMotoWexlo::GetMotoColors(std::int32_t index) {
  const auto key = ColorsKey(index);
  if (!key) return std::nullopt;
  return Store().GetString(*key);
}

void SaveLoadMotoWexlo::SetMyColors(std::int32_t index, std::string_view myColors) {
  if (const auto key = ColorsKey(index)) Store().SetString(*key, myColors);
}

std::optional<std::vector<std::int32_t>> SaveLoadMotoWexlo::GetMyColors(std::int32_t index) {
  const auto key = ColorsKey(index);
  if (!key) return std::nullopt;
  return ReadList(*key);
}

void SaveLoadMotoWexlo::SetAttributes(std::int32_t index, std::string_view attributes) {
  if (const auto key = AttributesKey(index)) Store().SetString(*key, attributes);
}

std::optional<std::vector<std::int32_t>> SaveLoadMotoWexlo::GetAttributes(std::int32_t index) {
  const auto key = AttributesKey(index);
  if (!key) return std::nullopt;
  return ReadList(*key);
}

void SaveLoadMotoWexlo::SetLimits() { Store().SetString(MotoConstants::QB_limits, kLimitsMarker); }

std::int32_t SaveLoadMotoWexlo::GetActualMoto() {
  if (!Store().HasKey(MotoConstants::QB_actualmoto)) return 0;
  return Store().GetInt(MotoConstants::QB_actualmoto);
}

void SaveLoadMotoWexlo::SetActualMoto(std::int32_t index) {
  Store().SetInt(MotoConstants::QB_actualmoto, index);
}

std::int32_t SaveLoadMotoWexlo::GetActualMotoColor(std::int32_t indexMoto) {
  const std::string key = ActualMotoColorKey(indexMoto);
  if (!Store().HasKey(key)) return 0;
  return Store().GetInt(key);
}

void SaveLoadMotoWexlo::SetActualMotoColor(std::int32_t indexMoto, std::int32_t color) {
  Store().SetInt(ActualMotoColorKey(indexMoto), color);
}

bool SaveLoadMotoWexlo::GetPlayagain() {
  return Store().HasKey(MotoConstants::QB_playagain) &&
         Store().GetInt(MotoConstants::QB_playagain) == 1;
}

void SaveLoadMotoWexlo::SetPlayagain(std::int32_t value) {
  Store().SetInt(MotoConstants::QB_playagain, value);
}

bool SaveLoadMotoWexlo::GetTutorial(std::string_view page) {
  return Store().HasKey(KeyWithSuffix(MotoConstants::QB_tutorial, page));
}

void SaveLoadMotoWexlo::SetTutorial(std::string_view page) {
  Store().SetString(KeyWithSuffix(MotoConstants::QB_tutorial, page), page);
}

void SaveLoadMotoWexlo::SeedMotos(std::int32_t shownMoto) {
  if (Store().HasKey(MotoConstants::QB_mymotos)) return;
  SetMyMotos("0");
  SetMyColors(shownMoto, "0");
}

void SaveLoadMotoWexlo::SeedColors() {
  for (const std::string_view key : kColorsKeys) {
    if (!Store().HasKey(key)) Store().SetString(key, "0");
  }
}

void SaveLoadMotoWexlo::SeedAttributes() {
  if (Store().HasKey(MotoConstants::QB_limits)) return;
  const MotoBalanceamento& table = MotoBalanceamento::Instance();
  for (std::int32_t i = 0; i < kMotoCount; ++i) {
    const MotoBalanceamentoRow* row = table.GetRow("moto" + std::to_string(i));
    if (row == nullptr) return;  // the lookup has logged it; leave the lists unseeded
    // The cells are copied as written, not re-formatted.
    std::string attributes;
    for (const std::string_view column : kAttributeColumns) {
      if (!attributes.empty()) attributes += ", ";
      attributes += row->GetStringData(column);
    }
    SetAttributes(i, attributes);
  }
  SetLimits();
}

void SaveLoadMotoWexlo::SeedFirstLaunch() {
  SeedMotos(0);
  SeedColors();
  SeedAttributes();
}

std::optional<std::string_view> SaveLoadMotoWexlo::ColorsKey(std::int32_t index) {
  if (index < 0 || index >= kMotoCount) return std::nullopt;
  return kColorsKeys[index];
}

std::optional<std::string_view> SaveLoadMotoWexlo::AttributesKey(std::int32_t index) {
  if (index < 0 || index >= kMotoCount) return std::nullopt;
  return kAttributesKeys[index];
}

std::optional<std::vector<std::int32_t>> SaveLoadMotoWexlo::ReadList(std::string_view key) {
  // Every comma splits, so "" is one empty piece and "0,,1" has an empty middle piece;
  // an empty piece is no integer and fails the whole read.
  const std::string text = Store().GetString(key);
  std::vector<std::int32_t> values;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    const std::size_t end = comma == std::string::npos ? text.size() : comma;
    const auto value = NumberRules::ReadInteger(std::string_view(text).substr(start, end - start));
    if (!value) {
      eng::Log::Error("Cannot read the saved list " + std::string(key) + ": \"" + text +
                      "\" is not a list of whole numbers joined by commas.");
      return std::nullopt;
    }
    values.push_back(*value);
    if (comma == std::string::npos) return values;
    start = comma + 1;
  }
}
