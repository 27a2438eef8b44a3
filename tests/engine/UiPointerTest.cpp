// Pointer and touch hit testing through the engine's input: which widget is on top, who
// swallows a pointer, clicks against presses and releases, held buttons, several fingers.
#include <gtest/gtest.h>

#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "tests/engine/UiTestSupport.h"

namespace {

using Journal = std::vector<std::string>;
using zxtest::UiFixture;

TEST_F(UiFixture, TheTopmostRaycastTargetTakesThePointer) {
  auto& low = MakeCanvas("Low", 0);
  auto& high = MakeCanvas("High", 1);
  // Made first, drawn last: the higher canvas wins wherever they overlap.
  auto& overlay = MakeButton(high, "Overlay", {0, 0}, {50, 50});
  auto& under = MakeButton(low, "Under", {0, 0}, {300, 300});
  auto& later = MakeButton(low, "Later", {100, 0}, {100, 100});    // a later sibling on top
  auto& child = MakeButton(under, "Child", {0, 200}, {100, 100});  // a child over its parent
  auto& clear = Box(low, "Clear", {200, 200}, {100, 100}).AddComponent<eng::Image>();
  clear.raycastTarget = false;  // lets pointers through
  auto& caption = Box(low, "Caption", {0, 100}, {100, 100}).AddComponent<eng::Label>();
  auto& shield = Box(low, "Shield", {100, 100}, {100, 100});  // a panel: a blocker
  shield.AddComponent<eng::Panel>();

  struct Case {
    glm::vec2 at;
    const char* target;
    eng::UiControl* control;
  };
  for (const Case& c : {Case{{10, 10}, "Overlay", &overlay}, Case{{60, 10}, "Under", &under},
                        Case{{150, 50}, "Later", &later}, Case{{50, 250}, "Child", &child},
                        Case{{250, 250}, "Under", &under}, Case{{50, 150}, "Under", &under},
                        Case{{150, 150}, "Shield", nullptr}, Case{{900, 600}, nullptr, nullptr}}) {
    const eng::UiHit hit = Ui().HitTest(c.at);
    EXPECT_EQ(hit.target ? hit.target->Name() : "", c.target ? c.target : "")
        << c.at.x << "," << c.at.y;
    EXPECT_EQ(hit.control, c.control) << c.at.x << "," << c.at.y;
  }

  caption.raycastTarget = true;  // now the caption takes the pointer, and has no control
  EXPECT_EQ(Ui().HitTest({50, 150}).control, nullptr);

  // Through the input: the panel keeps the tap from the button beneath it.
  Tap({150, 150});
  Tap({60, 10});
  EXPECT_EQ(journal, (Journal{"Under:enter", "Under:down", "Under:up", "Under:click"}));
}

TEST_F(UiFixture, InactiveObjectsAndDisabledGraphicsDoNotCover) {
  auto& canvas = MakeCanvas();
  auto& button = MakeButton(canvas, "Button", {0, 0});
  auto& popup = Box(canvas, "Popup", {0, 0}, {200, 200});
  popup.AddComponent<eng::Panel>();
  EXPECT_EQ(Ui().HitTest({50, 50}).control, nullptr);
  popup.SetActive(false);
  EXPECT_EQ(Ui().HitTest({50, 50}).control, &button);
  popup.SetActive(true);
  popup.GetComponent<eng::Panel>()->SetEnabled(false);
  EXPECT_EQ(Ui().HitTest({50, 50}).control, &button);
  canvas.Owner().SetActive(false);
  EXPECT_EQ(Ui().HitTest({50, 50}).target, nullptr);
}

TEST_F(UiFixture, AnIconOnAButtonPassesTheHitToTheButton) {
  auto& canvas = MakeCanvas();
  auto& button = MakeButton(canvas, "Buy", {0, 0}, {200, 100});
  Box(button, "Icon", {10, 10}, {40, 40}).AddComponent<eng::Image>();
  const eng::UiHit hit = Ui().HitTest({20, 20});
  EXPECT_EQ(hit.target->Name(), "Icon");
  EXPECT_EQ(hit.control, &button);
  // Without a raycast target of its own a button takes nothing where its image does not reach.
  button.Owner().GetComponent<eng::Image>()->raycastTarget = false;
  EXPECT_EQ(Ui().HitTest({100, 50}).control, nullptr);
  EXPECT_EQ(Ui().HitTest({20, 20}).control, &button);
}

TEST_F(UiFixture, ANonInteractableButtonSwallowsThePointerAndFiresNothing) {
  auto& canvas = MakeCanvas();
  MakeButton(canvas, "Below", {0, 0});
  auto& above = MakeButton(canvas, "Above", {0, 0});
  above.interactable = false;
  Tap({50, 50});
  EXPECT_TRUE(journal.empty());
  above.interactable = true;
  Tap({50, 50});  // the pointer was over it already: no second enter
  EXPECT_EQ(journal, (Journal{"Above:down", "Above:up", "Above:click"}));
}

TEST_F(UiFixture, DownOnOneButtonAndUpOnAnotherClicksNeither) {
  auto& canvas = MakeCanvas();
  MakeButton(canvas, "A", {0, 0});
  MakeButton(canvas, "B", {200, 0});
  Down({50, 50});
  engine.Step();
  Move({250, 50});
  Up({250, 50});
  engine.Step();
  EXPECT_EQ(journal, (Journal{"A:enter", "A:down", "B:enter", "A:up"}));
}

// The held steering buttons: pressed, the finger slides off and lifts elsewhere; the
// release still reaches the button, so the rider stops steering.
TEST_F(UiFixture, AHeldButtonHearsItsReleaseWhereverThePointerLifts) {
  auto& canvas = MakeCanvas();
  auto& right = MakeButton(canvas, "MotoRight", {1000, 500});
  Down({1050, 550}, 3);
  engine.Step();
  EXPECT_TRUE(right.IsPressed());
  EXPECT_EQ(Ui().PressedBy(3), &right);
  Move({600, 300}, 3);
  engine.Step();
  EXPECT_TRUE(right.IsPressed());
  Up({10, 10}, 3);
  engine.Step();
  EXPECT_FALSE(right.IsPressed());
  EXPECT_EQ(Ui().PressedBy(3), nullptr);
  EXPECT_EQ(journal, (Journal{"MotoRight:enter", "MotoRight:down", "MotoRight:up"}));
}

// The screen turned away under the fingers: every held control is let go, none clicked, and
// the fingers lifting later press nothing.
TEST_F(UiFixture, CancelledPointersLetGoWithoutAClick) {
  auto& canvas = MakeCanvas();
  auto& left = MakeButton(canvas, "ButtonLeft", {0, 500});
  auto& brake = MakeButton(canvas, "ButtonBreak", {1100, 500});
  Down({50, 550}, 1);
  Down({1150, 550}, 2);
  engine.Step();
  Ui().CancelPointers();
  EXPECT_FALSE(left.IsPressed());
  EXPECT_FALSE(brake.IsPressed());
  EXPECT_EQ(Ui().PressedBy(1), nullptr);
  Up({50, 550}, 1);
  Up({1150, 550}, 2);
  engine.Step();
  EXPECT_EQ(journal, (Journal{"ButtonLeft:enter", "ButtonLeft:down", "ButtonBreak:enter",
                              "ButtonBreak:down", "ButtonLeft:up", "ButtonBreak:up"}));
}

TEST_F(UiFixture, EachFingerIsTrackedOnItsOwn) {
  auto& canvas = MakeCanvas();
  auto& left = MakeButton(canvas, "MotoLeft", {0, 500});
  auto& brake = MakeButton(canvas, "ButtonBreak", {1100, 500});
  Down({50, 550}, 1);
  Down({1150, 550}, 2);
  engine.Step();
  Up({1150, 550}, 2);  // the brake finger lifts first
  engine.Step();
  EXPECT_TRUE(left.IsPressed());
  EXPECT_FALSE(brake.IsPressed());
  Up({50, 550}, 1);
  engine.Step();
  EXPECT_EQ(journal,
            (Journal{"MotoLeft:enter", "MotoLeft:down", "ButtonBreak:enter", "ButtonBreak:down",
                     "ButtonBreak:up", "ButtonBreak:click", "MotoLeft:up", "MotoLeft:click"}));
}

TEST_F(UiFixture, ManyFingerIdsOverTimeDoNotLoseAHeldPress) {
  auto& canvas = MakeCanvas();
  auto& held = MakeButton(canvas, "Held", {0, 0});
  MakeButton(canvas, "Tapped", {200, 0});
  Down({50, 50}, 0);
  engine.Step();
  for (int id = 1; id <= 40; ++id) Tap({250, 50}, id);  // browsers may never reuse an id
  EXPECT_TRUE(held.IsPressed());
  Up({50, 50}, 0);
  engine.Step();
  EXPECT_FALSE(held.IsPressed());
  EXPECT_EQ(journal.back(), "Held:click");
}

TEST_F(UiFixture, AReleaseAfterTheButtonTurnedNonInteractableArrivesWithoutAClick) {
  auto& canvas = MakeCanvas();
  auto& area = MakeButton(canvas, "GamePlayArea", {0, 0}, {1280, 720});
  Down({50, 50});
  engine.Step();
  area.interactable = false;  // the crash takes the controls away mid-press
  Up({50, 50});
  engine.Step();
  EXPECT_EQ(journal, (Journal{"GamePlayArea:enter", "GamePlayArea:down", "GamePlayArea:up"}));
}

TEST_F(UiFixture, AButtonHiddenWhileHeldStillHearsTheRelease) {
  auto& canvas = MakeCanvas();
  auto& left = MakeButton(canvas, "MotoLeft", {0, 0});
  Down({50, 50});
  engine.Step();
  left.Owner().SetActive(false);  // the player switched to tilt steering
  Up({50, 50});
  engine.Step();
  EXPECT_EQ(journal, (Journal{"MotoLeft:enter", "MotoLeft:down", "MotoLeft:up"}));
}

TEST_F(UiFixture, AButtonDestroyedWhileHeldIsForgotten) {
  auto& canvas = MakeCanvas();
  auto& doomed = MakeButton(canvas, "Doomed", {0, 0});
  Down({50, 50});
  engine.Step();
  engine.Destroy(doomed.Owner());
  engine.Step();
  Up({50, 50});
  engine.Step();
  EXPECT_EQ(journal, (Journal{"Doomed:enter", "Doomed:down"}));
  EXPECT_EQ(Ui().PressedBy(0), nullptr);
}

TEST_F(UiFixture, ASecondDownWithoutAnUpEndsTheFirstPress) {
  auto& canvas = MakeCanvas();
  auto& a = MakeButton(canvas, "A", {0, 0});
  MakeButton(canvas, "B", {200, 0});
  Down({50, 50});
  Down({250, 50});  // the up of the first press was lost
  engine.Step();
  EXPECT_FALSE(a.IsPressed());
  EXPECT_EQ(journal, (Journal{"A:enter", "A:down", "A:up", "B:enter", "B:down"}));
}

TEST_F(UiFixture, HoverEntersOncePerVisit) {
  auto& canvas = MakeCanvas();
  MakeButton(canvas, "A", {0, 0});
  auto& b = MakeButton(canvas, "B", {200, 0});
  b.interactable = false;
  for (glm::vec2 at : {glm::vec2{10, 10}, glm::vec2{20, 20}, glm::vec2{250, 50},
                       glm::vec2{600, 600}, glm::vec2{30, 30}}) {
    Move(at);
  }
  engine.Step();
  EXPECT_EQ(journal, (Journal{"A:enter", "A:enter"}));
}

TEST_F(UiFixture, ACallbackCanReshapeTheUiMidFrame) {
  // The first tap's click opens a popup over the button; the second tap, in the same
  // frame, lands on the popup.
  auto& canvas = MakeCanvas();
  auto& open = MakeButton(canvas, "OpenSettings", {0, 0});
  auto& popup = Box(canvas, "Settings", {0, 0}, {400, 400});
  popup.AddComponent<eng::Panel>();
  popup.SetActive(false);
  open.onClick.Add([&popup] { popup.SetActive(true); });
  Down({50, 50});
  Up({50, 50});
  Down({50, 50});
  Up({50, 50});
  engine.Step();
  EXPECT_TRUE(popup.ActiveSelf());
  EXPECT_EQ(journal, (Journal{"OpenSettings:enter", "OpenSettings:down", "OpenSettings:up",
                              "OpenSettings:click"}));
}

}  // namespace
