#pragma once
// The game's colours (RGBA 0..1 as shown on the screen, for the UI and the meshes alike).

#include <glm/glm.hpp>

namespace content::palette {

inline constexpr glm::vec4 kInk{0.96f, 0.97f, 1.0f, 1.0f};          // text on dark
inline constexpr glm::vec4 kInkDark{0.08f, 0.09f, 0.12f, 1.0f};     // text on light
inline constexpr glm::vec4 kNight{0.05f, 0.06f, 0.10f, 0.92f};      // panels
inline constexpr glm::vec4 kDusk{0.16f, 0.18f, 0.28f, 0.95f};       // raised panels
inline constexpr glm::vec4 kAmber{1.0f, 0.62f, 0.10f, 1.0f};        // main buttons
inline constexpr glm::vec4 kTeal{0.10f, 0.70f, 0.72f, 1.0f};        // second buttons
inline constexpr glm::vec4 kSlate{0.32f, 0.36f, 0.46f, 1.0f};       // quiet buttons
inline constexpr glm::vec4 kOn{0.35f, 0.85f, 0.40f, 1.0f};          // a switch that is on
inline constexpr glm::vec4 kOff{0.70f, 0.25f, 0.25f, 1.0f};         // a switch that is off
inline constexpr glm::vec4 kBox{0.10f, 0.11f, 0.17f, 1.0f};        // popups' boxes: opaque
inline constexpr glm::vec4 kScrim{0.0f, 0.0f, 0.0f, 0.6f};          // behind popups
inline constexpr glm::vec4 kScrimLight{0.0f, 0.0f, 0.0f, 0.3f};     // behind a colour's offer
inline constexpr glm::vec4 kWarning{1.0f, 0.25f, 0.15f, 1.0f};      // danger ahead
inline constexpr glm::vec4 kSky{0.45f, 0.62f, 0.85f, 1.0f};

}  // namespace content::palette
