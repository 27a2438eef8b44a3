// Every screen fits every screen: the game walked through each of its screens and popups on
// monitors, tablets and phones, each checked through the dump's layout. No control may be off
// the screen, under another, partly under a popup (a popup covers all that is behind it) or
// out of its box, and on phones none may be smaller than a thumb; every label's text fits its
// rect (as the renderer draws it, with the game's font) and sits inside its box, clear of the
// controls and texts beside it, and on phones no text is smaller than 12 CSS pixels. The
// development builds' frame rate lies on none of it, nor does the notice that progress is not
// being saved lie on any control. Held upright, the turn card covers it all.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiSystem.h"
#include "game/run/GameManager.h"
#include "game/run/GameStates.h"
#include "platform/review/StoreReview.h"
#include "render/FontAtlas.h"
#include "render/NoticeLayout.h"
#include "render/TextLayout.h"
#include "render/OverlayText.h"
#include "tests/scenario/RideHarness.h"

namespace {

using nlohmann::json;

struct Screen {
  int width, height;
  bool phone;  // sizes in CSS pixels of a phone held sideways
};

// Wide monitors, tablets, the smallest window, 16:10, and phones; then the edges: a square
// window, the widest monitors (43:18) and the largest phones.
constexpr Screen kScreens[] = {{1280, 720, false}, {1024, 768, false}, {2560, 1080, false},
                               {844, 390, true},   {667, 375, true},   {800, 450, false},
                               {1280, 800, false}, {900, 900, false},  {3440, 1440, false},
                               {932, 430, true}};

constexpr float kThumb = 44.0f;  // the smallest control on a phone, CSS pixels
// 12 CSS pixels of text: the font's em; the game's font (DejaVu Sans Bold) has a line
// height (ascent 1901 + descent 483 units) of 2384 / 2048 of its em.
constexpr float kSmallestLine = 12.0f * 2384.0f / 2048.0f;

struct Rect {
  float x0, y0, x1, y1;
  static Rect From(const json& r) {
    const float x = r[0], y = r[1], w = r[2], h = r[3];
    return {x, y, x + w, y + h};
  }
  float Width() const { return x1 - x0; }
  float Height() const { return y1 - y0; }
  bool Inside(const Rect& o, float slack = 0.5f) const {
    return x0 >= o.x0 - slack && y0 >= o.y0 - slack && x1 <= o.x1 + slack && y1 <= o.y1 + slack;
  }
  bool Overlaps(const Rect& o) const {
    return std::min(x1, o.x1) - std::max(x0, o.x0) > 0.5f &&
           std::min(y1, o.y1) - std::max(y0, o.y0) > 0.5f;
  }
};

// Appended piece by piece: "[" + std::to_string(...) makes g++ 12 warn (-Wrestrict) once
// optimised.
std::string Describe(const Rect& r) {
  std::string out = "[";
  out.append(std::to_string(int(r.x0))).append(",").append(std::to_string(int(r.y0)));
  out.append(" ").append(std::to_string(int(r.Width()))).append("x");
  return out.append(std::to_string(int(r.Height()))).append("]");
}

class Layout : public ::testing::TestWithParam<Screen> {
 protected:
  void SetUp() override {
    std::string why;
    ASSERT_TRUE(font_.Load(render::DefaultFontPath(), why)) << why;
  }

  // `ownControls`: the controls of the popup on top; everything else must be fully under
  // it. None: the screen has no popup, and every control must be free.
  void Check(zxtest::RideGame& game, const std::string& where,
             std::set<std::string> ownControls = {}) {
    const Screen s = GetParam();
    const json dump = game.Dump();
    const json& layout = dump["layout"];
    const std::string at = where + " at " + std::to_string(s.width) + "x" +
                           std::to_string(s.height) + ": ";
    ASSERT_EQ(layout["screen"], json({s.width, s.height}));
    std::vector<std::pair<std::string, Rect>> free;
    std::set<std::string> seen;
    for (const json& c : layout["controls"]) {
      const std::string name = c["name"];
      const Rect r = Rect::From(c["rect"]);
      seen.insert(name);
      EXPECT_TRUE(c["onScreen"]) << at << name << " is off the screen " << Describe(r);
      if (!c["box"].is_null()) {
        EXPECT_TRUE(r.Inside(Rect::From(c["box"])))
            << at << name << " " << Describe(r) << " sticks out of its box "
            << Describe(Rect::From(c["box"]));
      }
      const bool own = ownControls.empty() || ownControls.count(name);
      if (own) {
        EXPECT_EQ(c["cover"], "none") << at << name << " is covered by " << c["coveredBy"];
        free.emplace_back(name, r);
      } else {
        EXPECT_EQ(c["cover"], "fully") << at << name << " is not all under the popup "
                                       << c["coveredBy"];
      }
      if (s.phone) {
        EXPECT_GE(r.Width(), kThumb) << at << name << " is too narrow for a thumb";
        EXPECT_GE(r.Height(), kThumb) << at << name << " is too low for a thumb";
      }
    }
    for (const std::string& name : ownControls) {
      EXPECT_TRUE(seen.count(name)) << at << name << " is not on show";
    }
    for (std::size_t i = 0; i < free.size(); ++i) {
      for (std::size_t j = i + 1; j < free.size(); ++j) {
        EXPECT_FALSE(free[i].second.Overlaps(free[j].second))
            << at << free[i].first << " " << Describe(free[i].second) << " overlaps "
            << free[j].first << " " << Describe(free[j].second);
      }
    }
    const auto texts = CheckLabels(layout, at, s.phone, free);
    CheckOverlay(game, at, free, texts);
    CheckNotice(dump["notice"], at, free);
    ++checked_;
  }

