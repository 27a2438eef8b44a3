#include "content/sound/SoundBank.h"

#include <memory>
#include <utility>

#include "content/sound/MusicLoops.h"
#include "content/sound/SoundEffects.h"

namespace content {
namespace {

// A sound is made by `make` in one go (the short ones), or by a job a slice at a time.
struct Recipe {
  std::string_view id;
  std::string_view category;
  float volume;
  bool loop;
  synth::Samples (*make)(int rate);
  std::unique_ptr<synth::Job> (*job)(int rate);
  double seconds;  // the length it gives (a test holds them to it)
};

// The volumes balance the sounds against each other: music and the loops sit under the
// effects, the crash is the loudest thing in the game.
constexpr Recipe kRecipes[] = {
    {"music_moto_menu", eng::kMusicCategory, 0.6f, true, nullptr, music::MenuLoop,
     music::kMenuLoopSeconds},
    {"music_moto_gameplay", eng::kMusicCategory, 0.55f, true, nullptr, music::RideLoop,
     music::kRideLoopSeconds},
    {"gp_bgm", eng::kSfxCategory, 0.45f, true, nullptr, sfx::CityAmbience, 8.0},
    {SoundBank::kEngineLoop, eng::kSfxCategory, 0.55f, true, nullptr, sfx::EngineLoop, 1.0},
    {"gp_brake", eng::kSfxCategory, 0.7f, false, nullptr, sfx::Brake, 0.75},
    {"gp_point", eng::kSfxCategory, 0.8f, false, sfx::Coin, nullptr, 0.32},
    {"ui_buy", eng::kSfxCategory, 0.85f, false, sfx::Purchase, nullptr, 0.9},
    {"gp_car", eng::kSfxCategory, 0.7f, false, sfx::CarHorn, nullptr, 0.48},
    {"gp_maxcombo", eng::kSfxCategory, 0.85f, false, sfx::Combo, nullptr, 0.8},
    {"gp_turbo", eng::kSfxCategory, 0.85f, false, nullptr, sfx::Turbo, 1.1},
    {"gp_loose", eng::kSfxCategory, 0.9f, false, nullptr, sfx::Lose, 1.75},
    {SoundBank::kNewBest, eng::kSfxCategory, 0.85f, false, sfx::NewBest, nullptr, 1.3},
    {"ui_click", eng::kSfxCategory, 0.8f, false, sfx::Click, nullptr, 0.05},
    {"ui_select", eng::kSfxCategory, 0.8f, false, sfx::Select, nullptr, 0.2},
    {"gp_crash", eng::kSfxCategory, 1.0f, false, nullptr, sfx::Crash, 1.4},
    {"ui_pop1", eng::kSfxCategory, 0.8f, false, sfx::Pop, nullptr, 0.16},
    {"next_button", eng::kSfxCategory, 0.8f, false, sfx::Next, nullptr, 0.14},
    {"over_button", eng::kSfxCategory, 0.6f, false, sfx::Hover, nullptr, 0.04},
};

// The recipe's job; a sound made in one go is a job of one step. The effects cost up to
// fifty units of work a sample (filters, and functions of time, at every sample).
std::unique_ptr<synth::Job> JobOf(const Recipe& recipe) {
  constexpr double kEffectWorkPerSample = 50.0;
  if (recipe.job != nullptr) return recipe.job(SoundBank::kSampleRate);
  auto job = std::make_unique<synth::Job>();
  synth::Samples& samples = job->AddBuffer(0);
  const double work = kEffectWorkPerSample * static_cast<double>(synth::SampleCount(
                                                 recipe.seconds, SoundBank::kSampleRate));
  job->AddWhole(work, [&samples, make = recipe.make] { samples = make(SoundBank::kSampleRate); });
  job->SetResult(samples);
  return job;
}

}  // namespace

std::vector<SoundBankItem> SoundBank::Synthesize() {
  std::vector<SoundBankItem> items = Announce();
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::unique_ptr<synth::Job> job = JobOf(kRecipes[i]);
    job->Finish();
    items[i].clip.samples = job->TakeResult();
  }
  return items;
}

std::unique_ptr<synth::Job> SoundBank::JobFor(std::size_t item) { return JobOf(kRecipes[item]); }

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
    // Made a slice at a time: each call of the recipe does one slice of the sound's job.
    auto makeSlice = [&recipe,
                      job = std::shared_ptr<synth::Job>()](std::vector<float>& samples) mutable {
      if (!job) job = JobOf(recipe);
      if (!job->Slice(kSliceWork)) return false;
      samples = job->TakeResult();
      job.reset();
      return true;
    };
    const eng::AudioClipId clip =
        library.AddClip(eng::AudioClipRecipe{kSampleRate, item.sampleCount, makeSlice});
    all = library.AddItem(
              {std::move(item.id), std::move(item.category), clip, item.volume, item.loop}) &&
          all;
  }
  return all;
}

}  // namespace content
