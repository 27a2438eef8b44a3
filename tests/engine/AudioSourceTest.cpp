/*
 * Drives eng::AudioSource against a real AudioLibrary whose back end plays no sound and only
 * remembers what each voice was told. A test points a source at an item or a bare clip, plays it,
 * and moves time on through the library's Update, so no result depends on a real clock. The
 * outcome is read from both ends: the source's own state and the settings that reached the
 * recorder. The fixture is built anew for each test, so voices and category volumes do not carry
 * over.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <utility>

#include "engine/core/Log.h"
#include "tests/engine/AudioRecordingBackend.h"

namespace {

using test::ClipOf;

class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest() {
    auto backend = std::make_unique<test::AudioRecordingBackend>();
    // Taken before the move empties backend. The library owns the recorder from then on, so this
    // pointer is good only while library lives.
    device = backend.get();
    library = std::make_unique<eng::AudioLibrary>(std::move(backend));
    engineClip = library->AddClip(ClipOf(1.0));
    EXPECT_TRUE(library->AddItem({"engine", "SFX", engineClip, 0.6f, true}));
    EXPECT_TRUE(library->AddItem({"horn", "SFX", library->AddClip(ClipOf(0.5)), 1.0f, false}));
    EXPECT_TRUE(library->AddItem({"tune", "Music", library->AddClip(ClipOf(2.0)), 1.0f, true}));
  }

  void Advance(double seconds, double step = 1.0 / 60.0) {
    // The 1e-9 keeps rounding in the summed t from adding a step: 5 s at 1/60 is 300 steps, even
    // if t ends just under 5.
    for (double t = 0; t < seconds - 1e-9; t += step) library->Update(step);
  }

  test::AudioRecordingBackend* device = nullptr;
  std::unique_ptr<eng::AudioLibrary> library;
  eng::AudioClipId engineClip;
};

TEST_F(AudioSourceTest, TakesTheItemsClipCategoryVolumeAndLoop) {
  eng::AudioSource source(*library);
  ASSERT_TRUE(source.SetItem("engine"));
  EXPECT_FLOAT_EQ(source.Volume(), 0.6f);
  EXPECT_TRUE(source.Loop());
  EXPECT_FALSE(source.IsPlaying());

  source.Play();
  EXPECT_TRUE(source.IsPlaying());
  // Five passes of the 1 s clip, so only a loop is still playing.
  Advance(5.0);
  EXPECT_TRUE(source.IsPlaying());
  library->SetCategoryVolume("SFX", 0.5f);
  // Item volume times category volume: 0.6 * 0.5 = 0.3.
  EXPECT_FLOAT_EQ(device->OnlyPlaying()->settings.gain, 0.3f);
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(device->PlayingCount(), 0);
}

TEST_F(AudioSourceTest, PitchSetsHowFastTheClipPlaysThrough) {
  const struct {
    float pitch;
    double endsAfter;  // of the 0.5 s clip
  } cases[] = {{1.0f, 0.5}, {2.0f, 0.25}, {0.5f, 1.0}};
  for (const auto& c : cases) {
    eng::AudioSource source(*library);
    ASSERT_TRUE(source.SetItem("horn"));
    source.SetPitch(c.pitch);
    source.Play();
    EXPECT_FLOAT_EQ(device->OnlyPlaying()->settings.pitch, c.pitch);
    // The clip lasts 0.5 / pitch, so at pitch 2 this stops at 0.24 s, just short of the end at
    // 0.25 s.
    library->Update(c.endsAfter - 0.01);
    EXPECT_TRUE(source.IsPlaying()) << c.pitch;
    library->Update(0.01);
    EXPECT_FALSE(source.IsPlaying()) << c.pitch;
  }
}

TEST_F(AudioSourceTest, PitchAndVolumeChangesReachAPlayingVoice) {
  eng::AudioSource source(*library);
  ASSERT_TRUE(source.SetItem("engine"));
  source.Play();
  source.SetPitch(1.75f);
  source.SetVolume(0.25f);
  const auto* voice = device->OnlyPlaying();
  ASSERT_NE(voice, nullptr);
  EXPECT_FLOAT_EQ(voice->settings.pitch, 1.75f);
  // The volume set here replaces the item's 0.6; scaling it would give 0.15.
  EXPECT_FLOAT_EQ(voice->settings.gain, 0.25f);
  EXPECT_EQ(voice->starts, 1);  // changed in place, not restarted
}

TEST_F(AudioSourceTest, PitchAndVolumeStayInRange) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // One number goes to both setters, which clamp to different ranges: 1.5 is kept as a pitch but
  // becomes 1 as a volume.
  const struct {
    float set;
    float pitch;
    float volume;
  } cases[] = {
      {1.5f, 1.5f, 1.0f},
      {0.0f, eng::AudioSource::kMinPitch, 0.0f},
      {-2.0f, eng::AudioSource::kMinPitch, 0.0f},
      {100.0f, eng::AudioSource::kMaxPitch, 1.0f},
  };
  eng::AudioSource source(*library);
  for (const auto& c : cases) {
    source.SetPitch(c.set);
    source.SetVolume(c.set);
    EXPECT_FLOAT_EQ(source.Pitch(), c.pitch) << c.set;
    EXPECT_FLOAT_EQ(source.Volume(), c.volume) << c.set;
  }
  // NaN compares false with everything, so a plain clamp can let it through; it has to end at the
  // lowest pitch.
  source.SetPitch(nan);
  EXPECT_FLOAT_EQ(source.Pitch(), eng::AudioSource::kMinPitch);
}

TEST_F(AudioSourceTest, ALoopTurnedOffPlaysToTheEndOfTheClip) {
  eng::AudioSource source(*library);
  ASSERT_TRUE(source.SetItem("engine"));  // 1 s loop
  source.Play();
  Advance(2.5);
  source.SetLoop(false);  // half way through a pass
  EXPECT_FALSE(device->OnlyPlaying()->settings.loop);
  // Half a second of the third pass is left: this leaves 0.05 s, and the next update runs past the
  // end.
  library->Update(0.45);
  EXPECT_TRUE(source.IsPlaying());
  library->Update(0.1);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, PlayWhilePlayingStartsAgainFromTheBeginning) {
  eng::AudioSource source(*library);
  ASSERT_TRUE(source.SetItem("horn"));  // 0.5 s
  source.Play();
  library->Update(0.4);
  source.Play();
  // 0.8 s in all, longer than the horn, so it is still playing only if the second Play went back
  // to the start.
  library->Update(0.4);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_EQ(library->PlayingVoiceCount(), 1);
}

TEST_F(AudioSourceTest, SourcesAreApartFromItemsPlayedById) {
  eng::AudioSource engine(*library);
  eng::AudioSource tune(*library);
  ASSERT_TRUE(engine.SetItem("engine"));
  ASSERT_TRUE(tune.SetItem("tune"));
  engine.Play();
  tune.Play();
  EXPECT_FALSE(library->IsPlaying("engine"));
  library->Stop("engine");
  // The tune is in Music, yet it is spared because a source started it; StopAll below does reach
  // sources.
  library->StopAllMusic();
  EXPECT_TRUE(engine.IsPlaying());
  EXPECT_TRUE(tune.IsPlaying());

  library->StopAll();
  EXPECT_FALSE(engine.IsPlaying());
  EXPECT_FALSE(tune.IsPlaying());
}

TEST_F(AudioSourceTest, ABareClipPlaysInTheCategoryGiven) {
  eng::AudioSource source(*library);
  source.SetClip(engineClip, "Music");
  source.SetLoop(true);
  source.Play();
  library->SetCategoryVolume("Music", 0.5f);
  // SFX is silenced so that a clip put in the wrong category would show a gain of 0.
  library->SetCategoryVolume("SFX", 0.0f);
  EXPECT_FLOAT_EQ(device->OnlyPlaying()->settings.gain, 0.5f);

  source.SetClip(engineClip, "Nowhere");  // falls back to effects, and stops
  EXPECT_FALSE(source.IsPlaying());
  source.Play();
  EXPECT_FLOAT_EQ(device->OnlyPlaying()->settings.gain, 0.0f);
}

TEST_F(AudioSourceTest, WithoutAClipOrWithAnUnknownItemNothingPlays) {
  eng::LogCapture capture;
  eng::AudioSource source(*library);
  source.Play();
  EXPECT_FALSE(source.IsPlaying());

  ASSERT_TRUE(source.SetItem("horn"));
  EXPECT_FALSE(source.SetItem("gp_nothing"));
  EXPECT_TRUE(capture.Contains(eng::LogLevel::Warning, "gp_nothing"));
  source.Play();  // still the horn
  library->Update(0.49);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_FALSE(source.Loop());
}

TEST_F(AudioSourceTest, ASourceStopsWhenDestroyedAndKeepsPlayingWhenMoved) {
  {
    eng::AudioSource source(*library);
    ASSERT_TRUE(source.SetItem("engine"));
    source.Play();
    eng::AudioSource moved(std::move(source));
    EXPECT_TRUE(moved.IsPlaying());
    EXPECT_FALSE(source.IsPlaying());  // NOLINT(bugprone-use-after-move): moved-from is idle
    // Assigning over the moved-from source must not stop the voice that moved now holds.
    source = eng::AudioSource(*library);
    EXPECT_TRUE(moved.IsPlaying());
    EXPECT_EQ(library->PlayingVoiceCount(), 1);
  }
  EXPECT_EQ(library->PlayingVoiceCount(), 0);
  EXPECT_EQ(device->PlayingCount(), 0);
}

}  // namespace
