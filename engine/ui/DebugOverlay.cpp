/*
 * Collects debug texts into slots that are reused from frame to frame; the static calls forward to
 * the overlay of the engine's UI system.
 */
#include "engine/ui/DebugOverlay.h"

#include "engine/ui/UiSystem.h"

namespace eng {

void DebugOverlay::Text(Engine& engine, glm::vec2 position, std::string_view text) {
  UiSystem::Of(engine).Overlay().Add(PixelRect{position, position}, text);
}

void DebugOverlay::Text(Engine& engine, const PixelRect& area, std::string_view text,
                        TextAlign align) {
  UiSystem::Of(engine).Overlay().Add(area, text, align);
}

void DebugOverlay::Add(const PixelRect& area, std::string_view text, TextAlign align) {
  // Clear only resets count_, so the list grows only once every old slot is taken.
  if (count_ == entries_.size()) entries_.emplace_back();
  DebugText& entry = entries_[count_++];
  entry.area = area;
  entry.align = align;
  entry.text.assign(text.data(), text.size());
}

}  // namespace eng
