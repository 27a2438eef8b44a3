// The garage screen on a real engine: what the scenarios reach badly — saved progress that
// points outside the garage, an unreadable bike list, the paint of the shared materials.
#include "tests/game/GarageTestSupport.h"

#include "game/garage/SaveLoadMotoWexlo.h"

namespace {

using garagetest::GarageTest;

// Each test writes saved progress into the store, builds the garage, opens it and then drives the
// shop as its buttons would. The results are read back from the store, the shared paint materials,
// the button states and the log. Progress has to be stored before Open(), because opening is what
// reads and repairs it. A log capture likewise has to exist before the call whose warnings it
// checks.
TEST_F(GarageTest, AFirstOpeningOwnsTheScooterAndEquipsIt) {
  Build();
  Open();
  EXPECT_EQ(store.GetString("QB_mymotos"), "0");
  for (const char* key :
       {"QB_colorslambreta", "QB_colorscross", "QB_colorsharley", "QB_colorsraiabuza"}) {
    EXPECT_EQ(store.GetString(key), "0") << key;
  }
  // The default of -1 keeps a missing key from passing for bike 0.
  EXPECT_EQ(store.GetInt("QB_actualmoto", -1), 0);
  EXPECT_EQ(shop->mymotos, std::vector<std::int32_t>{0});
  EXPECT_EQ(holder->selectedMoto, holder->motos[0]);
  EXPECT_EQ(GameManager::fakescene, Fakescene::store);
  EXPECT_EQ(display->FiredCount("Moto0"), 2u);  // created, then enabled
  EXPECT_FALSE(Interactable(shop->leftButton));
  EXPECT_TRUE(Interactable(shop->rightButton));
  EXPECT_TRUE(shop->play->Owner().ActiveSelf());
  EXPECT_FALSE(shop->PlayBuy->Owner().ActiveSelf());
}

TEST_F(GarageTest, AnEquippedBikeThatDoesNotExistOpensOnTheScooter) {
  store.SetString("QB_mymotos", "0");
  // The holder has bikes 0 to 3, so 7 points past the end.
  store.SetInt("QB_actualmoto", 7);
  Build();
  eng::LogCapture log;
  Open();
  EXPECT_EQ(shop->GetIndex(), 0);
  EXPECT_EQ(store.GetInt("QB_actualmoto"), 0);  // equipped again, so the next start is sound
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "the equipped bike 7 does not exist"));
  EXPECT_EQ(display->FiredCount("Moto7"), 0u);
}

TEST_F(GarageTest, ColoursBeyondTheGaragesButtonsAreSkippedAndNeverPainted) {
  store.SetString("QB_mymotos", "0");
  // The bad 9 stands between two good colours, so the checks below also show that reading goes on
  // after it: colour 2 is still unlocked.
  store.SetString("QB_colorslambreta", "0, 9, 2");
  Build();
  eng::LogCapture log;
  Open();
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "owns colour 9"));
  EXPECT_TRUE(Interactable(shop->colorButtons[0]));
  EXPECT_TRUE(Interactable(shop->colorButtons[2]));
  EXPECT_FALSE(Interactable(shop->colorButtons[1]));
  EXPECT_TRUE(shop->colorButtons[2]->Owner().GetComponent<eng::Animator>()->GetBool("Unlocked"));

  shop->SetColor(2);
  EXPECT_EQ(paints[0]->colour, Paint(0, 2));
  EXPECT_EQ(store.GetInt("QB_actualmotocolor0"), 2);
  // 9 is past the last paint, index 3.
  shop->SetColor(9);  // no such paint: nothing changes
  EXPECT_EQ(paints[0]->colour, Paint(0, 2));
  EXPECT_EQ(store.GetInt("QB_actualmotocolor0"), 2);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "bike 0 has no colour 9"));
}

