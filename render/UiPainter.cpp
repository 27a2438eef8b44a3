/*
 * Paints the UI's images and labels, then the debug overlay, into a vertex batch, and redoes only
 * what changed since the last call when it can. For each entry it keeps a Look, the values its
 * picture depends on, and the range of vertices it took up. If the list and the batch still match,
 * entries whose Look differs are repainted in a scratch batch and copied over their old range.
 * When the list differs or a range no longer fits, everything is painted again. Labels, overlay
 * and notice share layout_ and glyphs_, so each must finish its glyphs before the next begins.
 */
#include "render/UiPainter.h"

#include <algorithm>
#include <cmath>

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

glm::vec4 Corners(const eng::PixelRect& r) { return {r.min, r.max}; }

eng::PixelRect Grown(const eng::PixelRect& r, float by) {
  return {r.min - glm::vec2(by), r.max + glm::vec2(by)};
}

}  // namespace

// A failed attempt at painting changes may leave some entries already overwritten; that does no
// harm, since painting all clears the batch first.
void UiPainter::Paint(const std::vector<eng::UiDrawItem>& items,
                      std::span<const eng::DebugText> overlay, glm::vec2 screen, UiBatch& batch) {
  if (!SameList(items, overlay, batch) || !PaintChanges(items, overlay, screen, batch)) {
    PaintAll(items, overlay, screen, batch);
  }
  lastBatch_ = &batch;
}

// Whatever painting an item reads has to be in its Look, or a change to it would leave the old
// vertices on screen.
UiPainter::Look UiPainter::LookOf(const eng::UiDrawItem& item) {
  Look look;
  look.rect = Corners(item.rect);
  look.fillRect = Corners(item.fillRect);
  look.scale = item.scale.y;
  if (item.kind == eng::UiDrawItem::Kind::Image && item.image) {
    look.widget = item.image;
    look.colour = item.image->colour;
    if (const eng::UiControl* control = item.control) {
      // Bit 1 marks that there is a control at all, so a disabled one still differs from none. An
      // enabled, interactable control gives 7, and 15 while pressed.
      look.controlState = 1 | (control->Enabled() ? 2 : 0) | (control->IsInteractable() ? 4 : 0) |
                          (control->IsPressed() ? 8 : 0);
    }
  } else if (item.kind == eng::UiDrawItem::Kind::Label && item.label) {
    look.widget = item.label;
    look.colour = item.label->colour;
    look.textRevision = item.label->TextRevision();
    look.fontSize = item.label->fontSize;
    look.alignment = static_cast<int>(item.label->alignment);
  }
  return look;
}

UiPainter::Look UiPainter::LookOf(const eng::DebugText& entry, glm::vec2 screen) {
  Look look;
  look.rect = Corners(entry.area);
  look.scale = screen.y;  // the overlay's text size follows the screen's height
  look.alignment = static_cast<int>(entry.align);
  return look;
}

// Compares widgets by address and in order, because the kept ranges are only valid for the same
// sequence of entries.
bool UiPainter::SameList(const std::vector<eng::UiDrawItem>& items,
                         std::span<const eng::DebugText> overlay, const UiBatch& batch) const {
  if (&batch != lastBatch_ || kept_.size() != items.size() + overlay.size()) return false;
  // The ranges lie end to end, so the last one's end is the size the batch had after painting.
  const std::size_t end = kept_.empty() ? 0 : kept_.back().begin + kept_.back().count;
  if (batch.Vertices().size() != end) return false;  // cleared, or added to since
  for (std::size_t i = 0; i < items.size(); ++i) {
    const void* widget = items[i].kind == eng::UiDrawItem::Kind::Image
                             ? static_cast<const void*>(items[i].image)
                             : static_cast<const void*>(items[i].label);
    if (kept_[i].look.widget != widget) return false;
  }
  return true;
}

