#pragma once
// A rectangle on the screen in pixels. Screen and UI coordinates share one convention:
// origin at the top left, x to the right, y down (the same as pointer events).

#include <glm/glm.hpp>

namespace eng {

struct PixelRect {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};

  glm::vec2 Size() const { return max - min; }
  glm::vec2 Centre() const { return (min + max) * 0.5f; }
  bool IsEmpty() const { return !(max.x > min.x && max.y > min.y); }
  // Half-open on the far edges, so two rects that share an edge never both contain a point.
  bool Contains(glm::vec2 p) const {
    return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y;
  }
};

}  // namespace eng
