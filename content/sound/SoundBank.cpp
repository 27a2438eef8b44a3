#include "content/sound/SoundBank.h"

#include <utility>

#include "content/sound/MusicLoops.h"
#include "content/sound/SoundEffects.h"

namespace content {
namespace {

struct Recipe {
  std::string_view id;
  std::string_view category;
  float volume;
  bool loop;
  synth::Samples (*make)(int rate);
  double seconds;  // the length `make` gives (a test holds them to it)
};

// The volumes balance the sounds against each other: music and the loops sit under the
// effects, the crash is the loudest thing in the game.
constexpr Recipe kRecipes[] = {
    {"music_moto_menu", eng::kMusicCategory, 0.6f, true, music::MenuLoop,
     music::kMenuLoopSeconds},
    {"music_moto_gameplay", eng::kMusicCategory, 0.55f, true, music::RideLoop,
     music::kRideLoopSeconds},
    {"gp_bgm", eng::kSfxCategory, 0.45f, true, sfx::CityAmbience, 8.0},
    {SoundBank::kEngineLoop, eng::kSfxCategory, 0.55f, true, sfx::EngineLoop, 1.0},
    {"gp_brake", eng::kSfxCategory, 0.7f, false, sfx::Brake, 0.75},
    {"gp_point", eng::kSfxCategory, 0.8f, false, sfx::Coin, 0.32},
    {"ui_buy", eng::kSfxCategory, 0.85f, false, sfx::Purchase, 0.9},
    {"gp_car", eng::kSfxCategory, 0.7f, false, sfx::CarHorn, 0.48},
    {"gp_maxcombo", eng::kSfxCategory, 0.85f, false, sfx::Combo, 0.8},
    {"gp_turbo", eng::kSfxCategory, 0.85f, false, sfx::Turbo, 1.1},
    {"gp_loose", eng::kSfxCategory, 0.9f, false, sfx::Lose, 1.75},
    {SoundBank::kNewBest, eng::kSfxCategory, 0.85f, false, sfx::NewBest, 1.3},
    {"ui_click", eng::kSfxCategory, 0.8f, false, sfx::Click, 0.05},
    {"ui_select", eng::kSfxCategory, 0.8f, false, sfx::Select, 0.2},
    {"gp_crash", eng::kSfxCategory, 1.0f, false, sfx::Crash, 1.4},
    {"ui_pop1", eng::kSfxCategory, 0.8f, false, sfx::Pop, 0.16},
    {"next_button", eng::kSfxCategory, 0.8f, false, sfx::Next, 0.14},
    {"over_button", eng::kSfxCategory, 0.6f, false, sfx::Hover, 0.04},
};

}  // namespace

std::vector<SoundBankItem> SoundBank::Synthesize() {
  std::vector<SoundBankItem> items = Announce();
  for (std::size_t i = 0; i < items.size(); ++i) {
    items[i].clip.samples = kRecipes[i].make(kSampleRate);
  }
  return items;
}

std::vector<SoundBankItem> SoundBank::Announce() {
  std::vector<SoundBankItem> items;
  items.reserve(std::size(kRecipes));
  for (const Recipe& recipe : kRecipes) {
    SoundBankItem item;
    item.id = recipe.id;
    item.category = recipe.category;
    item.volume = recipe.volume;
    item.loop = recipe.loop;
    item.clip.sampleRate = kSampleRate;
    item.sampleCount = synth::SampleCount(recipe.seconds, kSampleRate);
    items.push_back(std::move(item));
  }
  return items;
}

bool SoundBank::LoadInto(eng::AudioLibrary& library) {
  // One music loop at a time: starting the ride's music ends the menu's.
  library.SetCategoryOneAtATime(eng::kMusicCategory, true);
  bool all = true;
  std::vector<SoundBankItem> items = Announce();
  for (std::size_t i = 0; i < items.size(); ++i) {
    SoundBankItem& item = items[i];
    const Recipe& recipe = kRecipes[i];
    const eng::AudioClipId clip = library.AddClip(eng::AudioClipRecipe{
        kSampleRate, item.sampleCount, [&recipe] { return recipe.make(kSampleRate); }});
    all = library.AddItem({std::move(item.id), std::move(item.category), clip, item.volume,
                           item.loop}) && all;
  }
  return all;
}

}  // namespace content