void UiPainter::PaintAll(const std::vector<eng::UiDrawItem>& items,
                         std::span<const eng::DebugText> overlay, glm::vec2 screen,
                         UiBatch& batch) {
  batch.Clear();
  kept_.resize(items.size() + overlay.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    Painted& kept = kept_[i];
    kept.look = LookOf(items[i]);
    kept.begin = batch.Vertices().size();
    PaintItem(items[i], batch);
    kept.count = batch.Vertices().size() - kept.begin;
  }
  for (std::size_t i = 0; i < overlay.size(); ++i) {
    Painted& kept = kept_[items.size() + i];
    kept.look = LookOf(overlay[i], screen);
    kept.overlayText.assign(overlay[i].text);
    kept.begin = batch.Vertices().size();
    PaintOverlayText(overlay[i], screen, batch);
    kept.count = batch.Vertices().size() - kept.begin;
  }
  painted_ = kept_.size();
}

bool UiPainter::PaintChanges(const std::vector<eng::UiDrawItem>& items,
                             std::span<const eng::DebugText> overlay, glm::vec2 screen,
                             UiBatch& batch) {
  painted_ = 0;
  // Painted into the scratch batch first: only a change of the same size fits in place.
  const auto repaint = [&](Painted& kept, const Look& look, auto paint) {
    // False here means the new picture needs a different number of vertices. White text going from
    // "10" to "9" drops from 16 to 8, counting its shadow, and would leave stale quads or shift
    // all that follows.
    if (look == kept.look) return true;
    scratch_.Clear();
    paint(scratch_);
    if (scratch_.Vertices().size() != kept.count) return false;
    batch.Overwrite(kept.begin, scratch_.Vertices());
    kept.look = look;
    ++painted_;
    return true;
  };
  for (std::size_t i = 0; i < items.size(); ++i) {
    const eng::UiDrawItem& item = items[i];
    if (!repaint(kept_[i], LookOf(item), [&](UiBatch& out) { PaintItem(item, out); })) {
      return false;
    }
  }
  for (std::size_t i = 0; i < overlay.size(); ++i) {
    Painted& kept = kept_[items.size() + i];
    Look look = LookOf(overlay[i], screen);
    // The Look holds no overlay text, so a changed text is passed on as a revision that differs
    // from the kept one.
    if (kept.overlayText != overlay[i].text) look.textRevision = kept.look.textRevision + 1;
    const eng::DebugText& entry = overlay[i];
    if (!repaint(kept, look, [&](UiBatch& out) { PaintOverlayText(entry, screen, out); })) {
      return false;
    }
    kept.overlayText.assign(entry.text);
  }
  return true;
}

void UiPainter::PaintItem(const eng::UiDrawItem& item, UiBatch& batch) {
  if (item.kind == eng::UiDrawItem::Kind::Image && item.image) PaintImage(item, batch);
  if (item.kind == eng::UiDrawItem::Kind::Label && item.label) PaintLabel(item, batch);
}

void UiPainter::PaintImage(const eng::UiDrawItem& item, UiBatch& batch) {
  glm::vec4 colour = item.image->colour;
  // An invisible image adds no vertices, so its appearing or vanishing changes the count and
  // forces a full repaint.
  if (colour.a <= 0.0f || item.fillRect.IsEmpty()) return;
  const float scale = item.scale.y;
  const float radius = kCornerRadius * scale;
  const eng::UiControl* control = item.control;
  if (!control || !control->Enabled()) {
    batch.Box(item.fillRect, item.rect, radius, 1.0f, colour, colour);
    return;
  }
  // A control stands out: a shadow beneath, a light from above, and its state in its colour.
  const bool pressed = control->IsPressed();
  if (!control->IsInteractable()) {
    const float grey = Luminance(colour);
    // Moves the colour 60% of the way to its own grey, then darkens and fades it: pure red becomes
    // about (0.40, 0.10, 0.10) at 80% of its alpha.
    colour = glm::vec4(glm::mix(glm::vec3(colour), glm::vec3(grey), 0.6f) * 0.75f, colour.a * 0.8f);
  } else if (pressed) {
    colour = Shade(colour, 0.78f);
  }
  // A pressed control sits closer to its shadow: at scale 1 the drop goes from 4 pixels to 1.6.
  const float drop = (pressed ? 0.4f : 1.0f) * kShadowDrop * scale;
  const float blur = kShadowBlur * scale;
  const eng::PixelRect shadow{item.rect.min + glm::vec2(0.0f, drop),
                              item.rect.max + glm::vec2(0.0f, drop)};
  const glm::vec4 shadowColour{0.0f, 0.0f, 0.0f, kShadowAlpha * colour.a};
  // The drawn area is larger than the shadow's shape by the blur, leaving the soft edge room to
  // fade out. It goes in before the box, which covers it.
  batch.Box(Grown(shadow, blur), shadow, radius, blur, shadowColour, shadowColour);
  // Only fillRect is drawn, but corners and gradient follow the full rect, so a partly filled bar
  // is cut off straight, not squeezed.
  batch.Box(item.fillRect, item.rect, radius, 1.0f, Shade(colour, 1.12f), Shade(colour, 0.9f));
}