  // Upright: the turn card covers every control of the game, and its own texts fit.
  void CheckCard(zxtest::RideGame& game, const std::string& where) {
    const json layout = game.Dump()["layout"];
    const std::string at = where + " upright: ";
    EXPECT_TRUE(layout["upright"]) << at;
    for (const json& c : layout["controls"]) {
      EXPECT_EQ(c["cover"], "fully") << at << c["name"] << " shows beside the turn card";
      EXPECT_EQ(c["coveredBy"], json({"TurnPhoneBackdrop"})) << at << c["name"];
    }
    json card = json::array();
    for (const json& l : layout["labels"]) {
      if (l["name"].get<std::string>().rfind("TurnPhone", 0) == 0) card.push_back(l);
    }
    EXPECT_EQ(card.size(), 3u) << at << "the card's arrow, title and text";
    EXPECT_TRUE(eng::UiSystem::Of(game.Engine()).Overlay().Entries().empty())
        << at << "the debug overlay shows over the card";
    CheckLabels(json{{"labels", card}}, at, true, {});
  }

  using Named = std::vector<std::pair<std::string, Rect>>;

  // Every label's text fits its rect and its box; on top, it stands clear of the controls it
  // is not on and of the other labels' texts. Returns where the texts on top are.
  Named CheckLabels(const json& layout, const std::string& at, bool phone,
                    const Named& freeControls) {
    Named texts;  // of the labels on top
    for (const json& l : layout["labels"]) {
      const std::string name = l["name"];
      const std::string text = l["text"];
      const Rect r = Rect::From(l["rect"]);
      const float pixels = l["fontPixels"];
      const bool boxed = !l["box"].is_null();
      const Rect box = boxed ? Rect::From(l["box"]) : Rect{};
      if (boxed) {
        EXPECT_TRUE(r.Inside(box)) << at << "label " << name << " " << Describe(r)
                                   << " sticks out of its box " << Describe(box);
      }
      const float drawn = layout_.FittedHeight(text, pixels, r.Width());
      glyphs_.clear();
      const eng::PixelRect area{{r.x0, r.y0}, {r.x1, r.y1}};
      const eng::PixelRect block =
          layout_.LayOut(text, drawn, area, eng::TextAlign::MiddleCentre, true, glyphs_);
      const Rect inked{block.min.x, block.min.y, block.max.x, block.max.y};
      EXPECT_TRUE(inked.Inside(r, 1.0f)) << at << "the text of " << name << " (\"" << text
                                         << "\", " << drawn << " px) does not fit its rect "
                                         << Describe(r);
      if (phone) {
        EXPECT_GE(drawn, kSmallestLine)
            << at << "the text of " << name << " (\"" << text << "\") is too small";
      }
      if (l.value("covered", false)) continue;
      for (const auto& [control, where] : freeControls) {
        const bool itsOwn = boxed && where.Inside(box, 0.5f) && box.Inside(where, 0.5f);
        EXPECT_TRUE(itsOwn || !inked.Overlaps(where))
            << at << "the text of " << name << " (\"" << text << "\") runs under " << control;
      }
      for (const auto& [other, otherInked] : texts) {
        EXPECT_FALSE(inked.Overlaps(otherInked))
            << at << "the texts of " << name << " and " << other << " overlap";
      }
      texts.emplace_back(name, inked);
    }
    return texts;
  }

