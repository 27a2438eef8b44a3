#pragma once
// The game's home-screen icon, drawn by our own code: the night road running to the horizon
// under the title's amber letter Z (from the UI font's atlas). Three cuts of it:
//   Rounded   a rounded square on a transparent ground ("any" in the web app manifest)
//   Maskable  full bleed, the letter inside the middle circle that every mask keeps
//   Opaque    full bleed, square (the Apple touch icon: the phone rounds it itself)

#include <cstdint>
#include <vector>

#include "render/FontAtlas.h"

namespace icons {

enum class Cut { Rounded, Maskable, Opaque };

struct Icon {
  int size = 0;
  std::vector<std::uint8_t> rgba;  // size x size, rows from the top, straight alpha
};

// Draws the icon `size` pixels square. `font` must hold the letter Z.
Icon PaintIcon(int size, Cut cut, const render::FontAtlas& font);

// The radius of the circle a maskable icon's content stays inside, as a share of its size
// (the manifest's safe zone is a circle of 40 % of the size about the middle).
inline constexpr float kSafeRadius = 0.40f;

}  // namespace icons
