/*
 * Checks how the player's progress is read from, written to and repaired in the current preference
 * store. Setters put their value under a fixed key, with per-bike keys chosen by the bike's index.
 * Getters hand a sound value back untouched; a damaged one is logged, copied under a "damaged."
 * key and replaced by a sound value, so that the next read is quiet. The seeding calls lay down
 * the starting progress and leave later changes alone. A store must be made current before these
 * calls, and many tests compare its whole contents so that a stray key is noticed too.
 */
#include "game/garage/SaveLoadMotoWexlo.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <type_traits>
#include <variant>

#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "game/garage/MotoConstants.h"

namespace {

using Values = std::map<std::string, eng::Preferences::Value, std::less<>>;
using List = std::vector<std::int32_t>;
using Save = SaveLoadMotoWexlo;

// Each test has its own empty store, made current before the body runs.
class SaveLoadMotoWexloTest : public ::testing::Test {
 protected:
  void SetUp() override { eng::Preferences::SetCurrent(&store); }
  // The current store is a pointer to the member below, so it is cleared before the fixture and
  // its store are destroyed.
  void TearDown() override { eng::Preferences::SetCurrent(nullptr); }

  eng::Preferences store;
};

TEST_F(SaveLoadMotoWexloTest, EmptyStoreReadsAsNothingSaved) {
  EXPECT_EQ(Save::GetCoins(), 0);
  EXPECT_EQ(Save::GetHighscore(), 0);
  EXPECT_EQ(Save::GetAdvertisingCount(), 0);
  EXPECT_EQ(Save::GetActualMoto(), 0);
  EXPECT_EQ(Save::GetActualMotoColor(2), 0);
  EXPECT_FALSE(Save::GetPlayagain());
  EXPECT_FALSE(Save::GetTutorial("store"));
  EXPECT_EQ(Save::GetMyMotosString(), "");
  // For a bike that exists, a missing list is the empty text. No value at all is kept for a bike
  // outside the garage.
  EXPECT_EQ(Save::GetMotoColors(0), "");
  EXPECT_TRUE(store.All().empty());  // reading writes nothing
}

TEST_F(SaveLoadMotoWexloTest, WritesGoStraightToTheCurrentStore) {
  Save::SetPlusCoins(500);
  Save::SetPlusCoins(250);
  // 500 + 250 - 100 leaves the 650 expected below: the coin setters change the stored sum and do
  // not replace it.
  Save::SetMinusCoins(100);
  Save::SetHighscore(1234);
  Save::SetActualMoto(3);
  Save::SetActualMotoColor(1, 4);
  Save::SetMyMotos("0, 2");
  Save::SetMyColors(3, "0, 1");
  Save::SetAttributes(2, "6, 6, 7, 6");
  Save::SetLimits();
  Save::SetPlayagain(1);
  Save::SetTutorial("gameplay");
  const Values expected = {
      {"QB_coins", 650},
      {"QB_highscore", 1234},
      {"QB_actualmoto", 3},
      {"QB_actualmotocolor1", 4},
      {"QB_mymotos", std::string("0, 2")},
      {"QB_colorsraiabuza", std::string("0, 1")},
      {"QB_attributesharley", std::string("6, 6, 7, 6")},
      {"QB_limits", std::string("ATRIBUTOS LIMITADO")},
      {"QB_playagain", 1},
      {"QB_tutorialgameplay", std::string("gameplay")},
  };
  // Comparing the whole map also fails on a key that should not be there or a value stored with
  // the wrong type.
  EXPECT_EQ(store.All(), expected);
  EXPECT_EQ(Save::GetCoins(), 650);
  EXPECT_EQ(Save::GetActualMotoColor(1), 4);
  // Bike 1's colour was set above, bike 0's was not, so each bike keeps its own and the unset one
  // reads as 0.
  EXPECT_EQ(Save::GetActualMotoColor(0), 0);
  EXPECT_TRUE(Save::GetTutorial("gameplay"));
  EXPECT_FALSE(Save::GetTutorial("store"));
}

TEST_F(SaveLoadMotoWexloTest, PerBikeKeysEndInTheBikesWord) {
  // The position in these arrays is the bike's index: 0 lambreta, 1 cross, 2 harley, 3 raiabuza.
  const char* colorKeys[] = {"QB_colorslambreta", "QB_colorscross", "QB_colorsharley",
                             "QB_colorsraiabuza"};
  const char* attributeKeys[] = {"QB_attributeslambreta", "QB_attributescross",
                                 "QB_attributesharley", "QB_attributesraiabuza"};
  // All the lists are written before one is read, and each carries its bike's number, so a getter
  // that went to another bike's key would return the wrong digit. The points stay small because
  // reading would cut down those above a bike's limits.
  for (int bike = 0; bike < 4; ++bike) {
    store.SetString(colorKeys[bike], std::to_string(bike) + ", 9");
    store.SetString(attributeKeys[bike], "1, 2, 3, " + std::to_string(bike));
  }
  for (int bike = 0; bike < 4; ++bike) {
    EXPECT_EQ(Save::GetMotoColors(bike), std::to_string(bike) + ", 9");
    EXPECT_EQ(Save::GetMyColors(bike), (List{bike, 9}));
    EXPECT_EQ(Save::GetAttributes(bike), (List{1, 2, 3, bike}));
  }
}

TEST_F(SaveLoadMotoWexloTest, BikeOutsideTheGarageGivesNothingAndWritesNothing) {
  store.SetString("QB_colorslambreta", "0");
  const Values before = store.All();
  // -1 and 4 lie just outside the valid range of 0 to 3. The getters answer with nullopt and the
  // setters return without writing.
  for (const int bike : {-1, 4, 100}) {
    EXPECT_EQ(Save::GetMotoColors(bike), std::nullopt) << bike;
    EXPECT_EQ(Save::GetMyColors(bike), std::nullopt) << bike;
    EXPECT_EQ(Save::GetAttributes(bike), std::nullopt) << bike;
    Save::SetMyColors(bike, "0");
    Save::SetAttributes(bike, "1, 1, 1, 1");
  }
  EXPECT_EQ(store.All(), before);
}

TEST_F(SaveLoadMotoWexloTest, AdvertisingCountStartsAtOneAndCountsUp) {
  // The key is absent at first and counts as 0, so the first call stores 1.
  Save::SetAdvertisingCount();
  EXPECT_EQ(store.GetInt("QB_adv"), 1);
  Save::SetAdvertisingCount();
  EXPECT_EQ(Save::GetAdvertisingCount(), 2);
}

TEST_F(SaveLoadMotoWexloTest, PlayagainCountsOnlyWhenItIsOne) {
  // The flag is stored as a number and only 1 reads as true: 2 is saved as it is but means no.
  Save::SetPlayagain(2);
  EXPECT_FALSE(Save::GetPlayagain());
  Save::SetPlayagain(1);
  EXPECT_TRUE(Save::GetPlayagain());
  Save::SetPlayagain(0);
  EXPECT_FALSE(Save::GetPlayagain());
}

TEST_F(SaveLoadMotoWexloTest, CoinsMayGoNegativeButNeverWrapRound) {
  Save::SetMinusCoins(30);
  EXPECT_EQ(Save::GetCoins(), -30);
  store.SetInt("QB_coins", 2147483000);
  // 2147483000 + 1000 would be 2147484000, past the largest 32-bit value, so the sum stops at
  // 2147483647. The subtraction below stops at the lowest value in the same way.
  Save::SetPlusCoins(1000);
  EXPECT_EQ(Save::GetCoins(), 2147483647);
  store.SetInt("QB_coins", -2147483000);
  Save::SetMinusCoins(1000);
  // The lowest 32-bit value is written as a subtraction because 2147483648 does not fit an int
  // before the minus is applied.
  EXPECT_EQ(Save::GetCoins(), -2147483647 - 1);
}

struct ListCase {
  const char* text;
  List expected;
};

// Plain TEST without the fixture: reading a text needs no current store. Blanks and tabs around a
// number and a leading sign are accepted.
TEST(SaveLoadMotoWexloList, ReadsWholeNumbersJoinedByCommas) {
  const ListCase cases[] = {
      {"0", {0}},          {"0, 3", {0, 3}},       {"0,3", {0, 3}},
      {" 2 ", {2}},        {"0, 3, 1", {0, 3, 1}}, {"3, 2, 4, 6", {3, 2, 4, 6}},
      {"-1, +2", {-1, 2}}, {"10 ,\t20", {10, 20}},
  };
  for (const ListCase& c : cases) {
    EXPECT_EQ(Save::ReadListText(c.text), c.expected) << '"' << c.text << '"';
  }
  // One bad part refuses the whole text: "0, x" gives no value, not a list holding 0. An empty
  // part, a fraction, a missing comma and a number one past the 32-bit range are refused as well.
  for (const char* text :
       {"", " ", "0,", ",0", "0,,3", "0, x", "1.5", "0, 1.500", "3 4", "2147483648", "0;3"}) {
    EXPECT_EQ(Save::ReadListText(text), std::nullopt) << '"' << text << '"';
  }
}

TEST_F(SaveLoadMotoWexloTest, SoundListsReadAsStoredAndStayUntouched) {
  store.SetString("QB_mymotos", "0, 3, 1");
  store.SetString("QB_colorscross", "0, 2, 5");
  // The uneven spacing is deliberate: a list that reads well keeps its exact text and is not
  // rewritten in the usual "a, b" form.
  store.SetString("QB_attributesharley", " 9, 6,7 , 10");
  const Values before = store.All();
  eng::LogCapture capture;
  EXPECT_EQ(Save::GetMyMotos(), (List{0, 3, 1}));
  EXPECT_EQ(Save::GetMyColors(1), (List{0, 2, 5}));
  EXPECT_EQ(Save::GetAttributes(2), (List{9, 6, 7, 10}));
  EXPECT_EQ(store.All(), before);
  EXPECT_TRUE(capture.Entries().empty());
}

// A saved value of the wrong type or form: what the game runs on, and what it keeps aside.
struct DamagedCase {
  const char* key;
  eng::Preferences::Value saved;
  // The type counts as well as the content: coins must come back as a number, lists as a text.
  eng::Preferences::Value sound;
};

using Value = eng::Preferences::Value;
// Names std::string outright so that the variant holds a text.
Value Text(const char* text) { return Value(std::string(text)); }

TEST_F(SaveLoadMotoWexloTest, AValueOfTheWrongTypeOrFormIsLoggedOnceKeptAsideAndMadeSound) {
  // A list that reads is cleaned, not replaced. In "0, 7, 3, -1, 3" the 7 and -1 name no bike and
  // the second 3 is a repeat, which leaves "0, 3". "9" leaves nothing and so falls back to bike 0
  // and the equipped bike. "0, 0" becomes "0" and does not gain bike 2.
  const DamagedCase cases[] = {
      // Numbers written as text read as their number; other texts as 0.
      {"QB_coins", Text("4321"), Value(4321)},
      {"QB_coins", Text(" -12 "), Value(-12)},
      {"QB_coins", Text("4,321"), Value(0)},
      {"QB_highscore", Text("98765"), Value(98765)},
      {"QB_adv", Text("x"), Value(0)},
      {"QB_actualmotocolor1", Text("2"), Value(2)},
      // Owned bikes: bike 0 and the equipped bike (2 here) when the list does not read;
      // bikes that do not exist, or come twice, go.
      {"QB_mymotos", Value(0), Text("0, 2")},
      {"QB_mymotos", Text(""), Text("0, 2")},
      {"QB_mymotos", Text("0, x"), Text("0, 2")},
      {"QB_mymotos", Text("0, 0"), Text("0")},
      {"QB_mymotos", Text("0, 7, 3, -1, 3"), Text("0, 3")},
      {"QB_mymotos", Text("9"), Text("0, 2")},
      // Colours: colour 0 and the shown colour (3 for bike 1 here).
      {"QB_colorscross", Value(5), Text("0, 3")},
      {"QB_colorscross", Text("0;1"), Text("0, 3")},
      {"QB_colorscross", Text("0, 1, 1, -2"), Text("0, 1")},
      // Attribute points: the starting points when the list is not four whole numbers;
      // points brought within 0 to the limits (bike 1: 8, 6, 10, 10).
      {"QB_attributescross", Text("x"), Text("4, 3, 5, 5")},
      {"QB_attributescross", Value(4), Text("4, 3, 5, 5")},
      {"QB_attributescross", Text("4, 3, 5"), Text("4, 3, 5, 5")},
      {"QB_attributescross", Text("4, 3, 5, 5, 1"), Text("4, 3, 5, 5")},
      {"QB_attributescross", Text("-5, 3, 2147483647, 5"), Text("0, 3, 10, 5")},
      {"QB_attributescross", Text("9, 7, 5, 11"), Text("8, 6, 5, 10")},
  };
  // Calls the getter that belongs to the key, since the repair happens during the read. The last
  // line stands for the attribute list and returns just its length. The dereferences rely on bike
  // 1 existing and on the value having been mended.
  const auto read = [](const std::string& key) {
    if (key == "QB_coins") return Value(Save::GetCoins());
    if (key == "QB_highscore") return Value(Save::GetHighscore());
    if (key == "QB_adv") return Value(Save::GetAdvertisingCount());
    if (key == "QB_actualmotocolor1") return Value(Save::GetActualMotoColor(1));
    if (key == "QB_mymotos") return Value(Save::GetMyMotosString());
    if (key == "QB_colorscross") return Value(*Save::GetMotoColors(1));
    return Value(std::to_string(Save::GetAttributes(1)->size()));
  };
  for (const DamagedCase& c : cases) {
    // A store for each case keeps the repairs apart. It takes the fixture store's place as the
    // current one, which is put back after the loop.
    eng::Preferences fresh;
    eng::Preferences::SetCurrent(&fresh);
    // The fallbacks depend on these two values, so they go in first. The case that damages
    // QB_actualmotocolor1 then writes over the 3.
    fresh.SetInt("QB_actualmoto", 2);
    fresh.SetInt("QB_actualmotocolor1", 3);
    std::visit(
        [&](const auto& v) {
          // Picks the setter by the type the variant holds. The branch has to be constexpr, as the
          // lambda is compiled for each type and a text cannot be passed to SetInt.
          if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::int32_t>) {
            fresh.SetInt(c.key, v);
          } else {
            fresh.SetString(c.key, v);
          }
        },
        c.saved);
    const std::string what = std::string(c.key) + " " + testing::PrintToString(c.saved);
    // Opened after the set-up, so that the count covers the two reads of this case and no more.
    eng::LogCapture capture;
    const Value first = read(c.key);
    // For attributes the reader gives a count and not the list, so that result is not compared;
    // the stored text below is checked instead.
    if (std::string_view(c.key) != "QB_attributescross") {
      EXPECT_EQ(first, c.sound) << what;
    }
    EXPECT_EQ(fresh.All().at(c.key), c.sound) << what;
    // The copy keeps the original type too: a number saved where a list belongs stays a number
    // under the "damaged." key.
    EXPECT_EQ(fresh.All().at(std::string("damaged.") + c.key), c.saved) << what;
    // Once: the next read finds the sound value.
    read(c.key);
    EXPECT_EQ(capture.Count(eng::LogLevel::Error), 1u) << what;
    EXPECT_TRUE(capture.Contains(eng::LogLevel::Error, c.key)) << what;
    EXPECT_TRUE(capture.Contains(eng::LogLevel::Error, "damaged." + std::string(c.key))) << what;
  }
  eng::Preferences::SetCurrent(&store);
}

