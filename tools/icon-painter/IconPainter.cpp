#include "tools/icon-painter/IconPainter.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "content/ui/Palette.h"

namespace icons {
namespace {

// Colours as shown on the screen.
constexpr glm::vec3 kSkyTop{0.05f, 0.06f, 0.14f};
constexpr glm::vec3 kSkyLow{0.20f, 0.20f, 0.38f};
constexpr glm::vec3 kGround{0.07f, 0.07f, 0.09f};
constexpr glm::vec3 kAsphalt{0.16f, 0.16f, 0.19f};
constexpr glm::vec3 kLine{0.85f, 0.86f, 0.90f};
constexpr glm::vec3 kShadow{0.02f, 0.02f, 0.05f};
constexpr float kHorizon = 0.60f;  // of the height

// Coverage of a shape at a pixel from its signed distance in pixels (negative inside).
float Coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

float RoundedBoxDistance(glm::vec2 p, glm::vec2 centre, glm::vec2 half, float radius) {
  const glm::vec2 q = glm::abs(p - centre) - half + radius;
  return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// Signed distance to the line through a and b, negative on its right (y down: inside a
// shape whose corners run clockwise on the screen).
float EdgeDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  const glm::vec2 d = glm::normalize(b - a);
  return (p - a).x * d.y - (p - a).y * d.x;
}

// A band between two slanted sides: x0 to x1 at the top row y0, widening (or narrowing) to
// x0b to x1b at the bottom row y1 (x0 < x1 on both rows).
struct Band {
  float x0, x1, y0;
  float x0b, x1b, y1;

  float Distance(glm::vec2 p) const {
    const glm::vec2 topLeft{x0, y0}, topRight{x1, y0}, bottomRight{x1b, y1}, bottomLeft{x0b, y1};
    return std::max({EdgeDistance(p, topLeft, topRight), EdgeDistance(p, topRight, bottomRight),
                     EdgeDistance(p, bottomRight, bottomLeft),
                     EdgeDistance(p, bottomLeft, topLeft)});
  }
};

class Painter {
 public:
  Painter(int size, const render::FontAtlas& font)
      : size_(size),
        font_(font),
        colour_(static_cast<std::size_t>(size) * size),
        alpha_(colour_.size(), 0.0f) {}

  // Covers each pixel by `coverage(p)` (p: the pixel's centre in pixels) with `colour(p)`.
  template <typename CoverageFn, typename ColourFn>
  void Fill(CoverageFn coverage, ColourFn colour) {
    for (int y = 0; y < size_; ++y) {
      for (int x = 0; x < size_; ++x) {
        const glm::vec2 p(x + 0.5f, y + 0.5f);
        const float a = coverage(p);
        if (a <= 0.0f) continue;
        const std::size_t i = static_cast<std::size_t>(y) * size_ + x;
        colour_[i] = glm::mix(colour_[i], colour(p), a);
        alpha_[i] = alpha_[i] + (1.0f - alpha_[i]) * a;
      }
    }
  }
  template <typename CoverageFn>
  void Fill(CoverageFn coverage, glm::vec3 colour) {
    Fill(coverage, [colour](glm::vec2) { return colour; });
  }

  // The letter's signed distance in pixels at p, for a letter `height` pixels high (its
  // capital height) with its ink centred on `centre`.
  float LetterDistance(glm::vec2 p, const render::Glyph& glyph, glm::vec2 centre,
                       float height) const {
    const float pad = static_cast<float>(render::FontAtlas::kPadding);
    const glm::vec2 ink = glyph.size - 2.0f * pad;  // the letter without its padding
    const float scale = height / ink.y;
    // p in the glyph's cell, in atlas texels.
    const glm::vec2 cell = (p - centre) / scale + ink * 0.5f + pad;
    const glm::vec2 texel = glm::mix(glyph.uvMin, glyph.uvMax, cell / glyph.size) *
                                glm::vec2(font_.Width(), font_.Height()) -
                            0.5f;
    const float value = Sample(texel, glyph);
    const float basePixels =
        (value - render::FontAtlas::kOnEdge) / render::FontAtlas::kPixelDistanceScale;
    return -basePixels * scale;
  }