TEST_F(GarageTest, AStoredColourTheBikeDoesNotOwnShowsAsColourZero) {
  // Three bikes cover three cases: a colour that does not exist, one that exists but is not in the
  // bike's list, and one that is owned and must survive.
  store.SetString("QB_mymotos", "0, 1, 2");
  store.SetInt("QB_actualmoto", 0);
  store.SetInt("QB_actualmotocolor0", 12);  // no such paint
  store.SetString("QB_colorscross", "0, 1");
  store.SetInt("QB_actualmotocolor1", 2);  // an unpaid preview a quit mid-offer left behind
  store.SetString("QB_colorsharley", "0, 3");
  store.SetInt("QB_actualmotocolor2", 3);  // owned: it stays
  Build();
  eng::LogCapture log;
  Open();
  EXPECT_EQ(store.GetInt("QB_actualmotocolor0"), 0);
  EXPECT_EQ(paints[0]->colour, Paint(0, 0));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "bike 0 shows colour 12"));
  // Bike 1 comes into view. Its stored colour 2 is a real paint but missing from its list "0, 1",
  // so both the store and the material must end at colour 0.
  shop->MotoRight();
  EXPECT_EQ(store.GetInt("QB_actualmotocolor1"), 0);
  EXPECT_EQ(paints[1]->colour, Paint(1, 0));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "bike 1 shows colour 2"));
  shop->MotoRight();
  EXPECT_EQ(store.GetInt("QB_actualmotocolor2"), 3);
  EXPECT_EQ(paints[2]->colour, Paint(2, 3));
}

TEST_F(GarageTest, PaintingSetsTheKindsSharedMaterialSoEveryModelDrawnWithItFollows) {
  store.SetString("QB_mymotos", "0, 2");
  store.SetString("QB_colorsharley", "0, 3");
  store.SetInt("QB_actualmoto", 2);
  store.SetInt("QB_actualmotocolor2", 3);
  Build();
  // This renderer lies outside the garage object and shares only the material pointer. It has to
  // be made after Build(), which creates that material.
  auto& rideBody = Object("RideBody", nullptr).AddComponent<eng::MeshRenderer>();
  rideBody.material = shop->harleyMesh->material;
  Open();
  EXPECT_EQ(rideBody.FinalColour(), Paint(2, 3));
  // Previewing another colour repaints at once and stores it; the refund brings 3 back.
  shop->SetPriceColor(1);
  EXPECT_EQ(rideBody.FinalColour(), Paint(2, 1));
  EXPECT_EQ(store.GetInt("QB_actualmotocolor2"), 1);
  EXPECT_EQ(shop->motoPriceColorPOPUP->Text(), "600");
  // Taking the preview back must restore the colour that was stored before the offer, here 3, and
  // not simply colour 0.
  shop->RefoundColor();
  EXPECT_EQ(rideBody.FinalColour(), Paint(2, 3));
  EXPECT_EQ(store.GetInt("QB_actualmotocolor2"), 3);
  EXPECT_EQ(paints[0]->colour, glm::vec4(1.0f));  // other kinds untouched
}

TEST_F(GarageTest, AnUnreadableBikeListOwnsTheScooterAndTheEquippedBike) {
  // One unreadable entry spoils the whole list. Ownership is then rebuilt from what is certain,
  // bike 0 and the equipped bike 2, and the old text is kept under the "damaged." key instead of
  // being lost.
  store.SetString("QB_mymotos", "0, x");
  store.SetInt("QB_actualmoto", 2);
  Build();
  eng::LogCapture log;
  Open();
  // Exactly one error: the damage is reported once, not again for each use of the list.
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "QB_mymotos"));
  EXPECT_EQ(shop->mymotos, (std::vector<std::int32_t>{0, 2}));
  EXPECT_EQ(store.GetString("QB_mymotos"), "0, 2");
  EXPECT_EQ(store.GetString("damaged.QB_mymotos"), "0, x");
  EXPECT_TRUE(shop->play->Owner().ActiveSelf());  // the equipped bike can ride
}