TEST_F(SaveLoadMotoWexloTest, AValueDamagedAgainIsKeptAsideBesideTheFirst) {
  store.SetString("QB_coins", "x");
  // The result is ignored: the read is made for its repair, which moves "x" aside and stores 0.
  Save::GetCoins();
  store.SetString("QB_coins", "y");
  Save::GetCoins();
  EXPECT_EQ(store.GetString("damaged.QB_coins"), "x");
  // The second damaged value takes a name ending in ".2", so the first copy is not lost.
  EXPECT_EQ(store.GetString("damaged.QB_coins.2"), "y");
  EXPECT_EQ(store.GetInt("QB_coins"), 0);
}

TEST_F(SaveLoadMotoWexloTest, AbsentListReadsAsTheEmptyTextAndFails) {
  eng::LogCapture capture;
  // A missing list is treated differently from a damaged one: the failure is logged, but no
  // fallback is written and nothing is kept aside. A stored empty text, in contrast, is replaced
  // by the owned bikes.
  EXPECT_EQ(Save::GetMyMotos(), std::nullopt);
  EXPECT_EQ(capture.Count(eng::LogLevel::Error), 1u);
  EXPECT_TRUE(store.All().empty());
}

// The whole store after a first start. Coins, high score and the equipped bike have no entry, as
// their getters read a missing key as 0.
const Values kFirstLaunch = {
    {"QB_mymotos", std::string("0")},
    {"QB_colorslambreta", std::string("0")},
    {"QB_colorscross", std::string("0")},
    {"QB_colorsharley", std::string("0")},
    {"QB_colorsraiabuza", std::string("0")},
    {"QB_attributeslambreta", std::string("3, 2, 4, 6")},
    {"QB_attributescross", std::string("4, 3, 5, 5")},
    {"QB_attributesharley", std::string("6, 6, 7, 6")},
    {"QB_attributesraiabuza", std::string("7, 7, 5, 6")},
    {"QB_limits", std::string("ATRIBUTOS LIMITADO")},
};

