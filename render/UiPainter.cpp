#include "render/UiPainter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiControl.h"

namespace render {
namespace {

constexpr float kCornerRadius = 14.0f;  // reference units
constexpr float kShadowDrop = 4.0f;     // reference units below a raised control
constexpr float kShadowBlur = 10.0f;    // reference units
constexpr float kShadowAlpha = 0.35f;

glm::vec4 Shade(const glm::vec4& colour, float factor) {
  return {glm::vec3(colour) * factor, colour.a};
}

float Luminance(const glm::vec4& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

eng::PixelRect Grown(const eng::PixelRect& r, float by) {
  return {r.min - glm::vec2(by), r.max + glm::vec2(by)};
}

}  // namespace

void UiPainter::Paint(const std::vector<eng::UiDrawItem>& items,
                      std::span<const eng::DebugText> overlay, glm::vec2 screen, UiBatch& batch) {
  for (const eng::UiDrawItem& item : items) {
    if (item.kind == eng::UiDrawItem::Kind::Image && item.image) PaintImage(item, batch);
    if (item.kind == eng::UiDrawItem::Kind::Label && item.label) PaintLabel(item, batch);
  }
  PaintOverlay(overlay, screen, batch);
}

void UiPainter::PaintImage(const eng::UiDrawItem& item, UiBatch& batch) {
  glm::vec4 colour = item.image->colour;
  if (colour.a <= 0.0f || item.fillRect.IsEmpty()) return;
  const float scale = item.scale.y;
  const float radius = kCornerRadius * scale;
  const eng::UiControl* control = item.image->Owner().GetComponent<eng::UiControl>();
  if (!control || !control->Enabled()) {
    batch.Box(item.fillRect, item.rect, radius, 1.0f, colour, colour);
    return;
  }
  // A control stands out: a shadow beneath, a light from above, and its state in its colour.
  const auto* button = dynamic_cast<const eng::Button*>(control);
  const bool pressed = button && button->IsPressed();
  if (!control->IsInteractable()) {
    const float grey = Luminance(colour);
    colour = glm::vec4(glm::mix(glm::vec3(colour), glm::vec3(grey), 0.6f) * 0.75f, colour.a * 0.8f);
  } else if (pressed) {
    colour = Shade(colour, 0.78f);
  }
  const float drop = (pressed ? 0.4f : 1.0f) * kShadowDrop * scale;
  const float blur = kShadowBlur * scale;
  const eng::PixelRect shadow{item.rect.min + glm::vec2(0.0f, drop),
                              item.rect.max + glm::vec2(0.0f, drop)};
  const glm::vec4 shadowColour{0.0f, 0.0f, 0.0f, kShadowAlpha * colour.a};
  batch.Box(Grown(shadow, blur), shadow, radius, blur, shadowColour, shadowColour);
  batch.Box(item.fillRect, item.rect, radius, 1.0f, Shade(colour, 1.12f), Shade(colour, 0.9f));
}

void UiPainter::PaintLabel(const eng::UiDrawItem& item, UiBatch& batch) {
  const eng::Label& label = *item.label;
  const glm::vec4 colour = label.colour;
  if (colour.a <= 0.0f || label.Text().empty()) return;
  float pixelHeight = label.fontSize * item.scale.y;
  if (!(pixelHeight >= 1.0f)) return;
  pixelHeight = layout_.FittedHeight(label.Text(), pixelHeight, item.rect.Size().x);
  glyphs_.clear();
  layout_.LayOut(label.Text(), pixelHeight, item.rect, label.alignment, true, glyphs_);
  PaintGlyphs(colour, pixelHeight, batch);
}

void UiPainter::PaintGlyphs(const glm::vec4& colour, float pixelHeight, UiBatch& batch) {
  // Light text gets a faint shadow, so it reads on any background; dark text needs none.
  if (Luminance(colour) > 0.35f) {
    const glm::vec2 offset(0.0f, std::max(1.0f, pixelHeight * 0.05f));
    const glm::vec4 shadow{0.0f, 0.0f, 0.0f, 0.45f * colour.a};
    for (GlyphQuad quad : glyphs_) {
      quad.min += offset;
      quad.max += offset;
      batch.Glyph(quad, shadow, UiMode::GlyphShadow);
    }
  }
  for (const GlyphQuad& quad : glyphs_) batch.Glyph(quad, colour);
}

void UiPainter::PaintOverlay(std::span<const eng::DebugText> overlay, glm::vec2 screen,
                             UiBatch& batch) {
  const float pixelHeight = std::clamp(std::round(screen.y / 36.0f), 14.0f, 32.0f);
  const float pad = std::round(pixelHeight * 0.25f);
  for (const eng::DebugText& entry : overlay) {
    if (entry.text.empty()) continue;
    const bool bounded = !entry.area.IsEmpty();
    eng::PixelRect area = entry.area;
    if (!bounded) area.max = area.min + glm::vec2(1e6f);
    area.min += glm::vec2(pad);
    glyphs_.clear();
    const eng::PixelRect block = layout_.LayOut(entry.text, pixelHeight, area,
                                                eng::TextAlign::UpperLeft, bounded, glyphs_);
    const glm::vec4 backing{0.0f, 0.0f, 0.0f, 0.6f};
    batch.Box(Grown(block, pad), Grown(block, pad), pad, 1.0f, backing, backing);
    PaintGlyphs({1.0f, 1.0f, 1.0f, 1.0f}, pixelHeight, batch);
  }
}

}  // namespace render
