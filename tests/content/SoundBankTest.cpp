#include "content/sound/SoundBank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/sound/Synth.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "tests/engine/AudioRecordingBackend.h"

namespace {

using content::SoundBank;
using content::SoundBankItem;

// Synthesised once for the whole suite: every test reads the same bank.
const std::vector<SoundBankItem>& Bank() {
  static const std::vector<SoundBankItem> bank = SoundBank::Synthesize();
  return bank;
}

const SoundBankItem* Find(std::string_view id) {
  for (const SoundBankItem& item : Bank()) {
    if (item.id == id) return &item;
  }
  return nullptr;
}

// The ids the game plays, in their categories, and whether each loops.
struct Expected {
  const char* id;
  const char* category;
  bool loop;
};
constexpr Expected kExpected[] = {
    {"music_moto_menu", "Music", true},
    {"music_moto_gameplay", "Music", true},
    {"gp_bgm", "SFX", true},
    {"gp_engine", "SFX", true},
    {"gp_brake", "SFX", false},
    {"gp_point", "SFX", false},
    {"ui_buy", "SFX", false},
    {"gp_car", "SFX", false},
    {"gp_maxcombo", "SFX", false},
    {"gp_turbo", "SFX", false},
    {"gp_loose", "SFX", false},
    {"ui_click", "SFX", false},
    {"ui_select", "SFX", false},
    {"gp_crash", "SFX", false},
    {"ui_pop1", "SFX", false},
    {"next_button", "SFX", false},
    {"over_button", "SFX", false},
    {"gp_newbest", "SFX", false},
};

TEST(SoundBank, HoldsEveryIdTheGamePlaysInItsCategory) {
  ASSERT_EQ(Bank().size(), std::size(kExpected));
  for (const Expected& e : kExpected) {
    const SoundBankItem* item = Find(e.id);
    ASSERT_NE(item, nullptr) << e.id;
    EXPECT_EQ(item->category, e.category) << e.id;
    EXPECT_EQ(item->loop, e.loop) << e.id;
    EXPECT_GT(item->volume, 0.0f) << e.id;
    EXPECT_LE(item->volume, 1.0f) << e.id;
    EXPECT_EQ(item->clip.sampleRate, SoundBank::kSampleRate) << e.id;
  }
  EXPECT_EQ(SoundBank::kEngineLoop, "gp_engine");
}

TEST(SoundBank, EverySoundIsAudibleAndNeverClips) {
  for (const SoundBankItem& item : Bank()) {
    const auto& s = item.clip.samples;
    ASSERT_FALSE(s.empty()) << item.id;
    const float peak = content::synth::Peak(s);
    EXPECT_LE(peak, 1.0f) << item.id;
    EXPECT_GT(peak, 0.2f) << item.id;
    EXPECT_GT(content::synth::Rms(s), 0.03f) << item.id;
    EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](float x) { return std::isfinite(x); }))
        << item.id;
  }
}

TEST(SoundBank, OneShotsStartAndEndInSilence) {
  for (const SoundBankItem& item : Bank()) {
    if (item.loop) continue;
    const auto& s = item.clip.samples;
    EXPECT_LT(std::fabs(s.front()), 1e-3f) << item.id;
    EXPECT_LT(std::fabs(s.back()), 1e-3f) << item.id;
    EXPECT_LT(item.clip.Seconds(), 2.0) << item.id;
  }
}

// Loops join without a click: the step across the join is like any other step.
TEST(SoundBank, LoopsJoinWithoutAClick) {
  for (const SoundBankItem& item : Bank()) {
    if (!item.loop) continue;
    const auto& s = item.clip.samples;
    double stepSquares = 0.0;
    for (std::size_t i = 1; i < s.size(); ++i) stepSquares += std::pow(s[i] - s[i - 1], 2.0);
    const double stepRms = std::sqrt(stepSquares / static_cast<double>(s.size() - 1));
    const double join = std::fabs(s.front() - s.back());
    EXPECT_LT(join, 0.05) << item.id;
    EXPECT_LT(join, 4.0 * stepRms) << item.id;
  }
}

// Loops do not fade at their ends; the steady ones (engine, city) are as loud at the end
// as at the start. (The music starts on a drum beat, so only "not faded" holds for it.)
TEST(SoundBank, LoopsKeepTheirLevelAcrossTheJoin) {
  const std::size_t edge = SoundBank::kSampleRate / 20;  // 50 ms
  for (const SoundBankItem& item : Bank()) {
    if (!item.loop) continue;
    const auto& s = item.clip.samples;
    const double whole = content::synth::Rms(s);
    const double head = content::synth::Rms(content::synth::Samples(s.begin(), s.begin() + edge));
    const double tail = content::synth::Rms(content::synth::Samples(s.end() - edge, s.end()));
    EXPECT_GT(head, 0.2 * whole) << item.id;
    EXPECT_GT(tail, 0.2 * whole) << item.id;
    if (item.category != "Music") {
      EXPECT_GT(head / tail, 0.5) << item.id;
      EXPECT_LT(head / tail, 2.0) << item.id;
    }
  }
}

