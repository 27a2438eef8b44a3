#pragma once
// The audio library's controller in the scene. The library itself belongs to the engine and
// runs for the whole program; the controller's being in the scene is what the game checks
// for (OpenAudioController). When created it makes sure the library has its "Music" and
// "SFX" categories and, if it was given a sound bank loader, fills the library with the
// bank once: the bank goes only into a library that holds no items yet.

#include <functional>

#include "engine/core/Component.h"

namespace eng {
class AudioLibrary;
}

class AudioController : public eng::Component {
 public:
  using BankLoader = std::function<void(eng::AudioLibrary& library)>;

  // Scene data: adds the sound bank's clips and items to the library (optional).
  BankLoader loadBank;

  AudioController() = default;
  explicit AudioController(BankLoader loader) : loadBank(std::move(loader)) {}

  void OnCreated() override;
};