  std::vector<std::uint8_t> Pixels() const {
    std::vector<std::uint8_t> rgba(colour_.size() * 4);
    const auto byte = [](float v) {
      return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    for (std::size_t i = 0; i < colour_.size(); ++i) {
      rgba[i * 4 + 0] = byte(colour_[i].r);
      rgba[i * 4 + 1] = byte(colour_[i].g);
      rgba[i * 4 + 2] = byte(colour_[i].b);
      rgba[i * 4 + 3] = byte(alpha_[i]);
    }
    return rgba;
  }

 private:
  // The atlas's distance at a texel position, bilinear, kept inside the glyph's cell.
  float Sample(glm::vec2 texel, const render::Glyph& glyph) const {
    const glm::vec2 atlas(font_.Width(), font_.Height());
    const glm::vec2 lo = glyph.uvMin * atlas, hi = glyph.uvMax * atlas - 1.0f;
    texel = glm::clamp(texel, lo, hi);
    const glm::ivec2 t0(glm::floor(texel));
    const glm::ivec2 t1 = glm::min(t0 + 1, glm::ivec2(hi));
    const glm::vec2 f = texel - glm::vec2(t0);
    const auto at = [&](int x, int y) {
      return static_cast<float>(font_.Pixels()[static_cast<std::size_t>(y) * font_.Width() + x]);
    };
    return glm::mix(glm::mix(at(t0.x, t0.y), at(t1.x, t0.y), f.x),
                    glm::mix(at(t0.x, t1.y), at(t1.x, t1.y), f.x), f.y);
  }

  int size_;
  const render::FontAtlas& font_;
  std::vector<glm::vec3> colour_;
  std::vector<float> alpha_;
};

}  // namespace

Icon PaintIcon(int size, Cut cut, const render::FontAtlas& font) {
  const float s = static_cast<float>(size);
  Painter paint(size, font);
  const float corner = cut == Cut::Rounded ? s * 0.18f : 0.0f;
  const auto inIcon = [&](glm::vec2 p) {
    return Coverage(RoundedBoxDistance(p, glm::vec2(s * 0.5f), glm::vec2(s * 0.5f), corner));
  };
  const auto band = [&](Band b) {
    return [&inIcon, b](glm::vec2 p) { return std::min(Coverage(b.Distance(p)), inIcon(p)); };
  };
  const float horizon = s * kHorizon;
  const float centre = s * 0.5f;

  // The sky darkening upwards, the ground below the horizon.
  paint.Fill(inIcon, [&](glm::vec2 p) {
    if (p.y >= horizon) return kGround;
    return glm::mix(kSkyTop, kSkyLow, std::pow(p.y / horizon, 1.6f));
  });
  // The road to its vanishing point on the horizon, with a line along each edge.
  paint.Fill(band({centre - s * 0.015f, centre + s * 0.015f, horizon, centre - s * 0.44f,
                   centre + s * 0.44f, s}),
             kAsphalt);
  for (float side : {-1.0f, 1.0f}) {
    const float inner = centre + side * s * 0.385f, outer = centre + side * s * 0.40f;
    const float innerTop = centre + side * s * 0.0125f, outerTop = centre + side * s * 0.0145f;
    paint.Fill(band({std::min(innerTop, outerTop), std::max(innerTop, outerTop), horizon,
                     std::min(inner, outer), std::max(inner, outer), s}),
               kLine);
  }
  // The amber centre dashes, longer and wider towards the viewer.
  const glm::vec3 amber(content::palette::kAmber);
  const auto rowAt = [&](float way) { return horizon + (s - horizon) * way; };
  const auto halfWidthAt = [&](float way) { return s * (0.002f + 0.022f * way); };
  for (float from : {0.06f, 0.30f, 0.62f}) {
    const float to = std::min(1.0f, from + (from + 0.1f) * 0.45f);
    paint.Fill(band({centre - halfWidthAt(from), centre + halfWidthAt(from), rowAt(from),
                     centre - halfWidthAt(to), centre + halfWidthAt(to), rowAt(to)}),
               amber);
  }

  // The letter on its soft shadow. The full bleed cuts keep it inside the safe circle.
  const render::Glyph& z = font.Find(U'Z');
  const float height = cut == Cut::Rounded ? s * 0.50f : s * 0.42f;
  const glm::vec2 middle(centre, cut == Cut::Rounded ? s * 0.40f : s * 0.43f);
  const float blur = s * 0.025f;
  const glm::vec2 drop(0.0f, s * 0.02f);
  paint.Fill(
      [&](glm::vec2 p) {
        const float d = paint.LetterDistance(p - drop, z, middle, height);
        return std::min(0.7f * Coverage(d / blur), inIcon(p));
      },
      kShadow);
  paint.Fill(
      [&](glm::vec2 p) {
        return std::min(Coverage(paint.LetterDistance(p, z, middle, height)), inIcon(p));
      },
      amber);
  return {size, paint.Pixels()};
}

}  // namespace icons