TEST(SoundBank, TheMusicLoopsLastSeveralSeconds) {
  for (const char* id : {"music_moto_menu", "music_moto_gameplay"}) {
    EXPECT_GT(Find(id)->clip.Seconds(), 6.0) << id;
    EXPECT_LT(Find(id)->clip.Seconds(), 15.0) << id;
  }
}

TEST(SoundBank, EverySynthesisGivesTheSameSamples) {
  const std::vector<SoundBankItem> again = SoundBank::Synthesize();
  ASSERT_EQ(again.size(), Bank().size());
  for (std::size_t i = 0; i < again.size(); ++i) {
    EXPECT_TRUE(again[i].clip.samples == Bank()[i].clip.samples) << again[i].id;
  }
}

TEST(SoundBank, LoadsIntoALibraryThatPlaysItsMusicOneLoopAtATime) {
  eng::LogCapture capture;
  eng::AudioLibrary library;
  ASSERT_TRUE(SoundBank::LoadInto(library));
  EXPECT_EQ(library.Items().size(), Bank().size());
  EXPECT_EQ(capture.Count(eng::LogLevel::Warning) + capture.Count(eng::LogLevel::Error), 0u);

  ASSERT_TRUE(library.Play("music_moto_menu"));
  ASSERT_TRUE(library.Play("gp_bgm"));
  ASSERT_TRUE(library.Play("music_moto_gameplay"));
  EXPECT_FALSE(library.IsPlaying("music_moto_menu"));
  EXPECT_TRUE(library.IsPlaying("music_moto_gameplay"));
  EXPECT_TRUE(library.IsPlaying("gp_bgm"));

  // A second load finds every id taken.
  EXPECT_FALSE(SoundBank::LoadInto(library));
}

TEST(SoundBank, TheEngineLoopRevsUpWithItsSourcesPitch) {
  eng::AudioLibrary library;
  ASSERT_TRUE(SoundBank::LoadInto(library));
  eng::AudioSource engine(library);
  ASSERT_TRUE(engine.SetItem(SoundBank::kEngineLoop));
  EXPECT_TRUE(engine.Loop());
  engine.SetPitch(2.0f);
  engine.Play();
  for (int frame = 0; frame < 600; ++frame) library.Update(1.0 / 60.0);
  EXPECT_TRUE(engine.IsPlaying());
  EXPECT_FLOAT_EQ(engine.Pitch(), 2.0f);
}

TEST(SoundBank, AOneShotReportsPlayingForItsLength) {
  eng::AudioLibrary library;
  ASSERT_TRUE(SoundBank::LoadInto(library));
  const double seconds = Find("gp_crash")->clip.Seconds();
  ASSERT_TRUE(library.Play("gp_crash"));
  library.Update(seconds - 0.02);
  EXPECT_TRUE(library.IsPlaying("gp_crash"));
  library.Update(0.02);
  EXPECT_FALSE(library.IsPlaying("gp_crash"));
}

TEST(SoundBank, EverySoundIsAsLongAsItsRecipeAnnounces) {
  const std::vector<SoundBankItem> announced = SoundBank::Announce();
  ASSERT_EQ(announced.size(), Bank().size());
  for (std::size_t i = 0; i < announced.size(); ++i) {
    EXPECT_TRUE(announced[i].clip.samples.empty()) << announced[i].id;
    EXPECT_EQ(announced[i].sampleCount, Bank()[i].clip.samples.size()) << announced[i].id;
  }
}

TEST(SoundBank, WithoutADeviceNoSoundIsMadeYetEachPlaysForItsLength) {
  eng::AudioLibrary library;  // the null back end, as headless
  ASSERT_TRUE(SoundBank::LoadInto(library));
  EXPECT_EQ(library.ClipsToMake(), 0u);
  for (const SoundBankItem& item : Bank()) library.Play(item.id);
  const int crashFrames = static_cast<int>(std::ceil(Find("gp_crash")->clip.Seconds() * 60.0));
  for (int frame = 0; frame < crashFrames; ++frame) library.Update(1.0 / 60.0);
  EXPECT_FALSE(library.IsPlaying("gp_crash"));
  EXPECT_TRUE(library.IsPlaying("gp_bgm"));  // a loop
  for (const eng::AudioItem& item : library.Items()) {
    EXPECT_TRUE(library.Clip(item.clip)->samples.empty()) << item.id;
  }
}

