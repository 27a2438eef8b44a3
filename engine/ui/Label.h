#pragma once
// A line (or lines) of text drawn in its object's rect. The text is rewritten in place:
// SetText reuses the string's capacity, so a label updated every frame does not allocate
// once it has held its longest text.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/ui/UiGraphic.h"

namespace eng {

enum class TextAlign : std::uint8_t {
  UpperLeft, UpperCentre, UpperRight,
  MiddleLeft, MiddleCentre, MiddleRight,
  LowerLeft, LowerCentre, LowerRight
};

class Label : public UiGraphic {
 public:
  // Labels let pointers through unless told otherwise, so a caption never hides its button.
  Label() { raycastTarget = false; }

  float fontSize = 32.0f;  // line height in reference units
  TextAlign alignment = TextAlign::MiddleCentre;

  const std::string& Text() const { return text_; }
  void SetText(std::string_view text) {
    if (text_ == text) return;
    text_.assign(text.data(), text.size());
    ++textRevision_;
  }
  // The number in decimal, without separators, written without allocating.
  void SetNumber(std::int64_t value);
  // Counts the changes of the text, so that a drawer that keeps its vertices knows when
  // they are out of date.
  std::uint64_t TextRevision() const { return textRevision_; }

 private:
  std::string text_;
  std::uint64_t textRevision_ = 0;
};

}  // namespace eng