void UiPainter::PaintLabel(const eng::UiDrawItem& item, UiBatch& batch) {
  const eng::Label& label = *item.label;
  const glm::vec4 colour = label.colour;
  if (colour.a <= 0.0f || label.Text().empty()) return;
  float pixelHeight = label.fontSize * item.scale.y;
  // Written as a negation so that a NaN height is dropped along with those under one pixel.
  if (!(pixelHeight >= 1.0f)) return;
  pixelHeight = layout_.FittedHeight(label.Text(), pixelHeight, item.rect.Size().x);
  // LayOut appends, so the glyphs of the previous text must go first.
  glyphs_.clear();
  layout_.LayOut(label.Text(), pixelHeight, item.rect, label.alignment, true, glyphs_);
  PaintGlyphs(colour, pixelHeight, batch);
}

void UiPainter::PaintGlyphs(const glm::vec4& colour, float pixelHeight, UiBatch& batch) {
  // Light text gets a faint shadow, so it reads on any background; dark text needs none.
  if (Luminance(colour) > 0.35f) {
    // The shadow falls 5% of the text height, at least a pixel: 2 at a height of 40, 1 at 12.
    const glm::vec2 offset(0.0f, std::max(1.0f, pixelHeight * 0.05f));
    const glm::vec4 shadow{0.0f, 0.0f, 0.0f, 0.45f * colour.a};
    batch.Glyphs(glyphs_, offset, shadow, UiMode::GlyphShadow);
  }
  batch.Glyphs(glyphs_, glm::vec2(0.0f), colour);
}

void UiPainter::PaintOverlayText(const eng::DebugText& entry, glm::vec2 screen, UiBatch& batch) {
  if (entry.text.empty()) return;
  const OverlayText placed = LayOutOverlayText(layout_, entry, screen, glyphs_);
  const glm::vec4 backing{0.0f, 0.0f, 0.0f, 0.6f};
  batch.Box(placed.box, placed.box, placed.pad, 1.0f, backing, backing);
  PaintGlyphs({1.0f, 1.0f, 1.0f, 1.0f}, placed.pixelHeight, batch);
}

// Adds to the batch without recording a range, so it belongs after Paint. The next Paint on that
// batch then finds it longer than its ranges and paints everything again, which also removes the
// notice.
void UiPainter::PaintNotice(std::string_view text, glm::vec2 screen, UiBatch& batch) {
  const NoticePlacement placed = LayOutNotice(layout_, text, screen, glyphs_);
  if (placed.lines == 0) return;
  const float corner = std::round(placed.pixelHeight * 0.3f);
  const glm::vec4 backing{0.45f, 0.05f, 0.05f, 0.92f};
  batch.Box(placed.band, placed.band, corner, 1.0f, backing, backing);
  PaintGlyphs({1.0f, 1.0f, 1.0f, 1.0f}, placed.pixelHeight, batch);
}

}  // namespace render
