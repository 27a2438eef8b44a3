// Anchored layout over a reference resolution: canvas scale, anchors, stretch, pivots,
// nesting, scale, and the draw list the renderer walks.
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "tests/engine/UiTestSupport.h"

namespace {

using zxtest::ExpectRect;
using zxtest::UiFixture;

TEST(UiCanvasScale, FollowsWidthHeightOrABlend) {
  struct Case {
    glm::vec2 screen, reference;
    float match, scale;
  };
  const float root2 = std::sqrt(2.0f);
  for (const Case& c : {
           Case{{1280, 720}, {1280, 720}, 0.0f, 1.0f},
           Case{{2560, 1440}, {1280, 720}, 0.0f, 2.0f},
           Case{{2560, 1440}, {1280, 720}, 1.0f, 2.0f},
           Case{{1280, 1440}, {1280, 720}, 0.0f, 1.0f},   // by width
           Case{{1280, 1440}, {1280, 720}, 1.0f, 2.0f},   // by height
           Case{{1280, 1440}, {1280, 720}, 0.5f, root2},  // geometric blend
           Case{{2340, 1080}, {1280, 720}, 1.0f, 1.5f},   // a wide phone, by height
           Case{{1080, 2340}, {720, 1280}, 0.0f, 1.5f},   // portrait, by width
           Case{{1280, 1440}, {1280, 720}, 7.0f, 2.0f},   // match beyond 1 is clamped
           Case{{0, 0}, {1280, 720}, 0.0f, 1.0f},         // no screen yet: no NaN
           Case{{1280, 720}, {0, 720}, 0.0f, 1.0f},
       }) {
    EXPECT_NEAR(eng::Canvas::ScaleFor(c.screen, c.reference, c.match), c.scale, 1e-4f)
        << c.screen.x << "x" << c.screen.y << " match " << c.match;
  }
}

// Fitting the reference: the whole 1280 x 720 area stays on every screen, from 4:3 to 21:9
// and on phones, upright too.
TEST_F(UiFixture, AFittedCanvasKeepsTheWholeReferenceOnTheScreen) {
  auto& canvas = MakeCanvas();
  canvas.fitReference = true;
  canvas.matchWidthOrHeight = 0.3f;  // unused
  struct Case {
    glm::vec2 screen;
    float scale;
  };
  for (const Case& c : {Case{{1280, 720}, 1.0f}, Case{{1024, 768}, 0.8f}, Case{{2560, 1080}, 1.5f},
                        Case{{844, 390}, 390.0f / 720.0f}, Case{{667, 375}, 375.0f / 720.0f},
                        Case{{390, 844}, 390.0f / 1280.0f}, Case{{0, 0}, 1.0f}}) {
    engine.GetInput().SetScreenSize(c.screen);
    EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-5f) << c.screen.x << "x" << c.screen.y;
    if (c.screen.x > 0) {
      const glm::vec2 area = c.screen / canvas.ScaleFactor();
      EXPECT_GE(area.x, 1280.0f - 0.01f) << c.screen.x << "x" << c.screen.y;
      EXPECT_GE(area.y, 720.0f - 0.01f) << c.screen.x << "x" << c.screen.y;
    }
  }
}

// A corner button and a stretched bar, laid out on three screens with the canvas matched by
// height: the corner keeps its margin, the bar keeps its margins and spans the width.
TEST_F(UiFixture, CornerAnchorsAndStretchHoldOnEveryScreen) {
  auto& canvas = MakeCanvas();
  canvas.matchWidthOrHeight = 1.0f;
  auto& corner = engine.CreateObject("Corner", &canvas.Owner()).AddComponent<eng::UiRect>();
  corner.Place({.anchor = {1, 1}, .position = {-20, -20}, .size = {200, 100}});
  auto& strip = engine.CreateObject("Strip", &canvas.Owner()).AddComponent<eng::UiRect>();
  strip.Stretch({.offsetMin = {10, 20}, .offsetMax = {-10, -20}});

  struct Case {
    glm::vec2 screen;
    glm::vec2 cornerMin, cornerMax, stripMin, stripMax;
  };
  for (const Case& c : {
           Case{{1280, 720}, {1060, 600}, {1260, 700}, {10, 20}, {1270, 700}},
           Case{{2560, 1440}, {2120, 1200}, {2520, 1400}, {20, 40}, {2540, 1400}},
           Case{{1600, 720}, {1380, 600}, {1580, 700}, {10, 20}, {1590, 700}},
       }) {
    engine.GetInput().SetScreenSize(c.screen);
    const std::string what =
        std::to_string(int(c.screen.x)) + "x" + std::to_string(int(c.screen.y));
    ExpectRect(corner.ScreenRect(), c.cornerMin, c.cornerMax, "corner " + what);
    ExpectRect(strip.ScreenRect(), c.stripMin, c.stripMax, "strip " + what);
  }
}

