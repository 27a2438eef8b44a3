/*
 * Plays named sounds through an audio library whose back end records what it is told, and checks
 * both what the library reports and what reached the device. Items tie an id to a category, a clip
 * and a volume; time moves only by Update, so voices end at exact moments without real playback.
 * The later tests follow clips made by recipes: Update makes them in slices and hands them over in
 * runs, while a first Play finishes the job at once. Without a device the same calls work, but no
 * samples are made.
 */
#include "engine/audio/AudioLibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/engine/AudioRecordingBackend.h"

namespace {

using test::ClipOf;

// The library owns the back end and `device` merely points at it, so the pointer is good for as
// long as the library lives. The four items cover both categories, loops and a one-shot, and tests
// rely on their lengths and volumes.
class AudioLibraryTest : public ::testing::Test {
 protected:
  AudioLibraryTest() {
    auto backend = std::make_unique<test::AudioRecordingBackend>();
    // Taken before the move below, after which `backend` is null.
    device = backend.get();
    library = std::make_unique<eng::AudioLibrary>(std::move(backend));
    Add("coin", "SFX", 0.5, 0.5f, false);
    Add("city", "SFX", 2.0, 1.0f, true);
    Add("menu_music", "Music", 4.0, 1.0f, true);
    Add("ride_music", "Music", 4.0, 0.8f, true);
    // The listener gets a view of the id, so it is copied into a string of its own to be kept.
    library->SetPlayListener([this](std::string_view id) { started.emplace_back(id); });
  }

  void Add(const std::string& id, const std::string& category, double seconds, float volume,
           bool loop) {
    const eng::AudioClipId clip = library->AddClip(ClipOf(seconds));
    // ASSERT_TRUE returns from the function it stands in, which works in a void function but not
    // in a constructor; hence this helper.
    ASSERT_TRUE(library->AddItem({id, category, clip, volume, loop}));
  }

