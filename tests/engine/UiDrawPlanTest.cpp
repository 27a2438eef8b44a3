// The UI system keeps its draw list's plan from one frame to the next: after every kind of
// change to the scene, the list it makes must be the one a plan made afresh gives, and
// while nothing but values changed it must not have to make its plan again.

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Label.h"
#include "engine/ui/UiControl.h"
#include "engine/ui/UiDrawPlan.h"
#include "tests/engine/UiTestSupport.h"

namespace {

using zxtest::UiFixture;

// Both lists are worked out from the same scene state, so the comparison is exact and a difference
// in the last bit of a rect counts as a mismatch. Image, label and control are compared by
// address: two labels with equal text are still different items.
bool SameItem(const eng::UiDrawItem& a, const eng::UiDrawItem& b) {
  return a.kind == b.kind && a.rect.min == b.rect.min && a.rect.max == b.rect.max &&
         a.fillRect.min == b.fillRect.min && a.fillRect.max == b.fillRect.max &&
         a.scale == b.scale && a.canvasSortOrder == b.canvasSortOrder && a.image == b.image &&
         a.label == b.label && a.control == b.control;
}

// Feeds only the failure message of Collect. An item is named after the object of its image, or of
// its label when it has no image; one with neither prints "?".
std::string Describe(const std::vector<eng::UiDrawItem>& items) {
  std::string out;
  for (const auto& item : items) {
    const eng::Component* c = item.image ? static_cast<const eng::Component*>(item.image)
                                         : static_cast<const eng::Component*>(item.label);
    out += c ? c->Owner().Name() : std::string("?");
    out += item.kind == eng::UiDrawItem::Kind::Label ? ":label " : " ";
  }
  return out;
}

struct DrawPlanFixture : UiFixture {
  eng::Canvas* hud = nullptr;
  eng::Canvas* popup = nullptr;
  eng::Button* play = nullptr;
  eng::Label* score = nullptr;
  eng::Image* bar = nullptr;

  // The order of creation matters. Play is the HUD's first child and the HUD sorts below the
  // popup, so Play's image opens the draw list; APressedButtonSaysSo relies on that.
  DrawPlanFixture() {
    hud = &MakeCanvas("HUD", 0);
    popup = &MakeCanvas("Popup", 3);
    play = &MakeButton(*hud, "Play", {100, 100}, {200, 80});
    auto& caption = engine.CreateObject("Caption", &play->Owner());
    caption.AddComponent<eng::UiRect>().Stretch();
    caption.AddComponent<eng::Label>().SetText("PLAY");
    score = &Box(*hud, "Score", {900, 20}, {300, 60}).AddComponent<eng::Label>();
    score->SetText("1000");
    bar = &Box(*hud, "Bar", {20, 650}, {400, 30}).AddComponent<eng::Image>();
    auto& box = Box(*popup, "Box", {400, 200}, {480, 320});
    box.AddComponent<eng::Image>();
    MakeButton(box, "Close", {400, 10}, {60, 60});
    engine.Step();
  }

