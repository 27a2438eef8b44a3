// The back key and open popups: the topmost open target takes a press, and nothing after it
// in that frame sees it; with none open the press stays for the screen.
#include <gtest/gtest.h>

#include "engine/ui/BackKeyTarget.h"
#include "engine/ui/Panel.h"
#include "tests/engine/UiTestSupport.h"

namespace {

using Journal = std::vector<std::string>;
using zxtest::UiFixture;

// Notes in the journal whether the back key was still pressed when the frame's hooks ran.
struct ScreenBackKey : eng::Component {
  Journal* journal = nullptr;
  void OnFrame() override {
    if (GetEngine().GetInput().BackKeyDown()) journal->push_back("screen");
  }
};

struct BackKeyFixture : UiFixture {
  BackKeyFixture() {
    engine.CreateObject("Screen").AddComponent<ScreenBackKey>().journal = &journal;
  }

  eng::SceneObject& Popup(eng::SceneObject& parent, const std::string& name) {
    auto& popup = Box(parent, name, {0, 0}, {200, 200});
    popup.AddComponent<eng::Panel>();
    popup.AddComponent<eng::BackKeyTarget>().onBack.Add([this, name] { journal.push_back(name); });
    return popup;
  }
  eng::SceneObject& Popup(eng::Component& parent, const std::string& name) {
    return Popup(parent.Owner(), name);
  }

  // A press of the back key, and the frame that sees it.
  void Back() {
    engine.GetInput().QueueKey(eng::Key::Escape, true);
    engine.Step();
    engine.GetInput().QueueKey(eng::Key::Escape, false);
    engine.Step();
  }
};

TEST_F(BackKeyFixture, ThePressGoesToTheTopmostOpenPopupOnly) {
  auto& low = MakeCanvas("Low", 0);
  auto& high = MakeCanvas("High", 5);
  // Made before the others, drawn over them: the higher canvas comes first.
  eng::SceneObject& page = Popup(high, "Page");
  eng::SceneObject& first = Popup(low, "First");
  eng::SceneObject& later = Popup(low, "Later");    // a later sibling covers the first
  eng::SceneObject& inner = Popup(first, "Inner");  // a child covers its parent
  later.SetActive(false);

  struct Step {
    eng::SceneObject* close;  // closed after the press
    const char* heard;
  };
  for (const Step& step : {Step{&page, "Page"}, Step{&inner, "Inner"}, Step{&first, "First"}}) {
    journal.clear();
    Back();
    EXPECT_EQ(journal, Journal{step.heard});
    step.close->SetActive(false);
  }
  later.SetActive(true);
  journal.clear();
  Back();
  EXPECT_EQ(journal, Journal{"Later"});

  // None open: the screen has the press.
  later.SetActive(false);
  journal.clear();
  Back();
  EXPECT_EQ(journal, Journal{"screen"});
  EXPECT_EQ(Ui().TopmostBackKeyTarget(), nullptr);
}

TEST_F(BackKeyFixture, ATargetCountsOnlyWhileItAndItsCanvasAreOn) {
  auto& canvas = MakeCanvas();
  eng::SceneObject& popup = Popup(canvas, "Popup");
  auto* target = popup.GetComponent<eng::BackKeyTarget>();
  EXPECT_EQ(Ui().TopmostBackKeyTarget(), target);
  target->SetEnabled(false);
  EXPECT_EQ(Ui().TopmostBackKeyTarget(), nullptr);
  target->SetEnabled(true);
  canvas.SetEnabled(false);
  EXPECT_EQ(Ui().TopmostBackKeyTarget(), nullptr);
  Back();
  EXPECT_EQ(journal, Journal{"screen"});
  canvas.SetEnabled(true);
  // Held down, the key is one press: the popup hears it once, and the screen never.
  engine.GetInput().QueueKey(eng::Key::Escape, true);
  for (int i = 0; i < 5; ++i) engine.Step();
  EXPECT_EQ(journal, (Journal{"screen", "Popup"}));
}

TEST_F(BackKeyFixture, ThePressIsTakenOnceAndOnlyWhenThereIsOne) {
  auto& canvas = MakeCanvas();
  Popup(canvas, "Popup");
  EXPECT_FALSE(Ui().DeliverBackKey());  // no press this frame
  engine.GetInput().QueueKey(eng::Key::Escape, true);
  engine.GetInput().BeginFrame();
  EXPECT_TRUE(engine.GetInput().GetKey(eng::Key::Escape));
  EXPECT_TRUE(Ui().DeliverBackKey());
  EXPECT_FALSE(engine.GetInput().BackKeyDown());
  EXPECT_TRUE(engine.GetInput().GetKey(eng::Key::Escape));  // still held
  EXPECT_FALSE(Ui().DeliverBackKey());
  EXPECT_FALSE(engine.GetInput().TakeBackKey());
  EXPECT_EQ(journal, Journal{"Popup"});
}

// A full-screen card that takes all input: while it is on top the screen hears no key at
// all, and once it closes the keys are the screen's again.
struct KeysHeard : eng::Component {
  Journal* journal = nullptr;
  void OnFrame() override {
    const eng::Input& in = GetEngine().GetInput();
    if (in.GetKeyDown(eng::Key::Space)) journal->push_back("space");
    if (in.GetKey(eng::Key::Left)) journal->push_back("left held");
  }
};

TEST_F(BackKeyFixture, ACardThatTakesAllInputHidesEveryKeyWhileItIsOnTop) {
  engine.CreateObject("Keys").AddComponent<KeysHeard>().journal = &journal;
  auto& cards = MakeCanvas("Cards", 100);
  auto& game = MakeCanvas("Game", 0);
  eng::SceneObject& shown = engine.CreateObject("Card", &cards.Owner());
  auto& target = shown.AddComponent<eng::BackKeyTarget>();
  target.SetTakesAllKeys(true);
  target.onBack.Add([this] { journal.push_back("card back"); });
  auto press = [this](eng::Key key) {
    engine.GetInput().QueueKey(key, true);
    engine.Step();
    engine.GetInput().QueueKey(key, false);
    engine.Step();
  };
  engine.GetInput().QueueKey(eng::Key::Left, true);  // held from before, and on
  press(eng::Key::Space);
  Back();
  EXPECT_EQ(journal, Journal{"card back"}) << "the back key is the card's, the rest nobody's";

  // A popup of the game opened later lies beneath the card: the card still holds the keys.
  journal.clear();
  Popup(game, "Popup");
  press(eng::Key::Space);
  EXPECT_EQ(journal, Journal{});

  target.SetTakesAllKeys(false);  // a card that lets the keys through
  press(eng::Key::Space);
  target.SetTakesAllKeys(true);
  shown.SetActive(false);
  press(eng::Key::Space);
  EXPECT_EQ(journal,
            (Journal{"space", "left held", "left held", "space", "left held", "left held"}));
}

}  // namespace
