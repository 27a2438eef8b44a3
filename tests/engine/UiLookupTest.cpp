// What the scenario runner and the dump ask of the UI: controls by object name (and why one
// cannot be pressed), a press through the real input path, the labels and controls on
// show; the debug overlay; one UI system per engine.
#include <gtest/gtest.h>

#include "engine/ui/Bar.h"
#include "engine/ui/DebugOverlay.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Switch.h"
#include "tests/engine/UiTestSupport.h"

namespace {

using Journal = std::vector<std::string>;
using zxtest::UiFixture;

// Each button is set up to fail for one reason only, so the expected problem can't come from
// another. PlayGame is the one that stays usable.
TEST_F(UiFixture, FindControlSaysWhyAControlCannotBePressed) {
  auto& canvas = MakeCanvas();
  auto& menu = Box(canvas, "Menu", {0, 0}, {1280, 720});
  MakeButton(menu, "PlayGame", {100, 100});
  auto& settings = Box(canvas, "Settings", {0, 0}, {1280, 720});
  MakeButton(settings, "CloseSettings", {500, 300});
  // The button itself stays active; it is hidden through its parent.
  settings.SetActive(false);
  MakeButton(menu, "SetFakeSceneStore", {300, 100}).interactable = false;
  MakeButton(menu, "OpenSettings", {600, 100});
  // Made after the buttons, so it is drawn over them. It spans (550, 50) to (850, 350), which
  // takes in the centre of OpenSettings at (650, 150) but neither PlayGame nor SetFakeSceneStore.
  Box(menu, "Popup", {550, 50}, {300, 300}).AddComponent<eng::Panel>();
  // Its left edge at 2000 is past the 1280 wide screen. This is reported as "hidden", the same
  // word as for an inactive control.
  MakeButton(menu, "OffScreen", {2000, 100});

  struct Case {
    const char* name;
    bool usable;
    const char* problem;
  };
  for (const Case& c :
       {Case{"PlayGame", true, ""}, Case{"Nothing", false, "absent"},
        Case{"Menu", false, "absent"},  // an object, but not a control
        Case{"CloseSettings", false, "hidden"},
        Case{"SetFakeSceneStore", false, "not interactable"},
        Case{"OpenSettings", false, "covered by \"Popup\""}, Case{"OffScreen", false, "hidden"}}) {
    const eng::ControlInfo info = Ui().FindControl(c.name);
    EXPECT_EQ(info.Usable(), c.usable) << c.name;
    EXPECT_EQ(info.Problem(), c.problem) << c.name;
  }
  const eng::ControlInfo play = Ui().FindControl("PlayGame");
  // Placed at (100, 100) and 100 units a side, on a canvas at scale 1.
  EXPECT_EQ(play.centre, glm::vec2(150, 150));
  EXPECT_EQ(play.control, menu.FindChild("PlayGame")->GetComponent<eng::Button>());
}

TEST_F(UiFixture, FindControlPrefersTheUsableOneOfSeveralWithTheSameName) {
  auto& canvas = MakeCanvas();
  auto& pause = Box(canvas, "PausePanel", {0, 0}, {1280, 720});
  MakeButton(pause, "Close", {0, 0});
  // The hidden button was made first, so a lookup that stopped at the first match by name would
  // return it.
  pause.SetActive(false);
  auto& settings = Box(canvas, "SettingsPanel", {0, 0}, {1280, 720});
  auto& wanted = MakeButton(settings, "Close", {400, 400});
  EXPECT_EQ(Ui().FindControl("Close").control, &wanted);
}

// The runner's press: look the control up, then queue real pointer events at its centre,
// at whatever screen size the run has.
TEST_F(UiFixture, ARunnerClickGoesThroughTheWholeInputPath) {
  engine.GetInput().SetScreenSize({1080, 2340});
  auto& canvas = MakeCanvas();
  canvas.referenceResolution = {720, 1280};
  auto& pauseObject = engine.CreateObject("PauseGame", &canvas.Owner());
  pauseObject.AddComponent<eng::UiRect>().Place(
      {.anchor = {1, 0}, .position = {-10, 10}, .size = {80, 80}});
  pauseObject.AddComponent<eng::Image>();
  int clicks = 0;
  pauseObject.AddComponent<eng::Button>().onClick.Add([&clicks] { ++clicks; });

  const eng::ControlInfo info = Ui().FindControl("PauseGame");
  ASSERT_TRUE(info.Usable()) << info.Problem();
  // The canvas scales by width: 1080 / 720 = 1.5. The margin of 10 becomes 15 and half of the 80
  // wide button becomes 60, which puts the centre at (1005, 75).
  EXPECT_EQ(info.centre, glm::vec2(1080 - 15 - 60, 15 + 60));
  // Press and release each get a frame of their own, and the click is counted once both have gone
  // through.
  engine.GetInput().QueuePointer({eng::PointerEvent::Phase::Down, 0, info.centre});
  engine.Step();
  engine.GetInput().QueuePointer({eng::PointerEvent::Phase::Up, 0, info.centre});
  engine.Step();
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiFixture, LabelsAndControlsOnShowComeInSceneOrder) {
  auto& canvas = MakeCanvas();
  // Returns the label so that a caller can go on to change it, as "faded" does below.
  auto label = [this](eng::SceneObject& parent, const std::string& name,
                      const std::string& text) -> eng::Label& {
    auto& l = Box(parent, name, {0, 0}, {10, 10}).AddComponent<eng::Label>();
    l.SetText(text);
    return l;
  };
  auto& hud = Box(canvas, "Hud", {0, 0}, {1280, 720});
  label(hud, "score", "120");
  label(hud, "speedlabel", "132 km/h");
  auto& pause = Box(canvas, "PausePanel", {0, 0}, {1280, 720});
  label(pause, "title", "PAUSE");
  pause.SetActive(false);
  label(hud, "money", "3500");
  label(hud, "money", "3500");  // two labels of one name are both listed
  label(hud, "faded", "x").SetEnabled(false);
  MakeButton(hud, "PauseGame", {0, 0});
  // A control that is not interactable is left out of CollectControls, whereas CollectPlacements
  // still lists one, as "Buried" in the next test shows.
  MakeButton(hud, "Locked", {0, 0}).interactable = false;
  MakeButton(pause, "UnPauseGame", {0, 0});
  auto& music = Box(hud, "ClickMusic", {0, 0}, {10, 10});
  music.AddComponent<eng::Switch>();
  Box(hud, "speedbar", {0, 0}, {10, 10}).AddComponent<eng::Bar>();  // a display bar

  std::vector<const eng::Label*> labels;
  Ui().CollectLabels(labels);
  std::vector<std::string> shown;
  for (const eng::Label* l : labels) shown.push_back(l->Owner().Name() + "=" + l->Text());
  // The title is missing because its panel is inactive, "faded" because the label itself is
  // disabled.
  EXPECT_EQ(shown, (Journal{"score=120", "speedlabel=132 km/h", "money=3500", "money=3500"}));

  std::vector<eng::UiControl*> controls;
  Ui().CollectControls(controls);
  std::vector<std::string> names;
  for (const eng::UiControl* c : controls) names.push_back(c->Owner().Name());
  // UnPauseGame sits under the inactive panel, Locked can't be pressed, and the speed bar is on
  // show but takes no input.
  EXPECT_EQ(names, (Journal{"PauseGame", "ClickMusic"}));
}

// Where each control is and how much of it a finger gets at: the layout a test checks.
TEST_F(UiFixture, PlacementsSayWhatIsOffTheScreenAndWhatCoversAControl) {
  auto& canvas = MakeCanvas();
  auto& screen = Box(canvas, "Screen", {0, 0}, {1280, 720});
  MakeButton(screen, "Free", {100, 100});
  MakeButton(screen, "HalfOff", {1230, 100});
  MakeButton(screen, "Shaded", {400, 100});
  // Covers x from 450 to 550, so only the right half of Shaded, which runs from 400 to 500.
  Box(screen, "Badge", {450, 100}, {100, 100}).AddComponent<eng::Panel>();
  MakeButton(screen, "Buried", {700, 400}).interactable = false;
  // Area spans the screen and comes after the other buttons, yet it is not expected in the list,
  // nor as a cover of any of them: having no graphic, it counts for neither.
  auto& area = Box(screen, "Area", {0, 0}, {1280, 720});  // a control without a graphic
  area.AddComponent<eng::Button>();
  // Spans (650, 350) to (950, 650) and so hides all of Buried, at (700, 400) to (800, 500).
  // Confirm, at (750, 450) to (850, 550), lies over a quarter of Buried as well, hence the two
  // names in its coveredBy.
  auto& popup = Box(canvas, "Popup", {650, 350}, {300, 300});
  popup.AddComponent<eng::Panel>();
  MakeButton(popup, "Confirm", {100, 100});

  struct Expected {
    const char* name;
    bool onScreen;
    eng::ControlPlacement::Cover cover;
    Journal coveredBy;
  };
  using Cover = eng::ControlPlacement::Cover;
  const Expected expected[] = {{"Free", true, Cover::None, {}},
                               {"HalfOff", false, Cover::None, {}},
                               {"Shaded", true, Cover::Partly, {"Badge"}},
                               {"Buried", true, Cover::Fully, {"Popup", "Confirm"}},
                               {"Confirm", true, Cover::None, {}}};
  std::vector<eng::ControlPlacement> placements;
  Ui().CollectPlacements(placements);
  // Must stop the test on a mismatch, because the loop indexes both lists by the same number.
  ASSERT_EQ(placements.size(), std::size(expected));
  for (std::size_t i = 0; i < placements.size(); ++i) {
    const eng::ControlPlacement& p = placements[i];
    const Expected& e = expected[i];
    EXPECT_EQ(p.control->Owner().Name(), e.name);
    EXPECT_EQ(p.onScreen, e.onScreen) << e.name;
    EXPECT_EQ(p.cover, e.cover) << e.name;
    EXPECT_EQ(p.coveredBy, e.coveredBy) << e.name;
  }
  // The rect is not clipped: it runs on to 1330, past the screen's edge at 1280.
  zxtest::ExpectRect(placements[1].rect, {1230, 100}, {1330, 200});
}

// Shows the frame count on odd frames only, like a component that draws when it has news.
class FrameCounterText : public eng::Component {
 public:
  void OnFrame() override {
    const auto frame = GetEngine().GetTime().frameCount;
    if (frame % 2 == 1) {
      eng::DebugOverlay::Text(GetEngine(), eng::PixelRect{{5, 5}, {505, 505}},
                              "frame " + std::to_string(frame));
    }
  }
};

TEST_F(UiFixture, TheDebugOverlayHoldsOnlyThisFramesTexts) {
  engine.CreateObject("fps").AddComponent<FrameCounterText>();
  std::vector<std::string> seen;
  for (int i = 0; i < 4; ++i) {
    // The entries are read after the whole frame has run, so a frame's texts must last until the
    // next one begins. The empty even frames show that they are then dropped, even when no new
    // text replaces them.
    engine.Step();
    std::string texts;
    for (const eng::DebugText& entry : Ui().Overlay().Entries()) {
      // The right edge of the area is noted too, to show that the area arrives with its text.
      texts += entry.text + "@" + std::to_string(int(entry.area.max.x)) + ";";
    }
    seen.push_back(texts);
  }
  EXPECT_EQ(seen, (Journal{"frame 1@505;", "", "frame 3@505;", ""}));
}

TEST(UiSystemOf, OnePerEngineAndItOutlivesSceneLoads) {
  auto engine = std::make_unique<eng::Engine>();
  engine->Scenes().Add(
      "Menu", [](eng::Engine& e) { e.CreateObject("Canvas").AddComponent<eng::Canvas>(); });
  engine->LoadScene(0);
  engine->Step();
  eng::UiSystem& system = eng::UiSystem::Of(*engine);
  EXPECT_EQ(&eng::UiSystem::Of(*engine), &system);
  // The id is kept for the checks after the engine is gone, when the reference to the system no
  // longer refers to anything.
  const eng::ObjectId id = system.Id();
  // The same scene as index 0, loaded again by name: its canvas is replaced, while the system must
  // keep its id.
  engine->LoadScene("Menu");
  engine->Step();
  EXPECT_EQ(eng::UiSystem::Of(*engine).Id(), id);

  // A fresh engine (even at the same address) gets a fresh system.
  engine.reset();
  // The system goes with its engine, so its id no longer resolves.
  EXPECT_EQ(eng::Object::Resolve(id), nullptr);
  engine = std::make_unique<eng::Engine>();
  // Ids are compared, not addresses, as a new system could be given the old one's memory.
  EXPECT_NE(eng::UiSystem::Of(*engine).Id(), id);
  EXPECT_EQ(&eng::UiSystem::Of(*engine).GetEngine(), engine.get());
}

}  // namespace
