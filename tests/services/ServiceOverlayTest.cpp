// The builders of the services' layers (the test ad, the store's review card): each field of a
// definition lands where it belongs, read back from the laid-out rects on a 1280 x 720 screen
// (the layer's reference, so one unit is one pixel). Every field differs from the others, so
// two that were swapped show.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "platform/overlay/ServiceOverlay.h"

namespace {

using O = plat::ServiceOverlay;

constexpr glm::vec4 kBoxColour{0.1f, 0.2f, 0.3f, 1.0f};
constexpr glm::vec4 kTextColour{0.4f, 0.5f, 0.6f, 1.0f};
constexpr glm::vec4 kButtonColour{0.7f, 0.8f, 0.9f, 1.0f};
constexpr glm::vec4 kCaptionColour{0.9f, 0.1f, 0.5f, 0.8f};
constexpr glm::vec4 kWhite{1.0f};

class Overlay : public ::testing::Test {
 protected:
  Overlay() {
    engine_.GetInput().SetScreenSize({1280.0f, 720.0f});
    O::Attach(&engine_, true);
    layer_ = O::OpenLayer("Layer", {0, 0, 0, 1}, {});
  }
  ~Overlay() override { O::Attach(nullptr, false); }

  static void ExpectRect(const eng::SceneObject& object, glm::vec2 min, glm::vec2 max) {
    const eng::PixelRect rect = object.GetComponent<eng::UiRect>()->ScreenRect();
    EXPECT_EQ(rect.min, min) << object.Name();
    EXPECT_EQ(rect.max, max) << object.Name();
  }

  eng::Engine engine_;
  eng::SceneObject* layer_ = nullptr;
};

TEST_F(Overlay, EachFieldOfABoxATextAndAButtonLandsWhereItBelongs) {
  ASSERT_NE(layer_, nullptr);
  eng::SceneObject& box = O::Box(
      *layer_, "Box",
      {.anchor = {1.0f, 0.0f}, .offset = {-20, 30}, .size = {200, 80}, .colour = kBoxColour});
  eng::Label& text = O::Text(box, "Text",
                             {.text = "Hello",
                              .anchor = {0.0f, 1.0f},
                              .offset = {10, -5},
                              .size = {120, 40},
                              .fontSize = 22,
                              .colour = kTextColour,
                              .alignment = eng::TextAlign::LowerRight});
  int clicks = 0;
  eng::Button& button = O::Button(*layer_, "Go",
                                  {.caption = "Go on",
                                   .anchor = {0.5f, 1.0f},
                                   .offset = {0, -40},
                                   .size = {300, 100},
                                   .colour = kButtonColour,
                                   .captionColour = kCaptionColour},
                                  [&clicks] { ++clicks; });
  engine_.Step();

  // The box's top right corner 20 in from the screen's right edge and 30 down.
  ExpectRect(box, {1060, 30}, {1260, 110});
  EXPECT_EQ(box.GetComponent<eng::Image>()->colour, kBoxColour);
  // The text's bottom left corner 10 right of the box's and 5 up.
  ExpectRect(text.Owner(), {1070, 65}, {1190, 105});
  EXPECT_EQ(text.Text(), "Hello");
  EXPECT_EQ(text.fontSize, 22.0f);
  EXPECT_EQ(text.colour, kTextColour);
  EXPECT_EQ(text.alignment, eng::TextAlign::LowerRight);
  // The button's bottom centre 40 above the screen's; its caption covers it, at 0.45 of its
  // height.
  ExpectRect(button.Owner(), {490, 580}, {790, 680});
  EXPECT_EQ(button.Owner().GetComponent<eng::Image>()->colour, kButtonColour);
  const eng::Label* caption = button.Owner().GetComponentInChildren<eng::Label>();
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->Owner().Name(), "GoCaption");
  ExpectRect(caption->Owner(), {490, 580}, {790, 680});
  EXPECT_EQ(caption->Text(), "Go on");
  EXPECT_EQ(caption->fontSize, 45.0f);
  EXPECT_EQ(caption->colour, kCaptionColour);

  const eng::ControlInfo go = eng::UiSystem::Of(engine_).FindControl("Go");
  ASSERT_TRUE(go.Usable()) << go.Problem();
  engine_.GetInput().QueuePointer({eng::PointerEvent::Phase::Down, 0, go.centre});
  engine_.GetInput().QueuePointer({eng::PointerEvent::Phase::Up, 0, go.centre});
  engine_.Step();
  EXPECT_EQ(clicks, 1);
}

TEST_F(Overlay, FieldsLeftOutAreTheDefaultsTheDefinitionsShow) {
  ASSERT_NE(layer_, nullptr);
  eng::SceneObject& box = O::Box(*layer_, "Box", {});
  const eng::Label& text = O::Text(*layer_, "Text", {});
  const eng::Button& button = O::Button(*layer_, "Button", {}, {});
  engine_.Step();

  // A 100 x 100 rect in the middle of the screen, white; a text without text at 32, centred;
  // a button without a caption has no caption object.
  for (const eng::SceneObject* object : {&box, &text.Owner(), &button.Owner()}) {
    ExpectRect(*object, {590, 310}, {690, 410});
  }
  EXPECT_EQ(box.GetComponent<eng::Image>()->colour, kWhite);
  EXPECT_EQ(text.Text(), "");
  EXPECT_EQ(text.fontSize, 32.0f);
  EXPECT_EQ(text.colour, kWhite);
  EXPECT_EQ(text.alignment, eng::TextAlign::MiddleCentre);
  EXPECT_EQ(button.Owner().GetComponent<eng::Image>()->colour, kWhite);
  EXPECT_TRUE(button.Owner().Children().empty());
}

}  // namespace