TEST_F(GarageTest, TheBrowseButtonsFollowTheShownBikeEvenFromAStoredBikeInTheMiddle) {
  store.SetString("QB_mymotos", "0, 2");
  // Bike 2 has neighbours on both sides, so both buttons must be usable straight after opening,
  // before any browsing has set them.
  store.SetInt("QB_actualmoto", 2);
  Build();
  Open();
  EXPECT_TRUE(Interactable(shop->leftButton));
  EXPECT_TRUE(Interactable(shop->rightButton));
  shop->MotoRight();
  EXPECT_EQ(shop->GetIndex(), 3);
  EXPECT_FALSE(Interactable(shop->rightButton));
  shop->MotoRight();  // at the last bike only the left button is made interactable
  EXPECT_EQ(shop->GetIndex(), 3);
  EXPECT_TRUE(Interactable(shop->leftButton));
  EXPECT_FALSE(Interactable(shop->rightButton));
  // Reopening the garage shows the equipped bike again.
  Close();
  Open();
  // Bike 3 is not in the list "0, 2", so browsing to it left bike 2 equipped, and that is where
  // the garage reopens.
  EXPECT_EQ(shop->GetIndex(), 2);
  EXPECT_EQ(holder->selectedMoto, holder->motos[2]);
}

TEST_F(GarageTest, ABikeAlreadyOwnedIsNeverBoughtAgain) {
  store.SetString("QB_mymotos", "0, 1");
  store.SetInt("QB_actualmoto", 1);
  store.SetInt("QB_coins", 100000);
  Build();
  Open();
  eng::LogCapture log;
  shop->BuyMotoCycle();
  EXPECT_EQ(store.GetString("QB_mymotos"), "0, 1");
  EXPECT_EQ(store.GetInt("QB_coins"), 100000);
  // The warning names the reason, so the unchanged purse cannot be put down to a lack of coins.
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "bike 1 is owned already"));
}

TEST_F(GarageTest, AColourAlreadyOwnedOrNotOnTheBikeIsNeverBought) {
  store.SetString("QB_mymotos", "0");
  store.SetString("QB_colorslambreta", "0, 2");
  store.SetInt("QB_coins", 100000);
  Build();
  Open();
  eng::LogCapture log;
  // Colour 2 is already in the list, and kColors is the first index past the last paint.
  // SetPriceColor() has to come first, since BuyColor() takes no argument and works on the colour
  // last offered.
  for (const std::int32_t colour : {2, kColors}) {
    shop->SetPriceColor(colour);
    shop->BuyColor();
  }
  EXPECT_EQ(store.GetString("QB_colorslambreta"), "0, 2");
  EXPECT_EQ(store.GetInt("QB_coins"), 100000);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "the bike owns it already"));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "the bike has no such colour"));
}

TEST_F(GarageTest, LeavingTheGarageClosesItsPopupsAndTakesBackAnUnpaidPreview) {
  store.SetString("QB_mymotos", "0");
  store.SetInt("QB_coins", 10);
  Build();
  Open();
  shop->buyMotoPOPUP->SetActive(true);
  shop->buyColorPOPUP->SetActive(true);
  shop->SetPriceColor(2);
  shop->BuyColor();  // refused: the not-enough-coins popup opens, the preview stays on
  // These two are preconditions: without an open popup and a live preview, the checks after
  // Close() would prove nothing, so the test stops here if either is missing.
  ASSERT_TRUE(shop->popupNofounds->ActiveSelf());
  ASSERT_EQ(store.GetInt("QB_actualmotocolor0"), 2);
  Close();
  EXPECT_EQ(store.GetInt("QB_actualmotocolor0"), 0);
  EXPECT_EQ(paints[0]->colour, Paint(0, 0));
  Open();
  // ActiveSelf() reads the popup's own switch, so each popup must have been turned off itself and
  // not merely hidden along with the garage.
  for (const auto* popup : {&shop->buyMotoPOPUP, &shop->buyColorPOPUP, &shop->popupNofounds}) {
    EXPECT_FALSE((*popup)->ActiveSelf()) << (*popup)->Name();
  }
  // A paid colour is no preview: leaving keeps it.
  store.SetInt("QB_coins", 1000);
  shop->SetPriceColor(3);
  shop->BuyColor();
  Close();
  EXPECT_EQ(store.GetInt("QB_actualmotocolor0"), 3);
}

TEST_F(GarageTest, QuittingInTheMiddleOfAnOfferTakesThePreviewBack) {
  store.SetString("QB_mymotos", "0");
  Build();
  Open();
  shop->SetPriceColor(1);
  // Close() is not called, so the quit alone has to put colour 0 back in the store.
  engine.SendAppQuit();
  EXPECT_EQ(store.GetInt("QB_actualmotocolor0"), 0);
}

}  // namespace