  test::AudioRecordingBackend* device = nullptr;
  std::unique_ptr<eng::AudioLibrary> library;
  std::vector<std::string> started;
};

TEST_F(AudioLibraryTest, EveryLibraryHasMusicAndEffectsAtFullVolume) {
  EXPECT_TRUE(library->HasCategory("Music"));
  EXPECT_TRUE(library->HasCategory("SFX"));
  EXPECT_FLOAT_EQ(library->CategoryVolume("Music"), 1.0f);
  EXPECT_FLOAT_EQ(library->CategoryVolume("SFX"), 1.0f);
  EXPECT_FLOAT_EQ(library->MasterVolume(), 1.0f);
  // False means the category was already there; a new one starts at full volume.
  EXPECT_FALSE(library->AddCategory("SFX"));
  EXPECT_TRUE(library->AddCategory("Voice"));
  EXPECT_FLOAT_EQ(library->CategoryVolume("Voice"), 1.0f);
}

TEST_F(AudioLibraryTest, VolumesAreKeptBetweenZeroAndOne) {
  const struct {
    float set;
    float expected;
  } cases[] = {{0.0f, 0.0f}, {0.4f, 0.4f}, {1.0f, 1.0f}, {-0.5f, 0.0f}, {3.0f, 1.0f}};
  for (const auto& c : cases) {
    // Both volumes get the same value, as they follow the same rule: -0.5 becomes 0 and 3 becomes
    // 1.
    library->SetCategoryVolume("Music", c.set);
    library->SetMasterVolume(c.set);
    EXPECT_FLOAT_EQ(library->CategoryVolume("Music"), c.expected) << c.set;
    EXPECT_FLOAT_EQ(library->MasterVolume(), c.expected) << c.set;
  }
}

TEST_F(AudioLibraryTest, AnUnknownCategoryIsAWarningAndChangesNothing) {
  eng::LogCapture capture;
  library->SetCategoryVolume("Voices", 0.5f);
  EXPECT_TRUE(capture.Contains(eng::LogLevel::Warning, "Voices"));
  EXPECT_FALSE(library->HasCategory("Voices"));
  // Reading an unknown category gives 0, not the full volume a real one starts with.
  EXPECT_FLOAT_EQ(library->CategoryVolume("Voices"), 0.0f);
}

TEST_F(AudioLibraryTest, TheDeviceGetsMasterTimesCategoryTimesItemVolume) {
  ASSERT_TRUE(library->Play("coin"));  // item volume 0.5
  const auto* voice = device->OnlyPlaying();
  ASSERT_NE(voice, nullptr);
  EXPECT_FLOAT_EQ(voice->settings.gain, 0.5f);

  // Changes reach a voice that is already playing.
  library->SetMasterVolume(0.5f);
  // 0.5 master times 1 category times 0.5 item is 0.25; halving the category then gives 0.125.
  // `voice` is the same record all along, so a changed gain shows that the device was told again.
  EXPECT_FLOAT_EQ(voice->settings.gain, 0.25f);
  library->SetCategoryVolume("SFX", 0.5f);
  EXPECT_FLOAT_EQ(voice->settings.gain, 0.125f);
  library->SetCategoryVolume("Music", 0.0f);  // another category: no change
  EXPECT_FLOAT_EQ(voice->settings.gain, 0.125f);
}

TEST_F(AudioLibraryTest, ACategoryAtVolumeZeroStillPlaysSilently) {
  library->SetCategoryVolume("SFX", 0.0f);
  ASSERT_TRUE(library->Play("coin"));
  EXPECT_TRUE(library->IsPlaying("coin"));
  EXPECT_FLOAT_EQ(device->OnlyPlaying()->settings.gain, 0.0f);
  // Silence does not stop the clock: the coin still holds a voice and ends after its 0.5 s.
  library->Update(0.5);
  EXPECT_FALSE(library->IsPlaying("coin"));
}

TEST_F(AudioLibraryTest, AOneShotPlaysForItsLengthOfAdvancedTime) {
  ASSERT_TRUE(library->Play("coin"));  // 0.5 s
  EXPECT_TRUE(library->IsPlaying("coin"));
  library->Update(0.25);
  EXPECT_TRUE(library->IsPlaying("coin"));
  // The two updates make 0.4999 s, and the next brings exactly the 0.5 s of the clip: a voice ends
  // on reaching its length, not on passing it.
  library->Update(0.2499);
  EXPECT_TRUE(library->IsPlaying("coin"));
  library->Update(0.0001);
  EXPECT_FALSE(library->IsPlaying("coin"));
  EXPECT_EQ(device->PlayingCount(), 0);  // the device was told to stop too
}

TEST_F(AudioLibraryTest, ThirtyFramesAtSixtyHertzAreHalfASecond) {
  ASSERT_TRUE(library->Play("coin"));
  // 1/60 has no exact binary form, so thirty of them may miss 0.5 by a rounding error. The voice
  // must end on the thirtieth frame all the same, not one later.
  for (int frame = 1; frame < 30; ++frame) library->Update(1.0 / 60.0);
  EXPECT_TRUE(library->IsPlaying("coin"));
  library->Update(1.0 / 60.0);
  EXPECT_FALSE(library->IsPlaying("coin"));
}

TEST_F(AudioLibraryTest, NoTimeOrBadTimeAdvancesNothing) {
  ASSERT_TRUE(library->Play("coin"));
  library->Update(0.0);
  library->Update(-5.0);
  library->Update(std::numeric_limits<double>::quiet_NaN());
  // Just this 0.49 s counts, which leaves the coin 0.01 s short of its end.
  library->Update(0.49);
  EXPECT_TRUE(library->IsPlaying("coin"));
}

TEST_F(AudioLibraryTest, ALoopPlaysUntilStopped) {
  ASSERT_TRUE(library->Play("city"));  // 2 s loop
  // 600 frames are 10 s, five times round the 2 s loop.
  for (int frame = 0; frame < 600; ++frame) library->Update(1.0 / 60.0);
  EXPECT_TRUE(library->IsPlaying("city"));
  library->Stop("city");
  EXPECT_FALSE(library->IsPlaying("city"));
  EXPECT_EQ(device->PlayingCount(), 0);
}

TEST_F(AudioLibraryTest, PlayingAgainStartsASecondVoiceAndStopEndsBoth) {
  ASSERT_TRUE(library->Play("coin"));
  library->Update(0.3);
  ASSERT_TRUE(library->Play("coin"));
  EXPECT_EQ(library->PlayingVoiceCount(), 2);
  EXPECT_EQ(started, (std::vector<std::string>{"coin", "coin"}));

  // The first coin would now be at 0.6 s of its 0.5 s, the second is at 0.3 s. The id counts as
  // playing while one of its voices does.
  library->Update(0.3);  // the first has ended, the second plays on
  EXPECT_TRUE(library->IsPlaying("coin"));
  EXPECT_EQ(library->PlayingVoiceCount(), 1);

  ASSERT_TRUE(library->Play("coin"));
  library->Stop("coin");
  EXPECT_FALSE(library->IsPlaying("coin"));
  EXPECT_EQ(library->PlayingVoiceCount(), 0);
}

TEST_F(AudioLibraryTest, StopAllMusicLeavesTheEffectsPlaying) {
  ASSERT_TRUE(library->Play("menu_music"));
  ASSERT_TRUE(library->Play("ride_music"));
  ASSERT_TRUE(library->Play("city"));
  library->StopAllMusic();
  EXPECT_FALSE(library->IsPlaying("menu_music"));
  EXPECT_FALSE(library->IsPlaying("ride_music"));
  EXPECT_TRUE(library->IsPlaying("city"));
  EXPECT_EQ(device->PlayingCount(), 1);
}

TEST_F(AudioLibraryTest, AOneAtATimeCategoryStopsItsOtherItems) {
  // The rule is set per category: starting the ride music ends the menu music, while the city
  // loop, which is an effect, plays on.
  library->SetCategoryOneAtATime("Music", true);
  ASSERT_TRUE(library->Play("city"));
  ASSERT_TRUE(library->Play("menu_music"));
  ASSERT_TRUE(library->Play("ride_music"));
  EXPECT_FALSE(library->IsPlaying("menu_music"));
  EXPECT_TRUE(library->IsPlaying("ride_music"));
  EXPECT_TRUE(library->IsPlaying("city"));

  library->SetCategoryOneAtATime("Music", false);
  // With the rule off again, a new item of the category joins the one already playing.
  ASSERT_TRUE(library->Play("menu_music"));
  EXPECT_TRUE(library->IsPlaying("ride_music"));
}

TEST_F(AudioLibraryTest, AnUnknownIdPlaysNothingAndIsReportedOnce) {
  eng::LogCapture capture;
  EXPECT_FALSE(library->Play("gp_nothing"));
  EXPECT_FALSE(library->Play("gp_nothing"));
  library->Stop("gp_nothing");
  EXPECT_FALSE(library->IsPlaying("gp_nothing"));
  EXPECT_EQ(library->PlayingVoiceCount(), 0);
  EXPECT_TRUE(started.empty());
  EXPECT_TRUE(capture.Contains(eng::LogLevel::Warning, "gp_nothing"));
  // Four calls with the same unknown id give one warning, so a sound asked for every frame does
  // not flood the log.
  EXPECT_EQ(capture.Count(eng::LogLevel::Warning), 1u);
}

// An empty id is taken as "no sound" and not as a mistake, so it must not give the warning an
// unknown id gives.
TEST_F(AudioLibraryTest, TheEmptyIdPlaysNothingAndLogsAtMostADebugLine) {
  eng::LogCapture capture;
  EXPECT_FALSE(library->Play(""));
  library->Stop("");
  EXPECT_FALSE(library->IsPlaying(""));
  EXPECT_EQ(library->PlayingVoiceCount(), 0);
  EXPECT_TRUE(started.empty());
  EXPECT_LE(capture.Entries().size(), 1u);
  for (const eng::LogEntry& entry : capture.Entries()) {
    EXPECT_EQ(entry.level, eng::LogLevel::Debug) << entry.message;
  }
}

TEST_F(AudioLibraryTest, BadItemsAreRefusedWithAnError) {
  const eng::AudioClipId good = library->AddClip(ClipOf(0.1));
  const eng::AudioClipId empty = library->AddClip(eng::AudioClip{});
  // `why` is a piece of text the error must contain, so each case has to fail for its own reason.
  // Six clips exist by now, so 99 names none of them, and the default id does not name one either.
  const struct {
    eng::AudioItem item;
    const char* why;
  } cases[] = {
      {{"", "SFX", good}, "empty"},
      {{"coin", "SFX", good}, "taken"},
      {{"horn", "Voices", good}, "Voices"},
      {{"horn", "SFX", eng::AudioClipId{}}, "clip"},
      {{"horn", "SFX", eng::AudioClipId{99}}, "clip"},
      {{"horn", "SFX", empty}, "no samples"},
  };
  for (const auto& c : cases) {
    eng::LogCapture capture;
    EXPECT_FALSE(library->AddItem(c.item)) << c.why;
    EXPECT_TRUE(capture.Contains(eng::LogLevel::Error, c.why)) << c.why;
  }
  EXPECT_EQ(library->FindItem("horn"), nullptr);
  // Refused items leave nothing behind: the four of the fixture are still the whole list.
  EXPECT_EQ(library->Items().size(), 4u);
}

TEST_F(AudioLibraryTest, WhenEveryVoiceIsBusyTheOldestOneShotGivesWay) {
  ASSERT_TRUE(library->Play("city"));
  // Coins start 1 ms apart: the first at 0 s, the last at 0.030 s.
  for (int i = 1; i < eng::AudioBackend::kVoiceCount; ++i) {
    ASSERT_TRUE(library->Play("coin"));
    library->Update(0.001);
  }
  ASSERT_TRUE(library->Play("coin"));  // at 0.031 s, on the voice of the coin from 0 s
  EXPECT_EQ(library->PlayingVoiceCount(), eng::AudioBackend::kVoiceCount);

  // At 0.5005 s the coin from 0 s would have ended; had another voice been taken, one
  // voice fewer would be playing now.
  library->Update(0.5005 - 0.031);
  EXPECT_EQ(library->PlayingVoiceCount(), eng::AudioBackend::kVoiceCount);
  EXPECT_TRUE(library->IsPlaying("city"));  // a loop is never the one cut
}

TEST_F(AudioLibraryTest, WhenEveryVoiceLoopsNothingMoreStarts) {
  for (int i = 0; i < eng::AudioBackend::kVoiceCount; ++i) ASSERT_TRUE(library->Play("city"));
  eng::LogCapture capture;
  EXPECT_FALSE(library->Play("coin"));
  EXPECT_FALSE(library->IsPlaying("coin"));
  // Running out of voices is part of normal play: Play returns false, and neither a warning nor an
  // error is logged.
  EXPECT_EQ(capture.Count(eng::LogLevel::Warning) + capture.Count(eng::LogLevel::Error), 0u);
}

TEST(AudioLibrary, RunsOnTheNullBackEndWithoutOne) {
  eng::AudioLibrary library;
  EXPECT_EQ(library.BackendName(), "null");
  const eng::AudioClipId clip = library.AddClip(ClipOf(0.5));
  ASSERT_TRUE(library.AddItem({"gp_point", "SFX", clip}));
  ASSERT_TRUE(library.Play("gp_point"));
  // The library keeps the time of its voices itself: with no device behind it the sound still ends
  // at 0.5 s.
  library.Update(0.4);
  EXPECT_TRUE(library.IsPlaying("gp_point"));
  library.Update(0.1);
  EXPECT_FALSE(library.IsPlaying("gp_point"));
}

// Clips made by recipes of a few slices each: a slice appends one sample, and counts itself.
struct SlicedClips {
  explicit SlicedClips(eng::AudioLibrary& library, std::vector<std::size_t> slices)
      : calls(slices.size(), 0) {
    for (std::size_t c = 0; c < slices.size(); ++c) {
      // The recipe captures `this`, so a SlicedClips must stay in place while its clips are made.
      // `n` is copied because `slices` is gone once the constructor returns. True tells the
      // library that the clip is complete, here when the last of its n samples is in.
      ids.push_back(library.AddClip(eng::AudioClipRecipe{
          1000, slices[c], [this, c, n = slices[c]](std::vector<float>& samples) {
            ++calls[c];
            samples.push_back(static_cast<float>(c));
            return samples.size() == n;
          }}));
    }
  }
  std::vector<int> calls;
  std::vector<eng::AudioClipId> ids;
};

TEST(AudioLibrary, ADeviceGetsClipsMadeASliceAtATimeOneClipAFrame) {
  auto recording = std::make_unique<test::AudioRecordingBackend>();
  test::AudioRecordingBackend& device = *recording;
  eng::AudioLibrary library(std::move(recording));
  SlicedClips clips(library, {5, 1, 3});
  library.Update(1.0 / 60.0);  // the first frame makes nothing
  EXPECT_EQ(clips.calls, (std::vector<int>{0, 0, 0}));
  std::size_t next = 0;  // the clip the frames are making
  // The limit is 15 frames: 5 + 1 + 3 slices of making, then for each of the three clips one run
  // of samples and one frame in which the device takes it.
  for (int frame = 0; library.ClipsToMake() > 0; ++frame) {
    ASSERT_LT(frame, 9 + 3 * 2) << "a slice at least a frame, a run and an end for each";
    const std::vector<int> before = clips.calls;
    const std::size_t handedBefore = device.runsWritten + device.clipsLoaded;
    library.Update(1.0 / 60.0);
    for (std::size_t c = 0; c < before.size(); ++c) {
      if (c != next) {
        EXPECT_EQ(clips.calls[c], before[c]) << "only clip " << next << " is made";
      }
    }
    // A slice of its making, or of its way to the device.
    EXPECT_TRUE(clips.calls[next] > before[next] ||
                device.runsWritten + device.clipsLoaded > handedBefore);
    // The clips are made in the order they were added. While the first is under way 3 are left;
    // when 2 are left, 2 + 0 + 1 is 3 and `next` moves to the second. After the last clip it
    // becomes 3, but the loop ends before that is used as an index.
    if (library.ClipsToMake() + next + 1 == before.size()) ++next;
  }
  EXPECT_EQ(clips.calls, (std::vector<int>{5, 1, 3}));
  EXPECT_EQ(device.clipsLoaded, 3u);
  EXPECT_EQ(library.Clip(clips.ids[2])->samples, (std::vector<float>{2.0f, 2.0f, 2.0f}));
}

TEST(AudioLibrary, AClipsFirstPlayMakesItWholeAndNoSoundIsMadeWithoutADevice) {
  auto recording = std::make_unique<test::AudioRecordingBackend>();
  eng::AudioLibrary library(std::move(recording));
  SlicedClips clips(library, {4, 2});
  ASSERT_TRUE(library.AddItem({"horn", "SFX", clips.ids[1]}));
  ASSERT_TRUE(library.Play("horn"));
  // Both slices of the horn ran inside Play, with no Update at all, and the clip added before it
  // was left alone.
  EXPECT_EQ(clips.calls, (std::vector<int>{0, 2}));
  EXPECT_EQ(library.Clip(clips.ids[1])->samples.size(), 2u);
  EXPECT_EQ(library.ClipsToMake(), 1u);

  eng::AudioLibrary silent;  // the null back end, as headless
  SlicedClips unmade(silent, {4, 2});
  ASSERT_TRUE(silent.AddItem({"horn", "SFX", unmade.ids[1]}));
  // Play succeeds although the clip has no samples, so the game behaves the same headless without
  // the cost of making sounds.
  ASSERT_TRUE(silent.Play("horn"));
  for (int frame = 0; frame < 10; ++frame) silent.Update(1.0 / 60.0);
  EXPECT_EQ(unmade.calls, (std::vector<int>{0, 0}));
  EXPECT_TRUE(silent.Clip(unmade.ids[1])->samples.empty());
}

// A clip of `count` samples, each its own index (so that a run out of order shows), made in
// one slice.
eng::AudioClipRecipe Ramp(std::size_t count) {
  return eng::AudioClipRecipe{1000, count, [count](std::vector<float>& samples) {
                                samples.resize(count);
                                for (std::size_t i = 0; i < count; ++i) {
                                  // A float holds whole numbers exactly up to 2^24, so for counts
                                  // up to there no two samples are equal.
                                  samples[i] = static_cast<float>(i);
                                }
                                return true;
                              }};
}

// What one frame handed to the device.
struct FrameHandOver {
  std::size_t runs;
  std::uint32_t ends;
};

TEST(AudioLibrary, AMadeClipGoesToTheDeviceInRunsAndTheDeviceTakesItInAFrameOfItsOwn) {
  auto recording = std::make_unique<test::AudioRecordingBackend>();
  test::AudioRecordingBackend& device = *recording;
  eng::AudioLibrary library(std::move(recording));
  constexpr std::size_t kRun = eng::AudioLibrary::kHandOverSamples;
  // The sizes sit on the edges of a run: five full ones and a rest make 6, exactly one full run
  // must not be followed by an empty one, and 7 samples still need a run. That is the 6 + 1 + 1
  // expected below.
  const std::size_t counts[] = {5 * kRun + 123, kRun, 7};
  std::vector<eng::AudioClipId> ids;
  for (const std::size_t count : counts) ids.push_back(library.AddClip(Ramp(count)));
  library.Update(1.0 / 60.0);  // the first frame makes nothing

  std::vector<FrameHandOver> frames;
  while (library.ClipsToMake() > 0) {
    ASSERT_LT(frames.size(), 40u);
    // Both counters only matter as differences: what they gained during the Update is what that
    // frame handed over.
    const std::size_t runs = device.runsWritten;
    const std::uint32_t ends = device.clipsLoaded;
    library.Update(1.0 / 60.0);
    frames.push_back({device.runsWritten - runs, device.clipsLoaded - ends});
  }
  EXPECT_LE(device.longestRun, kRun);
  EXPECT_EQ(device.runsWritten, 6u + 1u + 1u);
  ASSERT_EQ(device.clipsLoaded, 3u);
  for (std::size_t f = 0; f < frames.size(); ++f) {
    ASSERT_LE(frames[f].ends, 1u) << "frame " << f;
    // Taking a clip may be costly for a device, so a frame in which it does so must not carry a
    // run as well.
    if (frames[f].ends == 1) {
      EXPECT_EQ(frames[f].runs, 0u) << "frame " << f;
    }
  }
  for (std::size_t c = 0; c < ids.size(); ++c) {
    // The device numbers its clips from 1 in the order it took them, which here is the order they
    // were added.
    EXPECT_EQ(device.ClipSamples(static_cast<std::uint32_t>(c + 1)), library.Clip(ids[c])->samples)
        << "clip " << c;
    EXPECT_EQ(library.Clip(ids[c])->samples.size(), counts[c]);
  }
}

// A first play while another clip is on its way to the device: that one is handed over whole
// first (the device takes one clip at a time), then the played one.
TEST(AudioLibrary, AFirstPlayDuringAHandOverFinishesThatOneFirst) {
  auto recording = std::make_unique<test::AudioRecordingBackend>();
  test::AudioRecordingBackend& device = *recording;
  eng::AudioLibrary library(std::move(recording));
  constexpr std::size_t kRun = eng::AudioLibrary::kHandOverSamples;
  // Eight runs long, so that the device has part of it and still waits for the rest when the horn
  // is played.
  const eng::AudioClipId music = library.AddClip(Ramp(8 * kRun));
  const eng::AudioClipId horn = library.AddClip(Ramp(3));
  ASSERT_TRUE(library.AddItem({"horn", "SFX", horn}));
  // Up to the frame that hands the device its first run: the device takes the music later,
  // in a frame of its own.
  for (int frame = 0; device.runsWritten == 0; ++frame) {
    ASSERT_LT(frame, 10);
    library.Update(1.0 / 60.0);
  }
  ASSERT_EQ(device.clipsLoaded, 0u);

  ASSERT_TRUE(library.Play("horn"));
  // Play did it all in one call: the rest of the music went over, then the horn was made and
  // handed over. In the other order the horn's samples would land in the middle of the music.
  ASSERT_EQ(device.clipsLoaded, 2u);
  EXPECT_EQ(device.ClipSamples(1), library.Clip(music)->samples);
  EXPECT_EQ(device.ClipSamples(2), library.Clip(horn)->samples);
  const test::AudioRecordingBackend::VoiceState* voice = device.OnlyPlaying();
  ASSERT_NE(voice, nullptr);
  // The horn was taken second, so the voice must name clip 2 and not the music.
  EXPECT_EQ(voice->clip, 2u);
  EXPECT_EQ(library.ClipsToMake(), 0u);
}

}  // namespace
