#pragma once
// Turns the UI's draw list and the debug overlay into a UiBatch, in the game's look: boxes
// with rounded corners; controls raised on a soft shadow, darker while pressed and faded
// while not interactable; labels wrapped at their rect's width, shrunk when a single word
// is wider than it, light text on a faint shadow; the overlay's texts on a dark backing.
// Reads the widgets, never changes them. No GL here.
//
// The batch is kept from one frame to the next: when the draw list holds the same widgets
// in the same order as last time, only the items whose look changed (a label's new text,
// a button pressed, a rect moved) are painted again, over their old vertices. Anything
// else (an item more or less, a text with more letters) paints the whole batch anew.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/DebugOverlay.h"
#include "engine/ui/UiDrawItem.h"
#include "render/FontAtlas.h"
#include "render/NoticeLayout.h"
#include "render/OverlayText.h"
#include "render/TextLayout.h"
#include "render/UiBatch.h"

namespace render {

class UiPainter {
 public:
  explicit UiPainter(const FontAtlas& font) : layout_(font) {}

  // Makes `batch` hold the items, then the overlay texts. `screen` is the size in pixels.
  // The batch must be the one given last time (or one cleared, or new).
  void Paint(const std::vector<eng::UiDrawItem>& items, std::span<const eng::DebugText> overlay,
             glm::vec2 screen, UiBatch& batch);
  // How many items and overlay texts the last Paint painted (the others were kept).
  std::size_t LastPainted() const { return painted_; }
  // Appends a notice the player must not miss, above everything else: light text on a dark
  // red backing in a band at the middle of the top edge (render/NoticeLayout.h).
  void PaintNotice(std::string_view text, glm::vec2 screen, UiBatch& batch);

 private:
  // What one item's (or overlay text's) vertices were made from.
  struct Look {
    const void* widget = nullptr;  // the image or label; none for an overlay text
    std::uint64_t textRevision = 0;
    glm::vec4 rect{0.0f};  // min x, min y, max x, max y
    glm::vec4 fillRect{0.0f};
    float scale = 0.0f;
    glm::vec4 colour{0.0f};
    float fontSize = 0.0f;
    int alignment = 0;
    int controlState = 0;  // images: a control on it, enabled, interactable, pressed
    bool operator==(const Look&) const = default;
  };
  struct Painted {
    Look look;
    std::string overlayText;  // overlay texts: the text
    std::size_t begin = 0;    // its vertices in the batch
    std::size_t count = 0;
  };

  static Look LookOf(const eng::UiDrawItem& item);
  static Look LookOf(const eng::DebugText& entry, glm::vec2 screen);
  bool SameList(const std::vector<eng::UiDrawItem>& items, std::span<const eng::DebugText> overlay,
                const UiBatch& batch) const;
  void PaintAll(const std::vector<eng::UiDrawItem>& items, std::span<const eng::DebugText> overlay,
                glm::vec2 screen, UiBatch& batch);
  // Paints what changed over its old vertices; false when a change has another size.
  bool PaintChanges(const std::vector<eng::UiDrawItem>& items,
                    std::span<const eng::DebugText> overlay, glm::vec2 screen, UiBatch& batch);
  void PaintItem(const eng::UiDrawItem& item, UiBatch& batch);
  void PaintOverlayText(const eng::DebugText& entry, glm::vec2 screen, UiBatch& batch);
  void PaintImage(const eng::UiDrawItem& item, UiBatch& batch);
  void PaintLabel(const eng::UiDrawItem& item, UiBatch& batch);
  void PaintGlyphs(const glm::vec4& colour, float pixelHeight, UiBatch& batch);

  TextLayout layout_;
  std::vector<GlyphQuad> glyphs_;
  std::vector<Painted> kept_;
  const UiBatch* lastBatch_ = nullptr;
  UiBatch scratch_;
  std::size_t painted_ = 0;
};

}  // namespace render