TEST(SoundBank, ADeviceGetsEachSoundOnItsFirstPlayOrAheadOfTimeAfterTheFirstFrame) {
  auto recording = std::make_unique<test::AudioRecordingBackend>();
  test::AudioRecordingBackend& device = *recording;
  eng::AudioLibrary library(std::move(recording));
  ASSERT_TRUE(SoundBank::LoadInto(library));
  EXPECT_EQ(device.clipsLoaded, 0u);  // nothing on the way to the first frame
  library.Update(1.0 / 60.0);         // the first frame
  EXPECT_EQ(device.clipsLoaded, 0u);
  ASSERT_TRUE(library.Play("gp_crash"));  // made on its first play
  EXPECT_EQ(device.clipsLoaded, 1u);
  const eng::AudioItem* crash = library.FindItem("gp_crash");
  EXPECT_EQ(library.Clip(crash->clip)->samples, Find("gp_crash")->clip.samples);
  // A slice at least a frame, and a frame finishes one sound at most: the bank is made
  // within as many frames as it has slices, runs handed to the device and clips it takes.
  std::size_t slices = 0;
  for (std::size_t i = 0; i < Bank().size(); ++i) {
    const std::unique_ptr<content::synth::Job> job = SoundBank::JobFor(i);
    while (!job->Slice(SoundBank::kSliceWork)) ++slices;
    const std::size_t run = eng::AudioLibrary::kHandOverSamples;
    slices += 2 + (Bank()[i].sampleCount + run - 1) / run;
  }
  std::size_t frames = 0;
  for (std::size_t left = library.ClipsToMake(); left > 0; left = library.ClipsToMake()) {
    library.Update(1.0 / 60.0);
    ASSERT_GE(library.ClipsToMake() + 1, left) << "one sound a frame at most";
    ASSERT_LE(++frames, slices);
  }
  EXPECT_EQ(device.clipsLoaded, Bank().size());
  EXPECT_LE(device.longestRun, eng::AudioLibrary::kHandOverSamples);
  for (const SoundBankItem& item : Bank()) {
    EXPECT_EQ(library.Clip(library.FindItem(item.id)->clip)->samples, item.clip.samples) << item.id;
  }
  // What a voice plays, once or looping, is the device's copy of the whole sound.
  for (const char* id : {"gp_crash", "music_moto_menu", "gp_turbo", "gp_bgm"}) {
    library.StopAll();
    ASSERT_TRUE(library.Play(id));
    const test::AudioRecordingBackend::VoiceState* voice = device.OnlyPlaying();
    ASSERT_NE(voice, nullptr) << id;
    EXPECT_EQ(voice->settings.loop, Find(id)->loop) << id;
    EXPECT_TRUE(device.ClipSamples(voice->clip) == Find(id)->clip.samples) << id;
  }
}

// The short sounds made in one go: each costs well under a millisecond. Every other sound is
// made in steps of bounded work.
bool MadeWhole(std::string_view id) {
  for (const char* whole : {"gp_point", "ui_buy", "gp_car", "gp_maxcombo", "gp_newbest", "ui_click",
                            "ui_select", "ui_pop1", "next_button", "over_button"}) {
    if (id == whole) return true;
  }
  return false;
}

// Made a slice at a time, at any budget, every sound is the whole synthesis' to the sample.
// The smaller budgets cut every step of a sound made in steps at many places, at odd offsets:
// a step that loses or repeats its state where a slice ends shows here.
TEST(SoundBank, EverySoundMadeSliceBySliceIsTheWholeSynthesis) {
  for (const double budget : {SoundBank::kSliceWork, 5003.0, 331.0}) {
    for (std::size_t i = 0; i < Bank().size(); ++i) {
      const SoundBankItem& item = Bank()[i];
      const std::unique_ptr<content::synth::Job> job = SoundBank::JobFor(i);
      int slices = 1;
      while (!job->Slice(budget)) ++slices;
      EXPECT_TRUE(job->TakeResult() == item.clip.samples)
          << item.id << " in " << slices << " slices of " << budget;
      if (!MadeWhole(item.id) && budget < SoundBank::kSliceWork) {
        EXPECT_GT(slices, 20) << item.id << " is cut at " << budget;
      }
    }
  }
}

// A sound made in steps is spread over slices of bounded work, more of them the longer it is;
// a sound made whole is one slice.
TEST(SoundBank, ASliceOfASoundsMakingIsBoundedInWork) {
  for (std::size_t i = 0; i < Bank().size(); ++i) {
    const SoundBankItem& item = Bank()[i];
    const std::unique_ptr<content::synth::Job> job = SoundBank::JobFor(i);
    const bool inSteps = !MadeWhole(item.id);
    if (inSteps) {
      // Every sample is at least made silent, written, levelled and scaled.
      EXPECT_GE(job->Work(), 4.0 * static_cast<double>(item.sampleCount)) << item.id;
    }
    int slices = 0;
    for (bool done = false; !done;) {
      const double before = job->WorkDone();
      done = job->Slice(SoundBank::kSliceWork);
      ++slices;
      if (inSteps) {
        EXPECT_LE(job->WorkDone() - before, SoundBank::kSliceWork) << item.id;
      }
    }
    EXPECT_DOUBLE_EQ(job->WorkDone(), job->Work()) << item.id;
    if (inSteps) {
      EXPECT_GE(slices, static_cast<int>(job->Work() / SoundBank::kSliceWork)) << item.id;
      EXPECT_GE(slices, item.loop && item.clip.Seconds() > 4.0 ? 20 : 3) << item.id;
    } else {
      EXPECT_EQ(slices, 1) << item.id;
    }
  }
}

}  // namespace
