#pragma once
// An immediate-mode debug overlay: code adds texts every frame it wants them shown, the
// renderer draws what is there after the frame, and the list empties at the next frame's
// start. Positions are screen pixels (top left origin), not canvas units. Entries keep
// their strings' capacity, so a text added every frame does not allocate.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/Label.h"
#include "engine/ui/PixelRect.h"

namespace eng {

class Engine;

struct DebugText {
  PixelRect area;  // an empty area (min == max) means "starting at min, unbounded"
  TextAlign align = TextAlign::UpperLeft;  // where in a bounded area the text sits
  std::string text;
};

class DebugOverlay {
 public:
  // Adds to the overlay of the engine's UI system.
  static void Text(Engine& engine, glm::vec2 position, std::string_view text);
  static void Text(Engine& engine, const PixelRect& area, std::string_view text,
                   TextAlign align = TextAlign::UpperLeft);

  void Add(const PixelRect& area, std::string_view text,
           TextAlign align = TextAlign::UpperLeft);
  void Clear() { count_ = 0; }
  std::span<const DebugText> Entries() const { return {entries_.data(), count_}; }

 private:
  std::vector<DebugText> entries_;
  std::size_t count_ = 0;
};

}  // namespace eng
