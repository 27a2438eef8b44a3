// The home-screen icons: each cut's shape, and the letter where a mask leaves it whole.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "render/FontAtlas.h"
#include "tools/icon-painter/IconPainter.h"

namespace {

struct Pixel {
  int r, g, b, a;
};

Pixel At(const icons::Icon& icon, int x, int y) {
  const std::size_t i = (static_cast<std::size_t>(y) * icon.size + x) * 4;
  return {icon.rgba[i], icon.rgba[i + 1], icon.rgba[i + 2], icon.rgba[i + 3]};
}

// The title's amber, give or take the edges' blending.
bool Amber(const Pixel& p) { return p.a == 255 && p.r > 200 && p.g > 120 && p.g < 190 && p.b < 60; }

class IconPainter : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string why;
    ASSERT_TRUE(font_.Load(render::DefaultFontPath(), why)) << why;
  }
  static render::FontAtlas font_;
};
render::FontAtlas IconPainter::font_;

TEST_F(IconPainter, EachCutHasItsShape) {
  struct Case {
    icons::Cut cut;
    int size;
    bool clearCorners;
  };
  const Case cases[] = {{icons::Cut::Rounded, 192, true},
                        {icons::Cut::Rounded, 256, true},
                        {icons::Cut::Maskable, 192, false},
                        {icons::Cut::Opaque, 180, false}};
  for (const Case& c : cases) {
    const icons::Icon icon = icons::PaintIcon(c.size, c.cut, font_);
    ASSERT_EQ(icon.size, c.size);
    ASSERT_EQ(icon.rgba.size(), static_cast<std::size_t>(c.size) * c.size * 4);
    const int last = c.size - 1;
    for (const auto& [x, y] : {std::pair{0, 0}, {last, 0}, {0, last}, {last, last}}) {
      EXPECT_EQ(At(icon, x, y).a, c.clearCorners ? 0 : 255) << c.size << " at " << x << "," << y;
    }
    // Opaque all the way across the middle: the sky, the road, the letter.
    for (int x = 0; x < c.size; ++x) EXPECT_EQ(At(icon, x, c.size / 2).a, 255) << x;
  }
}

TEST_F(IconPainter, TheLetterStandsInTheMiddleAndAMaskKeepsItWhole) {
  for (const icons::Cut cut : {icons::Cut::Rounded, icons::Cut::Maskable, icons::Cut::Opaque}) {
    const int size = 256;
    const icons::Icon icon = icons::PaintIcon(size, cut, font_);
    int amber = 0, outsideSafe = 0;
    // Above the horizon: the road's dashes are amber too.
    for (int y = 0; y < size * 55 / 100; ++y) {
      for (int x = 0; x < size; ++x) {
        if (!Amber(At(icon, x, y))) continue;
        ++amber;
        const double dx = x + 0.5 - size / 2.0, dy = y + 0.5 - size / 2.0;
        if (std::hypot(dx, dy) > icons::kSafeRadius * size) ++outsideSafe;
      }
    }
    // A letter a third to a half of the icon high covers a good share of it.
    EXPECT_GT(amber, size * size / 20) << static_cast<int>(cut);
    if (cut != icons::Cut::Rounded) {
      EXPECT_EQ(outsideSafe, 0) << static_cast<int>(cut);
    }
  }
}

}  // namespace
