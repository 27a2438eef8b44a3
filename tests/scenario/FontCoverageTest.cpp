// Every text the game can show has its letters in the UI font's baked atlas: the text
// table, the words in the code (and the font lacks none of the letters the baker was asked
// for), and what the labels hold on each screen of a first launch played through, popups
// and tutorials included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/ui/Label.h"
#include "engine/ui/UiSystem.h"
#include "game/data/English.h"
#include "game/run/GameManager.h"
#include "game/run/GameStates.h"
#include "render/BakedFont.h"
#include "render/FontAtlas.h"
#include "tests/scenario/RideHarness.h"
#include "tools/font-baker/GlyphSources.h"

namespace {

std::string CodepointName(char32_t c) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
  return name;
}

class FontCoverage : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    ASSERT_TRUE(atlas_.Load(render::DefaultFontPath(), why)) << why;
  }

  // Each letter of `text` that the atlas lacks, with the text and where it was seen.
  void Check(const std::string& text, const std::string& where) {
    for (std::size_t at = 0; at < text.size();) {
      const char32_t c = render::NextCodepoint(text, at);
      if (c == U'\n' || atlas_.Has(c)) continue;
      lacking_.emplace(CodepointName(c) + " in \"" + text + "\"", where);
    }
  }

  // What every label of the scene holds now, shown or not, and the overlay's texts.
  void CheckScreen(zxtest::RideGame& game, const std::string& where) {
    std::vector<eng::Label*> labels;
    game.Engine().FindComponents(labels, true);
    for (const eng::Label* label : labels) {
      Check(label->Text(), where + " " + std::string(label->Owner().Name()));
    }
    if (const eng::UiSystem* ui = game.Engine().FindComponent<eng::UiSystem>(true)) {
      for (const eng::DebugText& entry : ui->Overlay().Entries()) Check(entry.text, where);
    }
    ++screens_;
  }

  void ClickIfShown(zxtest::RideGame& game, const std::string& control) {
    if (zx::FindControl(game.Engine(), control).usable) {
      game.Click(control);
      clicked_.push_back(control);
    }
  }

  std::string Lacking() const {
    std::string all;
    for (const auto& [what, where] : lacking_) all += what + " (" + where + ")\n";
    return all;
  }

  render::FontAtlas atlas_;
  std::map<std::string, std::string> lacking_;  // letter and text -> where first seen
  int screens_ = 0;
  std::vector<std::string> clicked_;
};

TEST_F(FontCoverage, TheTextTableAndTheWordsInCode) {
  for (const EnglishRow& row : English::Instance().Rows) {
    Check(std::string(row.GetStringData("TEXT")), "the text table");
  }
  // The literals of the folders whose code shows texts.
  int files = 0;
  for (const char* folder : {"game", "content", "engine/ui", "platform"}) {
    const auto root = std::filesystem::path(ZX_SOURCE_DIR) / folder;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
      const auto extension = entry.path().extension();
      if (extension != ".cpp" && extension != ".h") continue;
      std::ifstream in(entry.path(), std::ios::binary);
      const std::string source((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
      for (const fontbake::WantedGlyph& g : fontbake::LiteralCodepoints(source, "")) {
        if (!atlas_.Has(g.codepoint)) {
          lacking_.emplace(CodepointName(g.codepoint), entry.path().string() + g.where);
        }
      }
      ++files;
    }
  }
  EXPECT_GT(files, 100);
  // The letters the baker could not find in the font.
  render::BakedFont baked;
  std::string why;
  ASSERT_TRUE(render::ReadBakedFont(render::DefaultFontPath(), baked, why)) << why;
  for (const render::MissingGlyph& m : baked.missing) {
    lacking_.emplace(CodepointName(m.codepoint), m.where);
  }
  EXPECT_TRUE(lacking_.empty()) << Lacking();
}

TEST_F(FontCoverage, EveryScreenOfAFirstLaunch) {
  zxtest::RideGame game;
  ASSERT_TRUE(game.Until(
      [&] { return zx::FindControl(game.Engine(), "SetFakeSceneStore").usable; }));
  CheckScreen(game, "menu");
  game.Click("OpenSettings");
  CheckScreen(game, "settings");
  game.Click("CloseSettings");

  game.Click("SetFakeSceneStore");
  game.Frame();
  CheckScreen(game, "garage tutorial");
  ClickIfShown(game, "CloseTutorialStore");
  // Every bike, with its purchase popup and, without the coins, the popup that says so.
  for (int bike = 0; bike < 4; ++bike) {
    CheckScreen(game, "garage bike " + std::to_string(bike));
    if (zx::FindControl(game.Engine(), "OpenBuyMotoPopup").usable) {
      game.Click("OpenBuyMotoPopup");
      CheckScreen(game, "bike purchase");
      ClickIfShown(game, "BuyMotoCycle");
      CheckScreen(game, "no coins for a bike");
      ClickIfShown(game, "OpenPopupCancel");
      ClickIfShown(game, "CloseBuyMotoPopup");
    }
    ClickIfShown(game, "MotoRight");
  }
  for (int back = 0; back < 4; ++back) ClickIfShown(game, "MotoLeft");
  ClickIfShown(game, "OpenColors");  // the colours' page of the side panel
  ClickIfShown(game, "SetPriceColor1");
  CheckScreen(game, "colour offer");
  ClickIfShown(game, "BuyColor");
  CheckScreen(game, "no coins for a colour");
  ClickIfShown(game, "OpenPopupCancel");
  ClickIfShown(game, "RefoundColor");
  ClickIfShown(game, "OpenAttributes");
  ClickIfShown(game, "PopUpAttributes0");
  CheckScreen(game, "attribute offer");
  ClickIfShown(game, "SetPlusAttribute");
  CheckScreen(game, "no coins for a point");
  ClickIfShown(game, "CloseAttributesNoFundsPopup");
  ClickIfShown(game, "CloseAttributesBuyPopup");

  // The first ride: its tutorial, the countdown, the HUD, a wheelie held until it tips over,
  // the results.
  game.Click("ActiveMoto");
  game.Frame();
  CheckScreen(game, "gameplay tutorial");
  ClickIfShown(game, "CloseTutorialGameplay");
  game.Seconds(1.5);
  CheckScreen(game, "countdown");
  ASSERT_TRUE(game.Until([] { return GameManager::gamecontroller == GameController::play; }));
  game.Seconds(4.0);
  CheckScreen(game, "ride");
  game.Press("ButtonNitro");
  ASSERT_TRUE(game.Until([] { return GameManager::gamecontroller == GameController::end; }, 60));
  game.Release("ButtonNitro");
  game.Seconds(6.0);
  CheckScreen(game, "results");

  // The popups and tutorials were on show, not skipped.
  for (const char* control : {"CloseTutorialStore", "BuyMotoCycle", "BuyColor", "SetPlusAttribute",
                              "CloseTutorialGameplay"}) {
    EXPECT_NE(std::find(clicked_.begin(), clicked_.end(), control), clicked_.end()) << control;
  }
  EXPECT_TRUE(lacking_.empty()) << Lacking();
}

}  // namespace
