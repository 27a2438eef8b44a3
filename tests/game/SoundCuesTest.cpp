/*
 * Runs AudioSFX in a real engine and checks two things: which component is the registered
 * instance, and which library items each cue starts or stops. Most cues are called by name through
 * CallMethod. The shared fixture's play listener appends each started id to `started`, and the
 * tests compare that record, together with IsPlaying, with the tables of cues. Library state and
 * the record carry over within a test, so the loops over several cues reset them by hand between
 * rounds.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "game/run/GameManager.h"
#include "game/sound/AudioSFX.h"
#include "tests/game/SoundTestSupport.h"

namespace {

using soundtest::SoundTest;

class AudioSFXTest : public SoundTest {
 protected:
  void SetUp() override {
    // The base set-up has to come first: it resets AudioSFX::instance, so the component made next
    // finds the place free and registers, and it fills the library with the items the cues ask
    // for.
    SoundTest::SetUp();
    sfx = &Make<AudioSFX>("AudioSFX");
  }

  AudioSFX* sfx = nullptr;
};

// --- Registration ---------------------------------------------------------------------

TEST_F(AudioSFXTest, TheFirstCueComponentRegistersAndALaterOneDoesNotReplaceIt) {
  EXPECT_EQ(AudioSFX::Instance(), sfx);
  Make<AudioSFX>("second");
  EXPECT_EQ(AudioSFX::Instance(), sfx);
}

TEST_F(AudioSFXTest, ANewCueComponentTakesOverOnceTheOldOneIsDestroyed) {
  engine.Destroy(sfx->Owner());
  // The instance is looked at after a step, so that the destruction has gone through. Without a
  // live component the instance reads as null, not as a stale pointer.
  engine.Step();
  EXPECT_EQ(AudioSFX::Instance(), nullptr);
  AudioSFX& next = Make<AudioSFX>("next");
  EXPECT_EQ(AudioSFX::Instance(), &next);
}

TEST_F(AudioSFXTest, AReloadedSceneRegistersItsOwnCueComponent) {
  // The fixture's own component goes first, because a live one keeps its registration and the
  // scene's component would not replace it.
  engine.Destroy(sfx->Owner());
  engine.Step();
  AudioSFX* built = nullptr;
  engine.Scenes().Add("GamePlay", [&built](eng::Engine& e) {
    // The builder runs again on each load and overwrites `built`, so after the second load it
    // points at the newest component. The comparisons below then tell the new component from the
    // one of the first load.
    built = &e.CreateObject("AudioSFX").AddComponent<AudioSFX>();
  });
  ASSERT_TRUE(engine.LoadScene("GamePlay"));
  engine.Step();
  AudioSFX* first = AudioSFX::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, built);

  ASSERT_TRUE(engine.LoadScene("GamePlay"));
  engine.Step();
  ASSERT_NE(AudioSFX::Instance(), nullptr);
  EXPECT_EQ(AudioSFX::Instance(), built);  // the new scene's component, not a dangling one
  EXPECT_EQ(engine.FindComponent<AudioSFX>(), built);
}

// --- The cues ---------------------------------------------------------------------------

enum class Rule { IfIdle, EvenIfPlaying };

// One row per cue method. The rule decides what a second call does while the item still plays:
// IfIdle expects no new start, EvenIfPlaying expects one more.
struct PlayCue {
  const char* operation;
  const char* id;
  Rule rule;
};

// Every cue that plays, as the game's buttons and other components call it: by name.
const PlayCue kPlayCues[] = {
    {"PlayMainMusic", "music_moto_menu", Rule::IfIdle},
    {"PlayGameplayMusic", "music_moto_gameplay", Rule::IfIdle},
    {"Playcityfx", "gp_bgm", Rule::IfIdle},
    {"PlayBreak", "gp_brake", Rule::IfIdle},  // while the ride runs (set below)
    {"PlayCoins", "gp_point", Rule::EvenIfPlaying},
    {"PlayBuy", "ui_buy", Rule::IfIdle},
    {"Playcarfx", "gp_car", Rule::IfIdle},
    {"PlayComboFX", "gp_maxcombo", Rule::EvenIfPlaying},
    {"PlayMaxComboFX", "gp_maxcombo", Rule::IfIdle},
    {"PlayMaxSpeed", "gp_turbo", Rule::EvenIfPlaying},
    {"PlayLoseFX", "gp_loose", Rule::IfIdle},
    {"PlayClickButton", "ui_click", Rule::IfIdle},
    {"PlayClickButton2", "ui_select", Rule::IfIdle},
    {"PlaySelectButton", "ui_select", Rule::IfIdle},
    {"PlayCrashFX", "gp_crash", Rule::IfIdle},
    {"PlayOpenClosePopupFX", "ui_pop1", Rule::IfIdle},
};

TEST_F(AudioSFXTest, EachCuePlaysItsItemOnceWhenIdleOrEveryTimeAsItsRuleSays) {
  // The fixture leaves the game in pause, where PlayBreak starts nothing, so its row needs the
  // play state.
  GameManager::gamecontroller = GameController::play;
  for (const PlayCue& cue : kPlayCues) {
    SCOPED_TRACE(cue.operation);
    // Each row leaves its item playing. PlayComboFX and PlayMaxComboFX are neighbours that share
    // "gp_maxcombo", so without this reset the second, idle-only one would start nothing.
    Audio().StopAll();
    started.clear();

    ASSERT_TRUE(sfx->CallMethod(cue.operation));
    EXPECT_EQ(started, std::vector<std::string>{cue.id});
    EXPECT_TRUE(Audio().IsPlaying(cue.id));

    ASSERT_TRUE(sfx->CallMethod(cue.operation));
    // The item is still playing from the first call, so the total is 1 for an idle-only cue and 2
    // for the others.
    EXPECT_EQ(Starts(cue.id), cue.rule == Rule::IfIdle ? 1 : 2);
    EXPECT_EQ(started.size(), static_cast<std::size_t>(Starts(cue.id)));  // nothing else

    // Once the item has played out, an idle-only cue starts it again.
    Audio().Update(2.0);
    // The test clip lasts one second (1000 samples at 1000 per second), so an update of two
    // seconds runs out every voice, including the second one of an EvenIfPlaying cue.
    ASSERT_FALSE(Audio().IsPlaying(cue.id));
    ASSERT_TRUE(sfx->CallMethod(cue.operation));
    EXPECT_EQ(Starts(cue.id), cue.rule == Rule::IfIdle ? 2 : 3);
  }
}

TEST_F(AudioSFXTest, IdleMeansTheItemItselfOtherItemsPlayingDoNotMatter) {
  // "ui_click" and "ui_select" share no id; the combo cues share one.
  sfx->PlayClickButton();
  sfx->PlaySelectButton();
  EXPECT_EQ(Starts("ui_click"), 1);
  EXPECT_EQ(Starts("ui_select"), 1);
  sfx->PlayClickButton2();  // "ui_select" is playing now
  EXPECT_EQ(Starts("ui_select"), 1);
  // The order matters: PlayComboFX starts the shared item, then the idle-only PlayMaxComboFX finds
  // it playing and adds nothing, so the count is 1. The other way round both would start it and
  // the count would be 2.
  sfx->PlayComboFX();
  sfx->PlayMaxComboFX();  // "gp_maxcombo" is playing
  EXPECT_EQ(Starts("gp_maxcombo"), 1);
}

struct StopCue {
  const char* operation;
  const char* id;
};

const StopCue kStopCues[] = {
    {"StopMainMusic", "music_moto_menu"},
    {"StopPlayMusic", "music_moto_gameplay"},
    {"StopCity", "gp_bgm"},
};

TEST_F(AudioSFXTest, EachStopCueStopsOnlyItsOwnItem) {
  for (const StopCue& cue : kStopCues) {
    SCOPED_TRACE(cue.operation);
    // All three items play at the start of each round, so a cue that stopped too much would show.
    for (const StopCue& other : kStopCues) ASSERT_TRUE(Audio().Play(other.id));
    ASSERT_TRUE(sfx->CallMethod(cue.operation));
    for (const StopCue& other : kStopCues) {
      // The std::string makes this a comparison of characters. Two plain `const char*` would be
      // compared by address.
      EXPECT_EQ(Audio().IsPlaying(other.id), other.id != std::string(cue.id)) << other.id;
    }
    Audio().StopAll();
  }
}

TEST_F(AudioSFXTest, StopCuesOnIdleItemsChangeNothingAndLogNoWarning) {
  ASSERT_TRUE(Audio().Play("gp_point"));
  // The capture opens after the set-up play, so it holds what the stop cues log. "gp_point"
  // belongs to none of them and has to keep playing.
  eng::LogCapture capture;
  for (const StopCue& cue : kStopCues) ASSERT_TRUE(sfx->CallMethod(cue.operation));
  EXPECT_TRUE(Audio().IsPlaying("gp_point"));
  EXPECT_EQ(capture.Count(eng::LogLevel::Warning), 0u);
}

TEST_F(AudioSFXTest, BrakeSoundOnlyWhileTheRideRuns) {
  const struct {
    GameController state;
    int starts;
  } cases[] = {{GameController::pause, 0}, {GameController::play, 1}, {GameController::end, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(GameControllerName(c.state));
    // PlayBreak is also idle-only. Without this stop, the sound started in the play round would
    // still run in the end round and could by itself explain the expected 0.
    Audio().StopAll();
    started.clear();
    GameManager::gamecontroller = c.state;
    sfx->PlayBreak();
    EXPECT_EQ(Starts("gp_brake"), c.starts);
  }
}

TEST_F(AudioSFXTest, CrashStopsAllMusicBeforeTheCrashSoundStarts) {
  ASSERT_TRUE(Audio().Play("music_moto_menu"));
  ASSERT_TRUE(Audio().Play("music_moto_gameplay"));
  ASSERT_TRUE(Audio().Play("gp_bgm"));
  // Starts as true so that the test fails if the listener is not told of "gp_crash" at all.
  bool musicWhenCrashStarted = true;
  // This listener takes the place of the fixture's, so it has to append to `started` itself or
  // Starts would count nothing. It refers to a local variable, so no item may start after the test
  // body ends; TearDown then removes it.
  Audio().SetPlayListener([&](std::string_view id) {
    if (id == "gp_crash") {
      // Sampled at the moment the crash sound starts. The checks after the call could not tell
      // whether the music stopped before or after that.
      musicWhenCrashStarted =
          Audio().IsPlaying("music_moto_menu") || Audio().IsPlaying("music_moto_gameplay");
    }
    started.emplace_back(id);
  });

  sfx->PlayCrashFX();
  EXPECT_EQ(Starts("gp_crash"), 1);
  EXPECT_FALSE(musicWhenCrashStarted);
  EXPECT_FALSE(Audio().IsPlaying("music_moto_menu"));
  EXPECT_FALSE(Audio().IsPlaying("music_moto_gameplay"));
  EXPECT_TRUE(Audio().IsPlaying("gp_bgm"));  // effects are not music
}

TEST_F(AudioSFXTest, CrashWhileTheCrashSoundPlaysChangesNothing) {
  ASSERT_TRUE(Audio().Play("gp_crash"));
  ASSERT_TRUE(Audio().Play("music_moto_gameplay"));
  // Drops the two plays made above, so an empty record means that the cue started nothing. The
  // music keeps playing too, so the idle check guards the stopping of the music as well as the
  // sound.
  started.clear();
  sfx->PlayCrashFX();
  EXPECT_TRUE(started.empty());
  EXPECT_TRUE(Audio().IsPlaying("music_moto_gameplay"));
}

TEST_F(AudioSFXTest, DoneSoundAsksForTheEmptyIdAndLogsNothingWorseThanDebug) {
  eng::LogCapture capture;
  // Taken before the calls, so that a voice started without reaching the listener would show as
  // well.
  const int voices = Audio().PlayingVoiceCount();
  ASSERT_TRUE(sfx->CallMethod("PlayDoneFX"));
  ASSERT_TRUE(sfx->CallMethod("PlayDoneFX"));
  EXPECT_TRUE(started.empty());
  EXPECT_EQ(Audio().PlayingVoiceCount(), voices);
  EXPECT_EQ(capture.Count(eng::LogLevel::Warning), 0u);
  EXPECT_EQ(capture.Count(eng::LogLevel::Error), 0u);
}

}  // namespace
