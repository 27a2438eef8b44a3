// The attribute panel on a real engine: the bars, the price of every point along every
// bike's upgrade path, the limit, and the picks that sell nothing.
#include "tests/game/GarageTestSupport.h"

#include "game/garage/SaveLoadMotoWexlo.h"

namespace {

using garagetest::GarageTest;

class AttributesTest : public GarageTest {
 protected:
  // The garage open on bike `bike`, owned, with `coins`.
  void OpenOn(int bike, std::int32_t coins) {
    store.SetString("QB_mymotos", bike == 0 ? "0" : "0, " + std::to_string(bike));
    store.SetInt("QB_actualmoto", bike);
    store.SetInt("QB_coins", coins);
    Build();
    Open();
  }
  std::vector<std::string> Filled(int a) const {
    std::vector<std::string> kinds;
    for (const auto& segment : panel->FullBars(a)) {
      if (!segment->ActiveSelf()) continue;
      const glm::vec4 c = segment->GetComponent<eng::Image>()->colour;
      kinds.push_back(c == kBase ? "base" : c == kExtra ? "extra" : "other");
    }
    return kinds;
  }
  int Limit(int a) const {
    int shown = 0;
    for (const auto& segment : panel->EmptyBars(a)) shown += segment->ActiveSelf();
    return shown;
  }
};

TEST_F(AttributesTest, TheScootersBarsAfterTheFirstStart) {
  Build();
  Open();
  EXPECT_EQ(store.GetString("QB_limits"), "ATRIBUTOS LIMITADO");  // seeded by the panel
  const int limits[] = {6, 6, 4, 9};
  const std::size_t points[] = {3, 2, 4, 6};
  for (int a = 0; a < 4; ++a) {
    EXPECT_EQ(Limit(a), limits[a]) << a;
    EXPECT_EQ(Filled(a), std::vector<std::string>(points[a], "base")) << a;
  }
  EXPECT_TRUE(Interactable(panel->BuyButton(0)));
  EXPECT_TRUE(Interactable(panel->BuyButton(1)));
  EXPECT_FALSE(Interactable(panel->BuyButton(2)));  // handling starts at its limit
  EXPECT_TRUE(Interactable(panel->BuyButton(3)));
}

TEST_F(AttributesTest, AGarageOpenedBeforeAnyFirstFrameFindsTheListsSeeded) {
  // The menu's control can open the garage in the game scene's first frame, before any
  // first-frame seeding: the bars are drawn at once and nothing fails to read.
  Build();
  eng::LogCapture log;
  garage->SetActive(true);
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 0u);
  EXPECT_EQ(store.GetString("QB_attributeslambreta"), "3, 2, 4, 6");
  EXPECT_EQ(Filled(0), std::vector<std::string>(3, "base"));
  EXPECT_TRUE(Interactable(panel->BuyButton(0)));
}

TEST_F(AttributesTest, EveryPointOfEveryBikeCostsWhatTheTableSaysUpToTheLimit) {
  // The price of the next point by points bought so far: max speed, acceleration, handling,
  // braking.
  const char* prices[4][5] = {{"250", "425", "600", "775", "950"},
                              {"300", "510", "720", "930", nullptr},
                              {"250", "425", "600", "775", "950"},
                              {"270", "459", "648", "837", "1,026"}};
  const int base[4][4] = {{3, 2, 4, 6}, {4, 3, 5, 5}, {6, 6, 7, 6}, {7, 7, 5, 6}};
  const int limit[4][4] = {{6, 6, 4, 9}, {8, 6, 10, 10}, {9, 9, 10, 10}, {10, 10, 9, 9}};
  OpenOn(0, 0);
  for (int bike = 0; bike < 4; ++bike) {
    while (shop->GetIndex() < bike) shop->MotoRight();
    for (int a = 0; a < 4; ++a) {
      for (int points = base[bike][a]; points <= limit[bike][a]; ++points) {
        int list[4] = {base[bike][0], base[bike][1], base[bike][2], base[bike][3]};
        list[a] = points;
        SaveLoadMotoWexlo::SetAttributes(
            bike, std::to_string(list[0]) + ", " + std::to_string(list[1]) + ", " +
                      std::to_string(list[2]) + ", " + std::to_string(list[3]));
        panel->PopUpAttributes(a);
        const int bought = points - base[bike][a];
        const std::string expected =
            points == limit[bike][a] ? "Limite máximo!" : prices[a][bought];
        EXPECT_EQ(panel->moneyText->Text(), expected)
            << "bike " << bike << " attribute " << a << " at " << points;
        panel->SetPlusAttribute();  // no coins: nothing is sold, whatever the pick
      }
    }
    SaveLoadMotoWexlo::SetAttributes(
        bike, std::to_string(base[bike][0]) + ", " + std::to_string(base[bike][1]) + ", " +
                  std::to_string(base[bike][2]) + ", " + std::to_string(base[bike][3]));
  }
  EXPECT_EQ(store.GetInt("QB_coins"), 0);
}

TEST_F(AttributesTest, AtTheLimitTheConfirmOnlyClosesThePopup) {
  OpenOn(0, 5000);
  pointPopup->SetActive(true);
  panel->PopUpAttributes(2);  // the Scooter's handling: 4 of 4
  EXPECT_EQ(panel->moneyText->Text(), "Limite máximo!");
  EXPECT_TRUE(panel->Limited());
  panel->SetPlusAttribute();
  EXPECT_EQ(pointPopup->GetComponent<eng::Animator>()->FiredCount("Close"), 1u);
  EXPECT_FALSE(panel->Limited());
  EXPECT_EQ(store.GetInt("QB_coins"), 5000);
  EXPECT_EQ(store.GetString("QB_attributeslambreta"), "3, 2, 4, 6");
  EXPECT_FALSE(panel->popupNOfounds->ActiveSelf());
}