  // The debug overlay (the frame rate of development builds) is drawn over everything: it
  // stays on the screen, off every control and text the player sees.
  void CheckOverlay(zxtest::RideGame& game, const std::string& at, const Named& freeControls,
                    const Named& texts) {
    const Screen s = GetParam();
    const glm::vec2 screen(s.width, s.height);
    for (const eng::DebugText& entry : eng::UiSystem::Of(game.Engine()).Overlay().Entries()) {
      if (entry.text.empty()) continue;
      const eng::PixelRect drawn =
          render::LayOutOverlayText(layout_, entry, screen, glyphs_).box;
      const Rect box{drawn.min.x, drawn.min.y, drawn.max.x, drawn.max.y};
      const std::string what = "the overlay's \"" + entry.text + "\" " + Describe(box);
      EXPECT_TRUE(box.Inside(Rect{0.0f, 0.0f, screen.x, screen.y})) << at << what << " is cut";
      for (const auto& [name, where] : freeControls) {
        EXPECT_FALSE(box.Overlaps(where)) << at << what << " lies on " << name;
      }
      for (const auto& [name, where] : texts) {
        EXPECT_FALSE(box.Overlaps(where)) << at << what << " lies on the text of " << name;
      }
      ++overlaidTexts_;
    }
  }

  // The notice hangs from the top edge above every screen: no control the player could
  // reach lies under it, and its text fits its band, as large as the screens' small texts.
  void CheckNotice(const json& notice, const std::string& at, const Named& freeControls) {
    const Screen s = GetParam();
    ASSERT_TRUE(notice.is_string() && !notice.get<std::string>().empty()) << at << "no notice";
    glyphs_.clear();
    const render::NoticePlacement placed =
        render::LayOutNotice(layout_, notice.get<std::string>(), glm::vec2(s.width, s.height),
                             glyphs_);
    const Rect band{placed.band.min.x, placed.band.min.y, placed.band.max.x, placed.band.max.y};
    const Rect text{placed.text.min.x, placed.text.min.y, placed.text.max.x, placed.text.max.y};
    const std::string what = "the notice " + Describe(band) + " (\"" + notice.get<std::string>() +
                             "\", " + std::to_string(placed.lines) + " lines of " +
                             std::to_string(placed.pixelHeight) + " px)";
    EXPECT_TRUE(band.Inside(Rect{0.0f, 0.0f, float(s.width), float(s.height)}))
        << at << what << " is not on the screen";
    EXPECT_TRUE(text.Inside(band)) << at << "the text of " << what << " is not in its band";
    EXPECT_LE(placed.lines, 4u) << at << what << " is too long";
    if (s.phone) {
      EXPECT_GE(placed.pixelHeight, kSmallestLine) << at << what << " is too small";
    }
    for (const auto& [control, where] : freeControls) {
      EXPECT_FALSE(band.Overlaps(where)) << at << control << " " << Describe(where)
                                         << " lies under " << what;
    }
  }