TEST_F(UiFixture, ChildrenLayOutInTheirParentsRect) {
  auto& canvas = MakeCanvas();
  engine.GetInput().SetScreenSize({2560, 1440});  // scale 2
  auto& panelObject = engine.CreateObject("Panel", &canvas.Owner());
  panelObject.AddComponent<eng::UiRect>().Place({.size = {400, 200}});
  // A row across the panel's middle, 50 high, inset 10 on both sides.
  auto& row = engine.CreateObject("Row", &panelObject).AddComponent<eng::UiRect>();
  row.Stretch({.anchorMin = {0, 0.5f},
               .anchorMax = {1, 0.5f},
               .offsetMin = {10, -25},
               .offsetMax = {-10, 25}});
  // An object without a rect is transparent to layout.
  auto& group = engine.CreateObject("Group", &row.Owner());
  auto& dot = engine.CreateObject("Dot", &group).AddComponent<eng::UiRect>();
  dot.Place({.anchor = {1, 0}, .size = {10, 10}});

  ExpectRect(panelObject.GetComponent<eng::UiRect>()->ScreenRect(), {880, 520}, {1680, 920});
  ExpectRect(row.ScreenRect(), {900, 670}, {1660, 770});
  ExpectRect(dot.ScreenRect(), {1640, 670}, {1660, 690});
  EXPECT_EQ(eng::FrameOf(group).rect.min, row.ScreenRect().min);
}

TEST_F(UiFixture, OffsetsAndPivotRoundTrip) {
  auto& canvas = MakeCanvas();
  auto& rect = engine.CreateObject("R", &canvas.Owner()).AddComponent<eng::UiRect>();
  rect.pivot = {0.25f, 1.0f};
  rect.Stretch({.anchorMin = {0.1f, 0.2f},
                .anchorMax = {0.9f, 0.6f},
                .offsetMin = {5, -7},
                .offsetMax = {-3, 11}});
  EXPECT_NEAR(rect.OffsetMin().x, 5, 1e-4f);
  EXPECT_NEAR(rect.OffsetMin().y, -7, 1e-4f);
  EXPECT_NEAR(rect.OffsetMax().x, -3, 1e-4f);
  EXPECT_NEAR(rect.OffsetMax().y, 11, 1e-4f);
  ExpectRect(rect.ScreenRect(), {128 + 5, 144 - 7}, {1152 - 3, 432 + 11});
}

// Each field of a placement or a stretch lands where it belongs, and each one left out keeps
// its default: a pivot left out is the anchor's own point, a stretch left out the whole parent.
TEST_F(UiFixture, PlaceAndStretchPutEachFieldWhereItBelongs) {
  auto& canvas = MakeCanvas();  // the screen is the reference: units are pixels
  struct Case {
    const char* what;
    std::function<void(eng::UiRect&)> lay;
    glm::vec2 min, max;
  };
  for (const Case& c : {
           Case{"placed with a pivot apart from the anchor",
                [](eng::UiRect& r) {
                  r.Place({.anchor = {1, 0},
                           .pivot = glm::vec2(0, 1),
                           .position = {-30, 40},
                           .size = {200, 100}});
                },
                {1250, -60},
                {1450, 40}},
           Case{"placed, the pivot at the anchor's point",
                [](eng::UiRect& r) {
                  r.Place({.anchor = {1, 0}, .position = {-30, 40}, .size = {200, 100}});
                },
                {1050, 40},
                {1250, 140}},
           Case{"placed with nothing given: in the middle",
                [](eng::UiRect& r) { r.Place({}); },
                {590, 310},
                {690, 410}},
           Case{"stretched between two anchors",
                [](eng::UiRect& r) {
                  r.Stretch({.anchorMin = {0.25f, 0.5f},
                             .anchorMax = {0.75f, 1},
                             .offsetMin = {10, 20},
                             .offsetMax = {-30, -40}});
                },
                {330, 380},
                {930, 680}},
           Case{"stretched with nothing given: the whole parent",
                [](eng::UiRect& r) { r.Stretch(); },
                {0, 0},
                {1280, 720}},
       }) {
    auto& rect = engine.CreateObject(c.what, &canvas.Owner()).AddComponent<eng::UiRect>();
    c.lay(rect);
    ExpectRect(rect.ScreenRect(), c.min, c.max, c.what);
  }
}