TEST_F(AttributesTest, APickOutsideTheFourAttributesSellsNothing) {
  OpenOn(0, 5000);
  panel->PopUpAttributes(0);  // priced: 250
  panel->PopUpAttributes(4);  // only recorded
  EXPECT_EQ(panel->PickedAttribute(), 4);
  EXPECT_EQ(panel->moneyText->Text(), "250");
  panel->SetPlusAttribute();
  EXPECT_EQ(store.GetInt("QB_coins"), 5000);
  EXPECT_EQ(store.GetString("QB_attributeslambreta"), "3, 2, 4, 6");
  EXPECT_FALSE(panel->popupNOfounds->ActiveSelf());
}

TEST_F(AttributesTest, ASaleDrawsTheBoughtPointInTheExtraColourAndTurnsTheButtonOffAtTheLimit) {
  OpenOn(1, 3000);
  // Bike 1's acceleration: 3 of 6, so three points to buy (300, 510, 720).
  for (int i = 0; i < 3; ++i) {
    panel->PopUpAttributes(1);
    panel->SetPlusAttribute();
  }
  EXPECT_EQ(store.GetString("QB_attributescross"), "4, 6, 5, 5");
  EXPECT_EQ(store.GetInt("QB_coins"), 3000 - 300 - 510 - 720);
  EXPECT_EQ(shop->money->Text(), "1,470");  // grouped, as the prices are
  EXPECT_EQ(shop->money2->Text(), "1,470");
  EXPECT_EQ(Filled(1),
            (std::vector<std::string>{"base", "base", "base", "extra", "extra", "extra"}));
  EXPECT_FALSE(Interactable(panel->BuyButton(1)));
  EXPECT_TRUE(Interactable(panel->BuyButton(0)));
}

TEST_F(AttributesTest, ABikeNotOwnedShowsItsBarsWithEveryBuyButtonOff) {
  OpenOn(0, 100000);
  shop->MotoRight();
  shop->MotoRight();  // bike 2, not owned
  EXPECT_EQ(Limit(0), 9);
  EXPECT_EQ(Filled(0), std::vector<std::string>(6, "base"));
  for (int a = 0; a < 4; ++a) EXPECT_FALSE(Interactable(panel->BuyButton(a))) << a;
}

TEST_F(AttributesTest, AListShorterThanFourIsSetBackToTheStartingPointsAndPricedOnThem) {
  OpenOn(0, 5000);
  store.SetString("QB_attributeslambreta", "3, 2");
  eng::LogCapture log;
  panel->PopUpAttributes(0);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "does not hold four points"));
  EXPECT_EQ(panel->moneyText->Text(), "250");
  panel->SetPlusAttribute();
  EXPECT_EQ(store.GetString("QB_attributeslambreta"), "4, 2, 4, 6");
  EXPECT_EQ(store.GetInt("QB_coins"), 4750);
}

// Each pick stands alone: a sale needs a pick that read the shown bike's own points.
TEST_F(AttributesTest, APickThatCouldNotReadThePointsSellsNothing) {
  OpenOn(1, 5000);
  store.DeleteKey("QB_attributescross");  // seeded lists present, this one gone
  eng::LogCapture log;
  panel->PopUpAttributes(0);
  panel->SetPlusAttribute();
  EXPECT_EQ(store.GetInt("QB_coins"), 5000);
  EXPECT_FALSE(store.HasKey("QB_attributescross"));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "could not be read"));
}

TEST_F(AttributesTest, APickOfOneBikeIsNeverSoldOnAnother) {
  store.SetString("QB_mymotos", "0, 1");
  store.SetInt("QB_coins", 5000);
  Build();
  Open();
  panel->PopUpAttributes(0);  // bike 0's max speed: 3 points
  shop->MotoRight();          // bike 1 shown, no new pick
  eng::LogCapture log;
  panel->SetPlusAttribute();
  EXPECT_EQ(store.GetInt("QB_coins"), 5000);
  EXPECT_EQ(store.GetString("QB_attributescross"), "4, 3, 5, 5");
  EXPECT_EQ(store.GetString("QB_attributeslambreta"), "3, 2, 4, 6");
}

TEST_F(AttributesTest, APickAtTheLimitThatWasCancelledDoesNotBlockTheNextPick) {
  OpenOn(0, 1000);
  panel->PopUpAttributes(2);  // handling, at its limit: the confirm would only close
  EXPECT_TRUE(panel->Limited());
  pointPopup->SetActive(false);  // cancelled, not confirmed
  panel->PopUpAttributes(0);
  EXPECT_FALSE(panel->Limited());
  panel->SetPlusAttribute();
  EXPECT_EQ(store.GetString("QB_attributeslambreta"), "4, 2, 4, 6");
  EXPECT_EQ(store.GetInt("QB_coins"), 750);
}

TEST_F(AttributesTest, LeavingTheGarageClosesThePanelsPopupsAndForgetsThePick) {
  OpenOn(0, 10);
  panel->PopUpAttributes(0);
  pointPopup->SetActive(true);
  panel->SetPlusAttribute();  // refused: the not-enough-coins popup opens
  ASSERT_TRUE(panel->popupNOfounds->ActiveSelf());
  Close();
  Open();
  EXPECT_FALSE(pointPopup->ActiveSelf());
  EXPECT_FALSE(panel->popupNOfounds->ActiveSelf());
  store.SetInt("QB_coins", 5000);
  panel->SetPlusAttribute();  // no pick since the garage opened again
  EXPECT_EQ(store.GetInt("QB_coins"), 5000);
}

}  // namespace
