/*
 * Reads and writes the player's progress in the current preference store. The list getters first
 * run the matching Check method, which filters or measures the stored value and hands a
 * replacement to damaged::Replace when something had to change; the list is read only after that.
 * Whole numbers go through ReadInt, which repairs in the same way. The setters store list texts
 * and indices as given, so a bad one comes to light at the next read. The Seed methods write the
 * first lists, and an absent list passes the Check methods untouched.
 */
#include "game/garage/SaveLoadMotoWexlo.h"

#include <algorithm>
#include <array>
#include <limits>

#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "game/data/MotoBalanceamento.h"
#include "game/data/NumberRules.h"
#include "game/garage/DamagedValues.h"
#include "game/garage/GarageTable.h"
#include "game/garage/MotoConstants.h"

namespace {

eng::Preferences& Store() { return eng::Preferences::Current(); }

// Callers form their sum in 64 bits first, so it cannot overflow before it is clamped: 2147483000
// + 1000 is stored as 2147483647.
std::int32_t ClampToInt32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

std::string KeyWithSuffix(std::string_view prefix, std::string_view suffix) {
  std::string key(prefix);
  key += suffix;
  return key;
}

// Each bike has a key of its own: bike 2 gives "QB_actualmotocolor2".
std::string ActualMotoColorKey(std::int32_t indexMoto) {
  return KeyWithSuffix(MotoConstants::QB_actualmotocolor, std::to_string(indexMoto));
}

// The position is the bike index that ColorsKey looks up. Another order would hand one bike's
// saved colours to another.
constexpr std::array<std::string_view, SaveLoadMotoWexlo::kMotoCount> kColorsKeys = {
    MotoConstants::QB_colorslambreta, MotoConstants::QB_colorscross, MotoConstants::QB_colorsharley,
    MotoConstants::QB_colorsraiabuza};

// In the same bike order as kColorsKeys, for AttributesKey.
constexpr std::array<std::string_view, SaveLoadMotoWexlo::kMotoCount> kAttributesKeys = {
    MotoConstants::QB_attributeslambreta, MotoConstants::QB_attributescross,
    MotoConstants::QB_attributesharley, MotoConstants::QB_attributesraiabuza};

// The balancing columns that hold a bike's starting points, in attribute list order.
constexpr std::array<std::string_view, 4> kAttributeColumns = {"MAX SPEED", "ACCELERATION",
                                                               "HANDLING", "BRAKING"};

// Gives the value with the type it was stored in, which the repairs need in order to tell a number
// from a text. The pointer leads into the store's map, so finish with it before that key is
// written; null means the key is absent.
const eng::Preferences::Value* Stored(std::string_view key) {
  const auto& all = Store().All();
  const auto it = all.find(key);
  return it == all.end() ? nullptr : &it->second;
}

bool Contains(const std::vector<std::int32_t>& list, std::int32_t value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// "0, 3, 1".
std::string JoinList(const std::vector<std::int32_t>& list) {
  std::string text;
  for (const std::int32_t value : list) {
    if (!text.empty()) text += ", ";
    text += std::to_string(value);
  }
  return text;
}

// What is wrong with a list value that holds a number or a text that is no list; empty when
// it is a list.
std::string_view ListProblem(const std::string* text, bool reads, std::string_view what) {
  // No text means that the key holds a number, and `what` says so in the words of that list.
  if (!text) return what;
  return reads ? std::string_view() : "is not a list of whole numbers joined by commas";
}

}  // namespace

std::int32_t SaveLoadMotoWexlo::ReadInt(std::string_view key, std::int32_t absent) {
  const eng::Preferences::Value* stored = Stored(key);
  if (!stored) return absent;
  if (const auto* number = std::get_if<std::int32_t>(stored)) return *number;
  // The text "12" is replaced by the number 12, the text "abc" by 0. `absent` plays no part here:
  // it stands for a missing key, not for a damaged one.
  const auto number = NumberRules::ReadInteger(std::get<std::string>(*stored));
  const std::int32_t sound = number.value_or(0);
  damaged::Replace(key, number ? "is a number written as text" : "is a text, not a number", sound);
  return sound;
}

void SaveLoadMotoWexlo::CheckMyMotos() {
  const eng::Preferences::Value* stored = Stored(MotoConstants::QB_mymotos);
  if (!stored) return;  // not seeded yet
  const auto* text = std::get_if<std::string>(stored);
  const auto list = text ? ReadListText(*text) : std::nullopt;
  std::vector<std::int32_t> owned;
  // A list that does not read counts as empty here. The first mention of a bike is kept, in stored
  // order, so "0, 5, 0, 2" leaves 0 and 2.
  for (const std::int32_t bike : list.value_or(std::vector<std::int32_t>{})) {
    if (bike >= 0 && bike < kMotoCount && !Contains(owned, bike)) owned.push_back(bike);
  }
  // The loop can only drop entries, so equal lengths mean that nothing was dropped and the stored
  // text stays as it is.
  if (list && owned.size() == list->size()) return;
  std::string_view problem =
      ListProblem(text, list.has_value(), "is a number, not a list of bikes");
  if (problem.empty()) problem = "holds a bike that does not exist, or a bike twice";
  if (owned.empty()) {
    owned = {0};
    // The equipped bike is kept so that the player does not lose the one in use: with bike 2
    // equipped the new list is "0, 2". Bike 0 is in the list already, hence the test for above 0.
    const std::int32_t equipped = GetActualMoto();
    if (equipped > 0 && equipped < kMotoCount) owned.push_back(equipped);
  }
  damaged::Replace(MotoConstants::QB_mymotos, problem, JoinList(owned));
}

void SaveLoadMotoWexlo::CheckColors(std::int32_t index) {
  const auto key = ColorsKey(index);
  // An index without a key is treated like an absent list: nothing to repair.
  const eng::Preferences::Value* stored = key ? Stored(*key) : nullptr;
  if (!stored) return;
  const auto* text = std::get_if<std::string>(stored);
  const auto list = text ? ReadListText(*text) : std::nullopt;
  std::vector<std::int32_t> owned;
  for (const std::int32_t colour : list.value_or(std::vector<std::int32_t>{})) {
    // There is no upper bound here, because the number of colours is not known to this class;
    // ShopChooseMoto::Havecolor passes over those it has no button for.
    if (colour >= 0 && !Contains(owned, colour)) owned.push_back(colour);
  }
  if (list && owned.size() == list->size()) return;
  std::string_view problem =
      ListProblem(text, list.has_value(), "is a number, not a list of colours");
  if (problem.empty()) problem = "holds a colour below 0, or a colour twice";
  if (owned.empty()) {
    owned = {0};
    const std::int32_t shown = GetActualMotoColor(index);
    // Colour 0 is already in the list; adding it again would make the repaired list fail the check
    // for duplicates at the next read.
    if (shown > 0) owned.push_back(shown);
  }
  damaged::Replace(*key, problem, JoinList(owned));
}

void SaveLoadMotoWexlo::CheckAttributes(std::int32_t index) {
  const auto key = AttributesKey(index);
  const eng::Preferences::Value* stored = key ? Stored(*key) : nullptr;
  if (!stored) return;
  // Both rows are needed before the list is judged: the starting points replace a list that cannot
  // be used, the limits cap one that can. Without them a damaged list stays stored as it is.
  const auto base = garage::BikePoints(index, garage::kAttributeColumns);
  const auto limits = garage::BikePoints(index, garage::kLimitColumns);
  if (!base || !limits) return;  // the table has logged it: nothing to measure the list by
  const auto* text = std::get_if<std::string>(stored);
  const auto list = text ? ReadListText(*text) : std::nullopt;
  std::string_view problem =
      ListProblem(text, list.has_value(), "is a number, not a list of four points");
  // Starts as the replacement for an unusable list; the loop below overwrites it when the stored
  // list has four readable points.
  std::vector<std::int32_t> points(base->begin(), base->end());
  if (list && list->size() != 4) problem = "does not hold four points";
  if (problem.empty()) {
    // Points below 0 would ride backwards, points past the limit faster than any bike.
    for (std::size_t a = 0; a < 4; ++a) {
      // With a limit of 40, a stored 55 becomes 40 and a stored -3 becomes 0. The lower bound is
      // applied last, so it wins even over a limit below 0.
      points[a] = std::max(0, std::min((*list)[a], (*limits)[a]));
    }
    if (points == *list) return;
    problem = "holds points outside 0 to the bike's limits";
  }
  damaged::Replace(*key, problem, JoinList(points));
}

std::int32_t SaveLoadMotoWexlo::GetCoins() { return ReadInt(MotoConstants::QB_coins); }

void SaveLoadMotoWexlo::SetPlusCoins(std::int32_t coins) {
  Store().SetInt(MotoConstants::QB_coins, ClampToInt32(std::int64_t{coins} + GetCoins()));
}

void SaveLoadMotoWexlo::SetMinusCoins(std::int32_t coins) {
  Store().SetInt(MotoConstants::QB_coins, ClampToInt32(std::int64_t{GetCoins()} - coins));
}

std::int32_t SaveLoadMotoWexlo::GetHighscore() { return ReadInt(MotoConstants::QB_highscore); }

void SaveLoadMotoWexlo::SetHighscore(std::int32_t highscore) {
  Store().SetInt(MotoConstants::QB_highscore, highscore);
}

std::int32_t SaveLoadMotoWexlo::GetAdvertisingCount() { return ReadInt(MotoConstants::QB_adv); }

void SaveLoadMotoWexlo::SetAdvertisingCount() {
  if (!Store().HasKey(MotoConstants::QB_adv)) {
    Store().SetInt(MotoConstants::QB_adv, 1);
    return;
  }
  Store().SetInt(MotoConstants::QB_adv, ClampToInt32(std::int64_t{GetAdvertisingCount()} + 1));
}

std::string SaveLoadMotoWexlo::GetMyMotosString() {
  // The repair comes first, so a damaged list is not handed out as text.
  // ShopChooseMoto::BuyMotoCycle appends the next bike to this text.
  CheckMyMotos();
  return Store().GetString(MotoConstants::QB_mymotos);
}

void SaveLoadMotoWexlo::SetMyMotos(std::string_view myMotos) {
  Store().SetString(MotoConstants::QB_mymotos, myMotos);
}

std::optional<std::vector<std::int32_t>> SaveLoadMotoWexlo::GetMyMotos() {
  CheckMyMotos();
  return ReadList(MotoConstants::QB_mymotos);
}

std::optional<std::string> SaveLoadMotoWexlo::GetMotoColors(std::int32_t index) {
  const auto key = ColorsKey(index);
  if (!key) return std::nullopt;
  // Repaired before it is handed out, since ShopChooseMoto::BuyColor appends the new colour to
  // this text.
  CheckColors(index);
  return Store().GetString(*key);
}

void SaveLoadMotoWexlo::SetMyColors(std::int32_t index, std::string_view myColors) {
  if (const auto key = ColorsKey(index)) Store().SetString(*key, myColors);
}

std::optional<std::vector<std::int32_t>> SaveLoadMotoWexlo::GetMyColors(std::int32_t index) {
  const auto key = ColorsKey(index);
  if (!key) return std::nullopt;
  CheckColors(index);
  return ReadList(*key);
}

void SaveLoadMotoWexlo::SetAttributes(std::int32_t index, std::string_view attributes) {
  if (const auto key = AttributesKey(index)) Store().SetString(*key, attributes);
}

std::optional<std::vector<std::int32_t>> SaveLoadMotoWexlo::GetAttributes(std::int32_t index) {
  const auto key = AttributesKey(index);
  if (!key) return std::nullopt;
  CheckAttributes(index);
  return ReadList(*key);
}

void SaveLoadMotoWexlo::SetLimits() { Store().SetString(MotoConstants::QB_limits, kLimitsMarker); }

std::int32_t SaveLoadMotoWexlo::GetActualMoto() { return ReadInt(MotoConstants::QB_actualmoto); }

void SaveLoadMotoWexlo::SetActualMoto(std::int32_t index) {
  Store().SetInt(MotoConstants::QB_actualmoto, index);
}

std::int32_t SaveLoadMotoWexlo::GetActualMotoColor(std::int32_t indexMoto) {
  return ReadInt(ActualMotoColorKey(indexMoto));
}

void SaveLoadMotoWexlo::SetActualMotoColor(std::int32_t indexMoto, std::int32_t color) {
  Store().SetInt(ActualMotoColorKey(indexMoto), color);
}

bool SaveLoadMotoWexlo::GetPlayagain() {
  return Store().HasKey(MotoConstants::QB_playagain) && ReadInt(MotoConstants::QB_playagain) == 1;
}

void SaveLoadMotoWexlo::SetPlayagain(std::int32_t value) {
  Store().SetInt(MotoConstants::QB_playagain, value);
}

bool SaveLoadMotoWexlo::GetTutorial(std::string_view page) {
  // Presence alone counts; the page name that SetTutorial stores as the value is not read back.
  return Store().HasKey(KeyWithSuffix(MotoConstants::QB_tutorial, page));
}

void SaveLoadMotoWexlo::SetTutorial(std::string_view page) {
  Store().SetString(KeyWithSuffix(MotoConstants::QB_tutorial, page), page);
}

void SaveLoadMotoWexlo::SeedMotos(std::int32_t shownMoto) {
  // This one key decides for both writes: once a bikes list exists, the colours of `shownMoto` are
  // left alone too, and SeedColors fills them if they are missing.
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
      // The separator goes in front of each cell but the first, giving the same form as JoinList:
      // cells 12, 8, 9 and 7 become "12, 8, 9, 7".
      if (!attributes.empty()) attributes += ", ";
      attributes += row->GetStringData(column);
    }
    SetAttributes(i, attributes);
  }
  // Marked last, after all four lists are written. A missing row returns before this, so the next
  // run starts again from bike 0 and rewrites the lists it had already stored.
  SetLimits();
}

