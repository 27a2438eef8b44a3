// The widgets' own rules: bars keep their value in range and drive their fill, switches
// flip and show their graphics, labels rewrite their text in place, images fill.
#include <cmath>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "engine/ui/Bar.h"
#include "engine/ui/Label.h"
#include "engine/ui/Switch.h"
#include "tests/engine/UiTestSupport.h"

namespace {

using Journal = std::vector<std::string>;
using zxtest::ExpectRect;
using zxtest::UiFixture;

// Each row goes through the same three setters on a fresh bar, so no row inherits a range or value
// from the one before. The normalised value is the held value's share of the way from min to max:
// in 0.5..2.5 with whole numbers, 0.6 rounds to 1, and (1 - 0.5) / 2 gives 0.25.
TEST_F(UiFixture, BarKeepsItsValueInRange) {
  struct Case {
    float min, max;
    bool whole;
    float set, value, normalised;
  };
  // Comparisons with NaN are false, so plain range checks would let it through; the bar has to end
  // at its minimum instead.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const Case& c : {
           Case{0, 1, false, 0.25f, 0.25f, 0.25f},
           Case{0, 33, false, 30, 30, 30.0f / 33},  // the speed bar's lowest band
           Case{0, 66, false, 70, 66, 1},           // over the top: full
           Case{10, 20, false, -5, 10, 0},
           Case{0, 10, true, 3.6f, 4, 0.4f},
           Case{0, 10, true, 12, 10, 1},
           Case{0.5f, 2.5f, true, 0.6f, 1, 0.25f},    // whole numbers inside the range
           Case{0.2f, 0.8f, true, 0.5f, 0.5f, 0.5f},  // no whole number inside: left as is
           Case{10, 0, false, 2.5f, 2.5f, 0.75f},     // a reversed range
           Case{5, 5, false, 7, 5, 0},                // an empty range
           Case{0, 1, false, nan, 0, 0},
       }) {
    auto& bar = engine.CreateObject("Bar").AddComponent<eng::Bar>();
    bar.SetRange(c.min, c.max);
    bar.SetWholeNumbers(c.whole);
    // The value goes in last, so it is fitted against the final range and the whole-number rule.
    bar.SetValue(c.set);
    EXPECT_FLOAT_EQ(bar.Value(), c.value) << c.min << ".." << c.max << " set " << c.set;
    // Measured from the value the bar kept, not the one asked for: 70 in 0..66 is held as 66 and
    // gives 1.
    EXPECT_NEAR(bar.NormalisedValue(), c.normalised, 1e-6f) << c.min << ".." << c.max;
  }
}

// Listeners hear the value after clamping, and only when it changes: 50, then 33 from the smaller
// maximum, then 16.5. The silent 10 leaves no entry.
TEST_F(UiFixture, BarRangeChangesReclampTheValueAndNotify) {
  auto& bar = engine.CreateObject("Speed").AddComponent<eng::Bar>();
  std::vector<float> heard;
  bar.onValueChanged.Add([&heard](float v) { heard.push_back(v); });
  bar.SetRange(0, 66);
  bar.SetValue(50);
  bar.SetValue(50);     // no change, no notice
  bar.SetMaxValue(33);  // the value follows the shrunken range
  EXPECT_FLOAT_EQ(bar.Value(), 33);
  bar.SetValueWithoutNotify(10);
  // Half of the current 0..33 range, not of the earlier 0..66.
  bar.SetNormalisedValue(0.5f);
  EXPECT_FLOAT_EQ(bar.Value(), 16.5f);
  EXPECT_EQ(heard, (std::vector<float>{50, 33, 16.5f}));
}

// The slider is 400 by 40 with its top left at (100, 100). A value of 50 in 0..200 is a quarter,
// so a horizontal fill is 100 units wide and a vertical one 10 high, with y growing downwards.
TEST_F(UiFixture, BarDrivesItsFillRectAndImage) {
  auto& canvas = MakeCanvas();
  auto& barObject = Box(canvas, "Slider", {100, 100}, {400, 40});
  auto& bar = barObject.AddComponent<eng::Bar>();
  auto& fillObject = engine.CreateObject("Fill", &barObject);
  auto& fill = fillObject.AddComponent<eng::UiRect>().Stretch();
  auto& indicator = barObject.AddComponent<eng::Image>();
  bar.SetFillRect(&fill);
  bar.SetFillImage(&indicator);
  bar.SetRange(0, 200);
  bar.SetValue(50);
  ExpectRect(fill.ScreenRect(), {100, 100}, {200, 140});
  EXPECT_FLOAT_EQ(indicator.FillAmount(), 0.25f);

  struct Case {
    eng::FillDirection direction;
    glm::vec2 min, max;
  };
  for (const Case& c : {Case{eng::FillDirection::RightToLeft, {400, 100}, {500, 140}},
                        Case{eng::FillDirection::BottomToTop, {100, 130}, {500, 140}},
                        Case{eng::FillDirection::TopToBottom, {100, 100}, {500, 110}}}) {
    // Back to the full parent rect, so the edges set for the previous direction cannot leak into
    // this case.
    fill.Stretch();
    bar.direction = c.direction;
    // The bar already holds 50 here, so passing through 0 makes the next call a real change under
    // the new direction.
    bar.SetValue(0);
    bar.SetValue(50);
    ExpectRect(fill.ScreenRect(), c.min, c.max, std::to_string(int(c.direction)));
    // The image sits on the bar's own object, whose rect never shrinks; its fill amount cuts that
    // rect down to the same area as the fill child.
    ExpectRect(indicator.FilledRect(barObject.GetComponent<eng::UiRect>()->ScreenRect()), c.min,
               c.max, "image " + std::to_string(int(c.direction)));
  }
}