  // The kept list, checked against a fresh plan's.
  std::vector<eng::UiDrawItem> Collect(const std::string& what) {
    std::vector<eng::UiDrawItem> kept;
    Ui().CollectDrawList(kept);
    std::vector<const eng::Canvas*> canvases;
    Ui().CollectCanvases(canvases);
    // A local plan has seen no earlier frame, so it has nothing stale to reuse. It gets the
    // canvases the UI system itself lists, which leaves the plan as the only thing that can
    // differ.
    eng::UiDrawPlan fresh;
    std::vector<eng::UiDrawItem> expected;
    fresh.Collect(canvases, expected);
    // The sizes are compared first, so the index below is good for both lists.
    bool same = kept.size() == expected.size();
    for (std::size_t i = 0; same && i < kept.size(); ++i) same = SameItem(kept[i], expected[i]);
    EXPECT_TRUE(same) << what << "\n kept:  " << Describe(kept)
                      << "\n fresh: " << Describe(expected);
    return kept;
  }
};

struct Change {
  const char* what;
  bool planAnew;  // a change of the scene's make-up; the others are values read afresh
  std::function<void(DrawPlanFixture&)> make;
};

// The rows run in this order on one fixture, each starting from what the row before left behind.
// Some depend on it: "Plain" is made in one row and destroyed in a later one. A row moved or
// removed can leave another with a null lookup.
const Change kChanges[] = {
    {"nothing", false, [](DrawPlanFixture&) {}},
    {"a label's text", false, [](DrawPlanFixture& f) { f.score->SetText("1037"); }},
    {"a widget moved", false,
     [](DrawPlanFixture& f) {
       f.play->Owner().GetComponent<eng::UiRect>()->anchoredPosition += glm::vec2(30, 5);
     }},
    {"a widget scaled", false,
     [](DrawPlanFixture& f) {
       f.play->GetTransform().SetLocalScale({1.2f, 0.8f, 1.0f});
     }},
    {"a bar's fill", false, [](DrawPlanFixture& f) { f.bar->SetFillAmount(0.4f); }},
    {"a label switched off", false, [](DrawPlanFixture& f) { f.score->SetEnabled(false); }},
    {"and on again", false, [](DrawPlanFixture& f) { f.score->SetEnabled(true); }},
    {"a control switched off", false, [](DrawPlanFixture& f) { f.play->SetEnabled(false); }},
    {"a canvas's sort order", true, [](DrawPlanFixture& f) { f.popup->sortOrder = -2; }},
    {"the screen resized", false,
     [](DrawPlanFixture& f) {
       f.engine.GetInput().SetScreenSize({2560, 1080});
     }},
    {"a widget hidden", true, [](DrawPlanFixture& f) { f.play->Owner().SetActive(false); }},
    {"and shown again", true, [](DrawPlanFixture& f) { f.play->Owner().SetActive(true); }},
    {"a graphic added", true,
     [](DrawPlanFixture& f) { f.bar->Owner().AddComponent<eng::Label>().SetText("40%"); }},
    {"a graphic destroyed", true,
     [](DrawPlanFixture& f) {
       // This finds the "40%" label that the row above added to the bar; without that row the
       // lookup has nothing to return.
       f.engine.Destroy(*f.bar->Owner().GetComponent<eng::Label>());
       f.engine.Step();
     }},
    {"a label replaced by an image in one frame", true,
     [](DrawPlanFixture& f) {
       // The object has one graphic before and one after, so a plan that only counted graphics
       // would miss the swap. The old label lasts until Step, which is why its owner can still be
       // reached through it on the next line.
       f.engine.Destroy(*f.score);
       f.score->Owner().AddComponent<eng::Image>();
       f.engine.Step();
       f.Collect("before the label comes back");
       // The old score pointer is dead after the Step, so the object is looked up by name. From
       // here it carries an image and a label.
       f.score = &f.engine.FindObject("Score")->AddComponent<eng::Label>();
       f.score->SetText("1037");
     }},
    {"a rect added to an object laid out in its parent's", true,
     [](DrawPlanFixture& f) {
       // Without a rect of its own, Plain is laid out in Score's rect. The Collect in between
       // makes a plan that holds it that way, so the rect added afterwards has something to
       // invalidate.
       auto& plain = f.engine.CreateObject("Plain", &f.score->Owner());
       plain.AddComponent<eng::Image>();
       f.Collect("before the rect");
       plain.AddComponent<eng::UiRect>().Place(
           {.anchor = {0, 0}, .position = {5, 5}, .size = {10, 10}});
     }},
    {"a widget being destroyed (before the frame's end)", true,
     [](DrawPlanFixture& f) { f.engine.Destroy(*f.engine.FindObject("Plain")); }},
    {"an object made anew where one was destroyed", true,
     [](DrawPlanFixture& f) {
       // The first Step finishes the removal of Plain that the row above left pending. The second
       // removes Score before its namesake is made, so the new object may even get the old one's
       // address.
       f.engine.Step();
       f.engine.Destroy(f.score->Owner());
       f.engine.Step();
       f.score = &f.Box(*f.hud, "Score", {900, 20}, {300, 60}).AddComponent<eng::Label>();
       f.score->SetText("2000");
     }},
    {"a widget moved under another parent", true,
     [](DrawPlanFixture& f) { f.score->Owner().SetParent(f.engine.FindObject("Box"), false); }},
    {"siblings in another order", true,
     [](DrawPlanFixture& f) {
       // Taken out and put back, the first child becomes the last: Play, Bar turns into Bar, Play.
       eng::SceneObject& first = *f.hud->Owner().Children().front();
       first.SetParent(nullptr, false);
       first.SetParent(&f.hud->Owner(), false);
     }},
    {"an object of the tree becomes a canvas of its own", true,
     [](DrawPlanFixture& f) { f.engine.FindObject("Box")->AddComponent<eng::Canvas>(); }},
    {"a canvas switched off", true, [](DrawPlanFixture& f) { f.popup->SetEnabled(false); }},
    {"a canvas made", true,
     [](DrawPlanFixture& f) {
       auto& card = f.MakeCanvas("Card", 1);
       f.MakeButton(card, "Ok", {10, 10});
     }},
};

TEST_F(DrawPlanFixture, EveryKindOfChangeDrawsAsAFreshPlanWould) {
  Collect("the first frame");
  for (const Change& change : kChanges) {
    // Counted before the change, since some changes collect a list midway and so make plans of
    // their own; for the same reason the check below asks for more plans, not for exactly one.
    const std::size_t plans = Ui().DrawPlans();
    change.make(*this);
    Collect(change.what);
    if (change.planAnew) {
      EXPECT_GT(Ui().DrawPlans(), plans) << change.what;
    } else {
      EXPECT_EQ(Ui().DrawPlans(), plans) << change.what << ": values alone need no new plan";
    }
    // With nothing changed since, a second Collect must reuse the plan. This catches a plan that
    // is marked stale and never settles.
    const std::size_t settled = Ui().DrawPlans();
    Collect(std::string(change.what) + ", the frame after");
    EXPECT_EQ(Ui().DrawPlans(), settled) << change.what << ": planned once";
  }
}

TEST_F(DrawPlanFixture, EachImageCarriesTheControlOnItsObject) {
  const auto items = Collect("the first frame");
  std::vector<std::string> withControls;
  for (const auto& item : items) {
    // Labels and the plain images of Bar and Box carry no control.
    if (!item.control) continue;
    withControls.push_back(item.control->Owner().Name());
    EXPECT_EQ(&item.control->Owner(), &item.image->Owner());
  }
  EXPECT_EQ(withControls, (std::vector<std::string>{"Play", "Close"}));
}

TEST_F(DrawPlanFixture, APressedButtonSaysSo) {
  Collect("the first frame");
  const glm::vec2 centre = play->ScreenRect().Centre();
  // Handed straight to the UI system, with no engine frame between. Play covers (100, 100) to
  // (300, 180), so the press lands at (200, 140).
  Ui().ProcessPointers({{eng::PointerEvent::Phase::Down, 0, centre}});
  const auto items = Collect("pressed");
  ASSERT_FALSE(items.empty());
  ASSERT_EQ(items.front().control, play);
  // The pressed state is read through the control pointer; the item keeps no copy, so SameItem has
  // none to compare.
  EXPECT_TRUE(items.front().control->IsPressed());
  Ui().ProcessPointers({{eng::PointerEvent::Phase::Up, 0, centre}});
  EXPECT_FALSE(Collect("let go").front().control->IsPressed());
}

}  // namespace
