#include "engine/ui/DebugOverlay.h"

#include "engine/ui/UiSystem.h"

namespace eng {

void DebugOverlay::Text(Engine& engine, glm::vec2 position, std::string_view text) {
  UiSystem::Of(engine).Overlay().Add(PixelRect{position, position}, text);
}

void DebugOverlay::Text(Engine& engine, const PixelRect& area, std::string_view text) {
  UiSystem::Of(engine).Overlay().Add(area, text);
}

void DebugOverlay::Add(const PixelRect& area, std::string_view text) {
  if (count_ == entries_.size()) entries_.emplace_back();
  DebugText& entry = entries_[count_++];
  entry.area = area;
  entry.text.assign(text.data(), text.size());
}

}  // namespace eng
