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
};

// The volumes balance the sounds against each other: music and the loops sit under the
// effects, the crash is the loudest thing in the game.
constexpr Recipe kRecipes[] = {
    {"music_moto_menu", eng::kMusicCategory, 0.6f, true, music::MenuLoop},
    {"music_moto_gameplay", eng::kMusicCategory, 0.55f, true, music::RideLoop},
    {"gp_bgm", eng::kSfxCategory, 0.45f, true, sfx::CityAmbience},
    {SoundBank::kEngineLoop, eng::kSfxCategory, 0.55f, true, sfx::EngineLoop},
    {"gp_brake", eng::kSfxCategory, 0.7f, false, sfx::Brake},
    {"gp_point", eng::kSfxCategory, 0.8f, false, sfx::Coin},
    {"ui_buy", eng::kSfxCategory, 0.85f, false, sfx::Purchase},
    {"gp_car", eng::kSfxCategory, 0.7f, false, sfx::CarHorn},
    {"gp_maxcombo", eng::kSfxCategory, 0.85f, false, sfx::Combo},
    {"gp_turbo", eng::kSfxCategory, 0.85f, false, sfx::Turbo},
    {"gp_loose", eng::kSfxCategory, 0.9f, false, sfx::Lose},
    {SoundBank::kNewBest, eng::kSfxCategory, 0.85f, false, sfx::NewBest},
    {"ui_click", eng::kSfxCategory, 0.8f, false, sfx::Click},
    {"ui_select", eng::kSfxCategory, 0.8f, false, sfx::Select},
    {"gp_crash", eng::kSfxCategory, 1.0f, false, sfx::Crash},
    {"ui_pop1", eng::kSfxCategory, 0.8f, false, sfx::Pop},
    {"next_button", eng::kSfxCategory, 0.8f, false, sfx::Next},
    {"over_button", eng::kSfxCategory, 0.6f, false, sfx::Hover},
};

}  // namespace

std::vector<SoundBankItem> SoundBank::Synthesize() {
  std::vector<SoundBankItem> items;
  items.reserve(std::size(kRecipes));
  for (const Recipe& recipe : kRecipes) {
    SoundBankItem item;
    item.id = recipe.id;
    item.category = recipe.category;
    item.volume = recipe.volume;
    item.loop = recipe.loop;
    item.clip.sampleRate = kSampleRate;
    item.clip.samples = recipe.make(kSampleRate);
    items.push_back(std::move(item));
  }
  return items;
}

bool SoundBank::LoadInto(eng::AudioLibrary& library) {
  // One music loop at a time: starting the ride's music ends the menu's.
  library.SetCategoryOneAtATime(eng::kMusicCategory, true);
  bool all = true;
  for (SoundBankItem& item : Synthesize()) {
    const eng::AudioClipId clip = library.AddClip(std::move(item.clip));
    all = library.AddItem({std::move(item.id), std::move(item.category), clip, item.volume,
                           item.loop}) && all;
  }
  return all;
}

}  // namespace content