TEST_F(SaveLoadMotoWexloTest, FirstLaunchSeedsTheStartingProgress) {
  Save::SeedFirstLaunch();
  EXPECT_EQ(store.All(), kFirstLaunch);
  EXPECT_EQ(Save::GetMyMotos(), List{0});
  EXPECT_EQ(Save::GetAttributes(0), (List{3, 2, 4, 6}));
  Save::SeedFirstLaunch();  // a later start finds everything in place
  EXPECT_EQ(store.All(), kFirstLaunch);
}

TEST_F(SaveLoadMotoWexloTest, SeedingLeavesChangedProgressAlone) {
  Save::SeedFirstLaunch();
  Save::SetMyMotos("0, 2");
  Save::SetMyColors(0, "0, 3");
  Save::SetAttributes(0, "4, 2, 4, 6");
  Save::SetAttributes(3, "10, 10, 9, 9");
  const Values changed = store.All();
  // The limits marker from the first seeding protects the attribute lists, while the owned bikes
  // and colours are kept because their keys already exist.
  Save::SeedFirstLaunch();
  Save::SeedMotos(2);
  EXPECT_EQ(store.All(), changed);
}

TEST_F(SaveLoadMotoWexloTest, OwnedBikesSeedOwnsTheShownBikesColour) {
  // The argument chooses whose colour list is started, here bike 2's. The list of owned bikes
  // still starts with bike 0.
  Save::SeedMotos(2);
  EXPECT_EQ(store.All(),
            (Values{{"QB_mymotos", std::string("0")}, {"QB_colorsharley", std::string("0")}}));
  Save::SeedColors();
  // Four colour lists and the list of owned bikes: SeedColors added the three that SeedMotos had
  // not written.
  EXPECT_EQ(store.All().size(), 5u);
  EXPECT_EQ(Save::GetMotoColors(0), "0");
}