// The pointer's place along the 400 wide bar sets the value: x = 200 is 100 units in, a quarter of
// the way, so 2.5 in 0..10.
TEST_F(UiFixture, AnInteractableBarFollowsThePointer) {
  auto& canvas = MakeCanvas();
  auto& barObject = Box(canvas, "Volume", {100, 100}, {400, 40});
  barObject.AddComponent<eng::Image>();
  auto& bar = barObject.AddComponent<eng::Bar>();
  bar.SetRange(0, 10);
  Down({200, 120});
  engine.Step();
  EXPECT_FLOAT_EQ(bar.Value(), 0) << "a display bar ignores the pointer";
  // Only queued here; the next step handles it before the new press, so the first press is over by
  // then.
  Up({200, 120});
  bar.interactable = true;
  Down({200, 120});
  engine.Step();
  EXPECT_FLOAT_EQ(bar.Value(), 2.5f);
  // The bar ends at x = 500, yet the press keeps hold of the pointer outside it and the value
  // stops at the maximum.
  Move({900, 120});  // dragged past the end
  engine.Step();
  EXPECT_FLOAT_EQ(bar.Value(), 10);
  Up({900, 120});
  // Still dragging, this move would bring the value back to 2.5.
  Move({200, 120});  // released: moves no longer drag
  engine.Step();
  EXPECT_FLOAT_EQ(bar.Value(), 10);
}

TEST_F(UiFixture, ASwitchFlipsOnClickAndShowsItsGraphics) {
  auto& canvas = MakeCanvas();
  auto& object = Box(canvas, "ClickMusic", {0, 0}, {100, 50});
  object.AddComponent<eng::Image>();
  auto& on = engine.CreateObject("On", &object);
  auto& off = engine.CreateObject("Off", &object);
  auto& toggle = object.AddComponent<eng::Switch>();
  toggle.onGraphic = &on;
  toggle.offGraphic = &off;
  toggle.onChanged.Add([this](bool isOn) { journal.push_back(isOn ? "on" : "off"); });
  // The silent setter still has to swap the two graphics, otherwise a restored switch would show
  // the wrong state until its first click.
  toggle.SetIsOnWithoutNotify(false);  // restored from the saved setting
  EXPECT_FALSE(on.ActiveSelf());
  EXPECT_TRUE(off.ActiveSelf());
  EXPECT_TRUE(journal.empty());

  Tap({50, 25});
  EXPECT_TRUE(toggle.IsOn());
  EXPECT_TRUE(on.ActiveSelf());
  EXPECT_FALSE(off.ActiveSelf());
  Tap({50, 25});
  toggle.SetIsOn(false);  // already off: no notice
  // The last tap must neither flip the switch nor add an entry, so the journal keeps just the two
  // real flips.
  toggle.interactable = false;
  Tap({50, 25});
  EXPECT_FALSE(toggle.IsOn());
  EXPECT_EQ(journal, (Journal{"on", "off"}));
}

TEST(UiLabel, SetTextRewritesInPlace) {
  eng::Engine engine;
  auto& label = engine.CreateObject("score").AddComponent<eng::Label>();
  label.SetText("0000000000000000000000000000000000");  // past any small-string buffer
  // Pointer and capacity are both noted, since a reallocation would show up in either; every later
  // text in the storage check is shorter than this one.
  const char* storage = label.Text().data();
  const std::size_t capacity = label.Text().capacity();
  for (std::int64_t score : {0, 7, 1234567, -42}) {
    label.SetNumber(score);
    EXPECT_EQ(label.Text(), std::to_string(score));
  }
  label.SetText("150 km/h");
  EXPECT_EQ(label.Text(), "150 km/h");
  EXPECT_EQ(label.Text().data(), storage);
  EXPECT_EQ(label.Text().capacity(), capacity);
  // The lowest value has no positive counterpart in 64 bits, so formatting it by flipping the sign
  // would overflow.
  label.SetNumber(std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(label.Text(), "-9223372036854775808");
}

// Out-of-range amounts stop at the nearer end, while NaN, which has no nearer end, counts as
// empty.
TEST(UiImage, FillAmountStaysWithinZeroAndOne) {
  eng::Engine engine;
  auto& image = engine.CreateObject("fill").AddComponent<eng::Image>();
  for (auto [set, expected] : {std::pair{0.5f, 0.5f}, std::pair{-1.0f, 0.0f}, std::pair{3.0f, 1.0f},
                               std::pair{std::numeric_limits<float>::quiet_NaN(), 0.0f}}) {
    image.SetFillAmount(set);
    EXPECT_FLOAT_EQ(image.FillAmount(), expected) << set;
  }
}

}  // namespace
