// The painter keeps the batch from one frame to the next and paints only what changed, and
// the UI system keeps its draw list's plan: the batch they keep must always be the one a
// fresh plan and a fresh painter make of the same frame.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiDrawPlan.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "render/FontAtlas.h"
#include "render/UiPainter.h"

namespace {

// Builds the atlas on the first call and shares it for the rest of the run. A failed load uses
// EXPECT because ASSERT returns without a value, which a lambda returning an atlas cannot do.
const render::FontAtlas& Font() {
  static const render::FontAtlas font = [] {
    render::FontAtlas atlas;
    std::string why;
    EXPECT_TRUE(atlas.Load(render::DefaultFontPath(), why)) << why;
    return atlas;
  }();
  return font;
}

// Compares bytes, which is stricter than comparing floats: 0.0 and -0.0 count as different. The
// sizes are compared first, so memcmp never reads past the shorter batch.
bool SameVertices(const render::UiBatch& a, const render::UiBatch& b) {
  return a.Vertices().size() == b.Vertices().size() &&
         std::memcmp(a.Vertices().data(), b.Vertices().data(),
                     a.Vertices().size() * sizeof(render::UiVertex)) == 0;
}

// A small HUD with three things to paint: a button, the caption that is its child, and a separate
// score label. The kept painter and batch live as long as the fixture, so each comparison in a
// test builds on the frames before it.
class UiPainterTest : public ::testing::Test {
 protected:
  UiPainterTest() {
    engine_.GetInput().SetScreenSize({1280, 720});
    eng::SceneObject& canvas = engine_.CreateObject("HUD");
    canvas.AddComponent<eng::Canvas>();
    eng::SceneObject& button = engine_.CreateObject("Button", &canvas);
    button.AddComponent<eng::UiRect>().Place(
        {.anchor = {0.3f, 0.5f}, .pivot = glm::vec2(0.5f), .size = {200, 80}});
    image_ = &button.AddComponent<eng::Image>();
    button_ = &button.AddComponent<eng::Button>();
    eng::SceneObject& caption = engine_.CreateObject("Caption", &button);
    caption.AddComponent<eng::UiRect>().Stretch();
    caption.AddComponent<eng::Label>().SetText("Play");
    eng::SceneObject& score = engine_.CreateObject("Score", &canvas);
    score.AddComponent<eng::UiRect>().Place(
        {.anchor = {0.7f, 0.1f}, .pivot = glm::vec2(0.5f), .size = {300, 60}});
    score_ = &score.AddComponent<eng::Label>();
    score_->SetText("1000");
    engine_.Step();
  }

  // Paints the frame with the kept plan and painter, and checks it against fresh ones.
  void PaintAndCompare(const char* what, glm::vec2 screen = {1280, 720}) {
    const eng::UiSystem& ui = eng::UiSystem::Of(engine_);
    std::vector<eng::UiDrawItem> items;
    ui.CollectDrawList(items);
    kept_.Paint(items, ui.Overlay().Entries(), screen, keptBatch_);
    std::vector<const eng::Canvas*> canvases;
    ui.CollectCanvases(canvases);
    eng::UiDrawPlan freshPlan;
    // The kept painter has finished with `items` by now, so the fresh plan fills the same vector
    // for the fresh painter. A stale plan inside the UI system therefore shows up as a difference
    // just as a stale painter does.
    freshPlan.Collect(canvases, items);
    render::UiPainter fresh(Font());
    render::UiBatch freshBatch;
    fresh.Paint(items, ui.Overlay().Entries(), screen, freshBatch);
    EXPECT_TRUE(SameVertices(keptBatch_, freshBatch)) << what;
  }
  // Sends one pointer event at the button's centre, read from its current rectangle so that it
  // still hits after the button has moved.
  void Press(eng::PointerEvent::Phase phase) {
    eng::UiSystem::Of(engine_).ProcessPointers({{phase, 0, button_->ScreenRect().Centre()}});
  }

