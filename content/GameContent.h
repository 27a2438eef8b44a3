#pragma once
// Everything the game is made of, installed into an engine: the scenes in build order
// (0 the boot scene, 1 the loading scene, 2 "GamePlay") and the sound bank's recipes.

namespace eng {
class Engine;
}

namespace content {

inline constexpr const char* kBootScene = "Boot";
inline constexpr const char* kLoadingScene = "Loading";
inline constexpr const char* kGameScene = "GamePlay";

void InstallGame(eng::Engine& engine);

}  // namespace content