TEST_F(UiFixture, TransformScaleScalesTheRectAndItsChildrenAboutThePivot) {
  auto& canvas = MakeCanvas();
  auto& popup = Box(canvas, "Popup", {100, 100}, {200, 100});  // pivot top left
  popup.GetTransform().SetLocalScale({0.5f, 2.0f, 1.0f});
  auto& inner = Box(popup, "Inner", {20, 10}, {40, 20});
  ExpectRect(popup.GetComponent<eng::UiRect>()->ScreenRect(), {100, 100}, {200, 300});
  ExpectRect(inner.GetComponent<eng::UiRect>()->ScreenRect(), {110, 120}, {130, 160});
}

TEST_F(UiFixture, NothingIsLaidOutWithoutACanvas) {
  auto& loose = engine.CreateObject("Loose");
  auto& rect = loose.AddComponent<eng::UiRect>();
  rect.Place({.anchor = {0, 0}, .position = {10, 10}, .size = {50, 50}});
  EXPECT_FALSE(rect.Frame().Valid());
  EXPECT_TRUE(rect.ScreenRect().IsEmpty());
}

// Draw order: canvases by sort order, then each object before its children, siblings in
// order, graphics on one object in order; inactive objects, disabled graphics and nested
// canvases (drawn by their own sort order) stay out of their parent's run.
TEST_F(UiFixture, DrawListComesInDrawOrder) {
  auto& top = MakeCanvas("Top", 5);
  auto& back = MakeCanvas("Back", 0);
  auto& panel = Box(top, "Panel", {0, 0}, {1280, 720});
  panel.AddComponent<eng::Panel>().colour = {0, 0, 0, 0.5f};
  auto& caption = Box(panel, "Caption", {10, 10}, {200, 40});
  caption.AddComponent<eng::Image>();
  auto& text = caption.AddComponent<eng::Label>();
  text.SetText("PLAY");
  Box(panel, "Hidden", {0, 0}, {10, 10}).AddComponent<eng::Image>();
  engine.FindObject("Hidden")->SetActive(false);
  auto& off = Box(panel, "Off", {0, 0}, {10, 10}).AddComponent<eng::Image>();
  off.SetEnabled(false);
  auto& nested = engine.CreateObject("Nested", &panel).AddComponent<eng::Canvas>();
  nested.sortOrder = -1;
  Box(nested, "NestedImage", {0, 0}, {10, 10}).AddComponent<eng::Image>();
  auto& fill = Box(back, "Fill", {0, 0}, {400, 20}).AddComponent<eng::Image>();
  fill.SetFillAmount(0.25f);

  engine.GetInput().SetScreenSize({2560, 1440});
  std::vector<eng::UiDrawItem> items;
  Ui().CollectDrawList(items);
  std::vector<std::string> order;
  for (const auto& item : items) {
    const eng::Component* c = item.image ? static_cast<const eng::Component*>(item.image)
                                         : static_cast<const eng::Component*>(item.label);
    order.push_back(c->Owner().Name() +
                    (item.kind == eng::UiDrawItem::Kind::Label ? ":label" : ""));
  }
  EXPECT_EQ(order,
            (std::vector<std::string>{"NestedImage", "Fill", "Panel", "Caption", "Caption:label"}));
  ASSERT_EQ(items.size(), 5u);
  EXPECT_EQ(items[1].canvasSortOrder, 0);
  ExpectRect(items[1].rect, {0, 0}, {800, 40});
  ExpectRect(items[1].fillRect, {0, 0}, {200, 40});
  EXPECT_EQ(items[4].canvasSortOrder, 5);
  EXPECT_EQ(items[4].label->Text(), "PLAY");
  EXPECT_FLOAT_EQ(items[4].scale.y, 2.0f);
  ExpectRect(items[4].rect, {20, 20}, {420, 100});
}

}  // namespace