TEST_F(SaveLoadMotoWexloTest, ColoursSeedFillsOnlyMissingLists) {
  store.SetString("QB_mymotos", "0, 1");
  store.SetString("QB_colorscross", "0, 2, 5");
  // Both seeding calls meet a list that is already there, "0, 1" for the bikes and "0, 2, 5" for
  // bike 1's colours, and must leave it as it is.
  Save::SeedMotos(0);
  Save::SeedColors();
  const Values expected = {
      {"QB_mymotos", std::string("0, 1")},        {"QB_colorslambreta", std::string("0")},
      {"QB_colorscross", std::string("0, 2, 5")}, {"QB_colorsharley", std::string("0")},
      {"QB_colorsraiabuza", std::string("0")},
  };
  EXPECT_EQ(store.All(), expected);
}

TEST_F(SaveLoadMotoWexloTest, AttributesSeedRunsUntilMarkedAndNeverAfter) {
  // Lists written before the marker exists are replaced by the starting points.
  store.SetString("QB_attributescross", "9, 9, 9, 9");
  Save::SeedAttributes();
  // The old list is replaced as a whole, not brought within the limits: that would have given 8,
  // 6, 9, 9 for bike 1.
  EXPECT_EQ(Save::GetAttributes(1), (List{4, 3, 5, 5}));
  EXPECT_EQ(store.GetString("QB_limits"), "ATRIBUTOS LIMITADO");
  // The marker is now set, so this change has to survive the next seeding. The 8 is within bike
  // 1's limit and is not cut down on reading.
  Save::SetAttributes(1, "8, 3, 5, 5");
  Save::SeedAttributes();
  EXPECT_EQ(Save::GetAttributes(1), (List{8, 3, 5, 5}));
  // Only the marker's presence counts, not its text.
  store.DeleteKey("QB_attributeslambreta");
  store.SetString("QB_limits", "");
  Save::SeedAttributes();
  // Even a missing list is not filled in again once the marker exists, although the marker's text
  // is empty here.
  EXPECT_FALSE(store.HasKey("QB_attributeslambreta"));
}