void SaveLoadMotoWexlo::SeedFirstLaunch() {
  SeedMotos(0);
  SeedColors();
  SeedAttributes();
}

std::optional<std::string_view> SaveLoadMotoWexlo::ColorsKey(std::int32_t index) {
  // Tested before the array is indexed. The callers take the null as "no such bike" and neither
  // read nor write.
  if (index < 0 || index >= kMotoCount) return std::nullopt;
  return kColorsKeys[index];
}

std::optional<std::string_view> SaveLoadMotoWexlo::AttributesKey(std::int32_t index) {
  if (index < 0 || index >= kMotoCount) return std::nullopt;
  return kAttributesKeys[index];
}

std::optional<std::vector<std::int32_t>> SaveLoadMotoWexlo::ReadListText(std::string_view text) {
  // Every comma splits, so "" is one empty piece and "0,,1" has an empty middle piece;
  // an empty piece is no integer and fails the whole read.
  std::vector<std::int32_t> values;
  // For "0, 3, 1" the pieces are "0", " 3" and " 1": the blank after a comma stays with the next
  // piece, so the integer rule has to accept it.
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    const std::size_t end = comma == std::string_view::npos ? text.size() : comma;
    const auto value = NumberRules::ReadInteger(text.substr(start, end - start));
    if (!value) return std::nullopt;
    values.push_back(*value);
    // The last piece ends at the end of the text, not at a comma. After a trailing comma `start`
    // equals the text's length, and the empty piece found there fails the read.
    if (comma == std::string_view::npos) return values;
    start = comma + 1;
  }
}

// Does not repair. The getters run their Check method first, so what fails here is mainly an
// absent list, or an attribute list whose table rows could not be read.
std::optional<std::vector<std::int32_t>> SaveLoadMotoWexlo::ReadList(std::string_view key) {
  const std::string text = Store().GetString(key);
  auto values = ReadListText(text);
  if (!values) {
    eng::Log::Error("Cannot read the saved list " + std::string(key) + ": \"" + text +
                    "\" is not a list of whole numbers joined by commas.");
  }
  return values;
}
