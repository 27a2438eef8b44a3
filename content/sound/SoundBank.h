#pragma once
// The game's sounds, synthesised: every item the game plays by id, each in its category
// ("Music" or "SFX"), and the engine loop that the bike's audio source plays. The synthesis
// uses fixed seeds, so every run (and every build) gets the same samples. The library is
// given recipes, so each sound is made only when a device is to play it: not on the way to
// the first frame, and never headless (eng::AudioClipRecipe); and a slice at a time, so that
// every sound but the shortest (under a millisecond whole) is spread over frames.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/sound/SynthJob.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioLibrary.h"

namespace content {

struct SoundBankItem {
  std::string id;
  std::string category;
  float volume = 1.0f;  // the item's default volume, which balances the mix
  bool loop = false;
  eng::AudioClip clip;          // its rate, and its samples once synthesised
  std::size_t sampleCount = 0;  // how many samples it has (known before they are made)
};

class SoundBank {
 public:
  static constexpr int kSampleRate = 44100;
  // The engine loop: 1 s at idle revs; the source's pitch (1 to 2) raises the revs.
  static constexpr std::string_view kEngineLoop = "gp_engine";
  // The results' fanfare when the highscore is beaten.
  static constexpr std::string_view kNewBest = "gp_newbest";

  // The work of one slice of a sound's making (synth::Job): about a third of a millisecond
  // on a desktop, and more than the heaviest single step of a sound made in steps.
  static constexpr double kSliceWork = 300000.0;

  // Every item of the bank, synthesised.
  static std::vector<SoundBankItem> Synthesize();
  // The job that makes item `item` of the bank (in Announce's order).
  static std::unique_ptr<synth::Job> JobFor(std::size_t item);
  // Every item of the bank with its length, not synthesised (no samples).
  static std::vector<SoundBankItem> Announce();

  // Puts the bank's recipes into `library` and makes its music play one loop at a time.
  // False if the library refused an item (an id it holds already; the log says which).
  static bool LoadInto(eng::AudioLibrary& library);
};

}  // namespace content