// Saved progress is found by these texts, so a changed value would leave what players already have
// under the old key.
TEST(MotoConstants, EachKeyIsNamedAsItsValue) {
  const std::pair<std::string_view, const char*> keys[] = {
      {MotoConstants::QB_adv, "QB_adv"},
      {MotoConstants::QB_coins, "QB_coins"},
      {MotoConstants::QB_mymotos, "QB_mymotos"},
      {MotoConstants::QB_colorslambreta, "QB_colorslambreta"},
      {MotoConstants::QB_colorscross, "QB_colorscross"},
      {MotoConstants::QB_colorsharley, "QB_colorsharley"},
      {MotoConstants::QB_colorsraiabuza, "QB_colorsraiabuza"},
      {MotoConstants::QB_limits, "QB_limits"},
      {MotoConstants::QB_attributeslambreta, "QB_attributeslambreta"},
      {MotoConstants::QB_attributescross, "QB_attributescross"},
      {MotoConstants::QB_attributesharley, "QB_attributesharley"},
      {MotoConstants::QB_attributesraiabuza, "QB_attributesraiabuza"},
      {MotoConstants::QB_highscore, "QB_highscore"},
      {MotoConstants::QB_actualmoto, "QB_actualmoto"},
      {MotoConstants::QB_actualmotocolor, "QB_actualmotocolor"},
      {MotoConstants::QB_playagain, "QB_playagain"},
      {MotoConstants::QB_tutorial, "QB_tutorial"},
  };
  // The value is a string_view, so this compares the characters and not the addresses of the two
  // texts.
  for (const auto& [value, name] : keys) EXPECT_EQ(value, name);
}

}  // namespace