  render::FontAtlas font_;
  render::TextLayout layout_{font_};
  std::vector<render::GlyphQuad> glyphs_;
  int checked_ = 0;
  int overlaidTexts_ = 0;
};

// A first launch with a few coins: the menu, the settings, the garage with its tutorial page,
// each purchase popup and the refusals, the first ride's tutorial page, the countdown, the
// ride, the pause panel, the crash, the review question, the store's card, a test ad and the
// results. No save goes through on the way (a folder stands where the progress file goes):
// every screen has the notice over it.
TEST_P(Layout, EveryScreenAndPopupFits) {
  // On a phone platform with a screen: the review question, the store's card and a test ad
  // come over the results.
  zxtest::RideGame game(json{{"QB_coins", 260}}, 1, [](zx::SessionSettings& settings) {
    settings.platform = eng::Platform::Android;
    settings.onScreen = true;
  });
  const std::filesystem::path progress = game.DataFolder() / "prefs.json";
  std::filesystem::remove(progress);
  std::filesystem::create_directories(progress / "in the way");
  const Screen s = GetParam();
  game.Engine().GetInput().SetScreenSize(glm::vec2(s.width, s.height));
  ASSERT_TRUE(game.Until(
      [&] { return zx::FindControl(game.Engine(), "SetFakeSceneStore").usable; }));
  game.Frame();  // the menu's first frame drawn whole
  Check(game, "menu");
  game.Click("OpenSettings");
  Check(game, "settings", {"ClickMusic", "ClickSFX", "ControlTouch", "ControlAcell",
                           "CloseSettings"});
  game.Click("CloseSettings");

  game.Click("SetFakeSceneStore");
  game.Frame();
  Check(game, "garage tutorial", {"CloseTutorialStore"});
  game.Click("CloseTutorialStore");
  Check(game, "garage");

  game.Click("MotoRight");
  game.Seconds(0.5);  // the price tag
  Check(game, "garage, a bike not owned");
  game.Click("OpenBuyMotoPopup");
  Check(game, "bike purchase", {"BuyMotoCycle", "CloseBuyMotoPopup"});
  game.Click("BuyMotoCycle");
  Check(game, "no coins for a bike", {"OpenPopupCancel"});
  game.Click("OpenPopupCancel");
  game.Click("CloseBuyMotoPopup");
  game.Click("MotoLeft");

  game.Click("OpenColors");
  Check(game, "garage colours");
  game.Click("SetPriceColor1");
  Check(game, "colour purchase", {"BuyColor", "RefoundColor"});
  game.Click("RefoundColor");
  game.Click("OpenAttributes");

  game.Click("PopUpAttributes0");
  Check(game, "point purchase", {"SetPlusAttribute", "CloseAttributesBuyPopup"});
  game.Click("SetPlusAttribute");  // 250 of 260 coins
  game.Click("PopUpAttributes0");
  game.Click("SetPlusAttribute");
  Check(game, "no coins for a point", {"CloseAttributesNoFundsPopup"});
  game.Click("CloseAttributesNoFundsPopup");

  game.Click("ActiveMoto");
  game.Frame();
  Check(game, "gameplay tutorial", {"CloseTutorialGameplay"});
  game.Click("CloseTutorialGameplay");
  game.Seconds(1.0);
  Check(game, "countdown");
  ASSERT_TRUE(game.Until([] { return GameManager::gamecontroller == GameController::play; }));
  game.Seconds(2.0);
  Check(game, "ride");
  game.Click("Pausebackbutton");
  Check(game, "pause", {"ClickMusic", "ClickSFX", "UnPauseGame", "Menu"});
  game.Click("UnPauseGame");
  game.Press("ButtonNitro");
  ASSERT_TRUE(game.Until([] { return GameManager::gamecontroller == GameController::end; }, 60));
  game.Release("ButtonNitro");
  Check(game, "crash");
  game.Seconds(5.0);
  Check(game, "review question", {"Review", "CloseReviewPopup"});
  game.Click("Review");
  ASSERT_TRUE(game.Until([] { return plat::StoreReview::CardOnScreen(); }, 2.0));
  std::set<std::string> card{"SetReviewStars1", "SetReviewStars2",   "SetReviewStars3",
                             "SetReviewStars4", "SetReviewStars5",   "CloseStoreReview",
                             "SubmitStoreReview"};
  Check(game, "store's review card", card);
  game.Click("SetReviewStars5");
  game.Click("SubmitStoreReview");
  ASSERT_TRUE(game.Until([&] { return zx::FindControl(game.Engine(), "CloseAd").usable; }, 2.0));
  Check(game, "test ad", {"ClickAd", "CloseAd"});
  game.Click("CloseAd");
  Check(game, "results", {"PlayAgain", "Menu"});
  EXPECT_EQ(checked_, 20);
  if (eng::Application::IsDebugBuild()) {
    EXPECT_GE(overlaidTexts_, checked_) << "no frame rate";
  }
}

// A phone held upright, in the garage and in a ride: the card covers all of it.
class UprightLayout : public Layout {};

TEST_P(UprightLayout, TheTurnCardCoversEveryScreen) {
  zxtest::RideGame game;
  const Screen upright = GetParam();
  const glm::vec2 sideways(upright.height, upright.width);
  auto turn = [&](glm::vec2 size) {
    game.Engine().GetInput().SetScreenSize(size);
    game.Frames(2);
  };
  turn(glm::vec2(upright.width, upright.height));
  CheckCard(game, "starting");
  turn(sideways);
  ASSERT_TRUE(game.ToRide());
  turn(glm::vec2(upright.width, upright.height));
  CheckCard(game, "in a ride");
  turn(sideways);
  game.Click("Pausebackbutton");
  turn(glm::vec2(upright.width, upright.height));
  CheckCard(game, "on the pause panel");
}

std::string ScreenName(const ::testing::TestParamInfo<Screen>& screen) {
  return std::to_string(screen.param.width) + "x" + std::to_string(screen.param.height);
}

INSTANTIATE_TEST_SUITE_P(Screens, Layout, ::testing::ValuesIn(kScreens), ScreenName);
INSTANTIATE_TEST_SUITE_P(Phones, UprightLayout,
                         ::testing::Values(Screen{390, 844, true}, Screen{375, 667, true}),
                         ScreenName);

}  // namespace