  eng::Engine engine_;
  eng::Image* image_ = nullptr;
  eng::Button* button_ = nullptr;
  eng::Label* score_ = nullptr;
  render::UiPainter kept_{Font()};
  render::UiBatch keptBatch_;
};

// One long sequence in which each step starts from the state the last one left, so steps cannot be
// reordered freely. LastPainted() speaks of the kept painter's latest frame; steps without a count
// check only that the batch is right.
TEST_F(UiPainterTest, PaintsOnlyWhatChangedAndKeepsTheBatchAFreshPainterWouldMake) {
  PaintAndCompare("the first frame");
  EXPECT_EQ(kept_.LastPainted(), 3u);  // the button, its caption, the score
  PaintAndCompare("nothing changed");
  EXPECT_EQ(kept_.LastPainted(), 0u);
  // Four digits replace four, so the label's share of the batch keeps its size and nothing else
  // needs painting.
  score_->SetText("1037");
  PaintAndCompare("a new score of as many digits");
  EXPECT_EQ(kept_.LastPainted(), 1u);
  // Setting the text it already has must not count as a change.
  score_->SetText("1037");
  PaintAndCompare("the same text again");
  EXPECT_EQ(kept_.LastPainted(), 0u);
  // A fifth digit makes the batch longer, so what follows the label in it can no longer stay where
  // it was. Only the result is checked here, not how much was painted.
  score_->SetText("10370");
  PaintAndCompare("a digit more: painted anew");
  // `colour` is a plain field with no setter to announce the change, so it has to be noticed when
  // the frame is painted.
  score_->colour = {1.0f, 0.2f, 0.2f, 1.0f};
  PaintAndCompare("a new colour");
  EXPECT_EQ(kept_.LastPainted(), 1u);
  Press(eng::PointerEvent::Phase::Down);
  PaintAndCompare("a button pressed");
  EXPECT_EQ(kept_.LastPainted(), 1u);
  Press(eng::PointerEvent::Phase::Up);
  PaintAndCompare("and let go");
  EXPECT_EQ(kept_.LastPainted(), 1u);
  // Two items, because the caption is stretched over its parent and moves with it; the score is
  // left alone.
  button_->Owner().GetComponent<eng::UiRect>()->anchoredPosition.x += 25.0f;
  PaintAndCompare("a button moved, its caption with it");
  EXPECT_EQ(kept_.LastPainted(), 2u);
  button_->SetEnabled(false);
  PaintAndCompare("a control switched off: a plain box");
  button_->SetEnabled(true);
  PaintAndCompare("on again");
  button_->interactable = false;
  PaintAndCompare("a control no longer interactable");
  EXPECT_EQ(kept_.LastPainted(), 1u);
  image_->colour = {0.2f, 0.6f, 1.0f, 1.0f};
  PaintAndCompare("the button's colour");
  // Hiding takes an item out of the draw list and showing puts it back, so the kept batch must
  // first shrink and then grow again.
  score_->Owner().SetActive(false);
  PaintAndCompare("a label hidden");
  score_->Owner().SetActive(true);
  PaintAndCompare("shown again");
  eng::UiSystem::Of(engine_).Overlay().Add({{5, 5}, {5, 5}}, "FPS: 60.0");
  PaintAndCompare("an overlay text");
  eng::UiSystem::Of(engine_).Overlay().Clear();
  // Clearing and adding again between two frames looks like one changed entry: same place, same
  // number of characters, so only that text is painted.
  eng::UiSystem::Of(engine_).Overlay().Add({{5, 5}, {5, 5}}, "FPS: 59.9");
  PaintAndCompare("another overlay text");
  EXPECT_EQ(kept_.LastPainted(), 1u);
  // The input's screen size and the one handed to the painters are separate and have to be changed
  // together.
  engine_.GetInput().SetScreenSize({1920, 1080});
  PaintAndCompare("a bigger screen", {1920, 1080});
}

TEST_F(UiPainterTest, ABatchClearedOrGivenAnewIsPaintedWhole) {
  PaintAndCompare("the first frame");
  // The scene has not changed, only the batch was emptied. A painter that trusted its memory of
  // the last frame would paint nothing and leave the batch empty, so all three items must come
  // back.
  keptBatch_.Clear();
  PaintAndCompare("after a clear");
  EXPECT_EQ(kept_.LastPainted(), 3u);
}

}  // namespace
