/*
 * Checks how CheckAudio ties two stored switches to the category volumes and to the toggle objects
 * of a settings screen. On its first frame it stores 0 for a missing key, then sets each
 * category's volume and hides the toggles of a switch that is off. The stored numbers run against
 * the volumes: 0 means on and volume 1, while 1 means off and volume 0. Later clicks flip, store
 * and apply a switch but leave the toggle objects alone. A test therefore prepares the store,
 * builds the screen, steps the engine once and then looks or clicks.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneObject.h"
#include "game/sound/CheckAudio.h"
#include "tests/game/SoundTestSupport.h"

namespace {

using soundtest::SoundTest;

// A settings screen: a CheckAudio with one toggle object for each switch.
class CheckAudioTest : public SoundTest {
 protected:
  void SetUp() override {
    // Comes first because it makes `store` the current preferences and fills the library that the
    // volumes below are set on.
    SoundTest::SetUp();
    // Volumes neither switch would set, so that every change shows.
    Audio().SetCategoryVolume("Music", 0.5f);
    Audio().SetCategoryVolume("SFX", 0.5f);
  }

  // Builds the screen; its first frame runs on the next Step.
  CheckAudio& Screen() {
    eng::SceneObject& root = engine.CreateObject("Settings");
    musicToggle = &engine.CreateObject("MusicToggle", &root);
    sfxToggle = &engine.CreateObject("SfxToggle", &root);
    CheckAudio& check = root.AddComponent<CheckAudio>();
    // The lists may be filled after AddComponent because the component does not use them until its
    // first frame. A test can replace them in the same way before it steps.
    check.togglemusic = {musicToggle};
    check.togglesfx = {sfxToggle};
    return check;
  }

  // These point at the toggles of the latest Screen call. Screens built earlier in the same test
  // stay in the engine.
  eng::SceneObject* musicToggle = nullptr;
  eng::SceneObject* sfxToggle = nullptr;
};

TEST_F(CheckAudioTest, FirstStartStoresBothSwitchesOnAndPlaysBothAtFullVolume) {
  Screen();
  engine.Step();
  EXPECT_TRUE(store.HasKey("MusicVolume"));
  EXPECT_TRUE(store.HasKey("EffectsVolume"));
  // The fallback of -1 differs from the expected 0, so a key that was not stored cannot pass.
  EXPECT_EQ(store.GetInt("MusicVolume", -1), 0);
  EXPECT_EQ(store.GetInt("EffectsVolume", -1), 0);
  EXPECT_FLOAT_EQ(Audio().CategoryVolume("Music"), 1.0f);
  EXPECT_FLOAT_EQ(Audio().CategoryVolume("SFX"), 1.0f);
  EXPECT_TRUE(musicToggle->ActiveSelf());
  EXPECT_TRUE(sfxToggle->ActiveSelf());
}

TEST_F(CheckAudioTest, NothingHappensBeforeTheFirstFrame) {
  Screen();
  EXPECT_FALSE(store.HasKey("MusicVolume"));
  // 0.5 is the fixture's volume; a component that acted on being added would have set it to 1.
  EXPECT_FLOAT_EQ(Audio().CategoryVolume("Music"), 0.5f);
}

TEST_F(CheckAudioTest, StoredSwitchesOffHideTheirTogglesAndSilenceTheirCategory) {
  // In the row {1, 0}, for example, the music toggle is hidden and Music goes to 0, while the
  // effects toggle stays shown and SFX goes to 1.
  const struct {
    int music, effects;
    bool musicOn, effectsOn;
  } cases[] = {
      {0, 0, true, true},   {1, 0, false, true},   {0, 1, true, false},
      {1, 1, false, false}, {2, -1, false, false},  // anything but 0 is off
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.music) + "/" + std::to_string(c.effects));
    store.SetInt("MusicVolume", c.music);
    store.SetInt("EffectsVolume", c.effects);
    // Each round needs a new screen, since the stored values are read on a component's first frame
    // and an older screen has had its own.
    Screen();
    engine.Step();
    EXPECT_EQ(musicToggle->ActiveSelf(), c.musicOn);
    EXPECT_EQ(sfxToggle->ActiveSelf(), c.effectsOn);
    EXPECT_FLOAT_EQ(Audio().CategoryVolume("Music"), c.musicOn ? 1.0f : 0.0f);
    EXPECT_FLOAT_EQ(Audio().CategoryVolume("SFX"), c.effectsOn ? 1.0f : 0.0f);
    EXPECT_EQ(store.GetInt("MusicVolume"), c.music);  // stored values are only read
    EXPECT_EQ(store.GetInt("EffectsVolume"), c.effects);
  }
}

TEST_F(CheckAudioTest, AKeyMissingAloneIsStoredOnWithoutTouchingTheOther) {
  // Each key is tested for by itself: the stored 1 stays and silences Music, while the missing
  // effects key becomes 0 and gives full volume.
  store.SetInt("MusicVolume", 1);
  Screen();
  engine.Step();
  EXPECT_EQ(store.GetInt("MusicVolume"), 1);
  EXPECT_EQ(store.GetInt("EffectsVolume", -1), 0);
  EXPECT_FLOAT_EQ(Audio().CategoryVolume("Music"), 0.0f);
  EXPECT_FLOAT_EQ(Audio().CategoryVolume("SFX"), 1.0f);
}

// One row per click method. The `other` names are the side that the click must leave unchanged.
struct Click {
  const char* method;
  const char* key;
  const char* otherKey;
  const char* category;
  const char* otherCategory;
};

const Click kClicks[] = {
    {"ClickMusic", "MusicVolume", "EffectsVolume", "Music", "SFX"},
    {"ClickSFX", "EffectsVolume", "MusicVolume", "SFX", "Music"},
};

TEST_F(CheckAudioTest, ClicksFlipTheirSwitchStoreItAndApplyIt) {
  CheckAudio& check = Screen();
  // The first frame stores 0 under both keys, so the first click of each round starts from on.
  engine.Step();
  for (const Click& click : kClicks) {
    SCOPED_TRACE(click.method);
    // Gives the other side known values that a wrong write would change. It also undoes the 1 that
    // the previous round left under its own key.
    store.SetInt(click.otherKey, 0);
    Audio().SetCategoryVolume(click.otherCategory, 0.5f);

    ASSERT_TRUE(check.CallMethod(click.method));  // on -> off
    EXPECT_EQ(store.GetInt(click.key), 1);
    EXPECT_FLOAT_EQ(Audio().CategoryVolume(click.category), 0.0f);

    ASSERT_TRUE(check.CallMethod(click.method));  // off -> on
    EXPECT_EQ(store.GetInt(click.key), 0);
    EXPECT_FLOAT_EQ(Audio().CategoryVolume(click.category), 1.0f);

    // A click turns a switch on from exactly 1 and off from every other value tested here. This
    // differs from the first frame, where any value but 0 counts as off.
    store.SetInt(click.key, 7);  // neither value: treated as on, so it turns off
    ASSERT_TRUE(check.CallMethod(click.method));
    EXPECT_EQ(store.GetInt(click.key), 1);
    EXPECT_FLOAT_EQ(Audio().CategoryVolume(click.category), 0.0f);

    EXPECT_EQ(store.GetInt(click.otherKey), 0);  // the other switch is untouched
    EXPECT_FLOAT_EQ(Audio().CategoryVolume(click.otherCategory), 0.5f);
  }
}

TEST_F(CheckAudioTest, ClicksLeaveTheToggleObjectsAsTheyAre) {
  store.SetInt("MusicVolume", 1);
  CheckAudio& check = Screen();
  engine.Step();
  // The first frame hid this toggle because of the stored 1. The clicks below turn music on and
  // effects off, the opposite of what the two toggles show.
  ASSERT_FALSE(musicToggle->ActiveSelf());
  check.ClickMusic();  // music on again, toggle still hidden
  check.ClickSFX();    // effects off, toggle still shown
  EXPECT_FALSE(musicToggle->ActiveSelf());
  EXPECT_TRUE(sfxToggle->ActiveSelf());
}

TEST_F(CheckAudioTest, ToggleObjectsThatAreGoneAreSkipped) {
  eng::SceneObject& doomed = engine.CreateObject("Gone");
  // The reference tests as false once its object has been destroyed, which the assertion below
  // makes sure of before the reference is used.
  const eng::Ref<eng::SceneObject> gone(doomed);
  engine.Destroy(doomed);
  engine.Step();
  ASSERT_FALSE(gone);

  store.SetInt("MusicVolume", 1);
  CheckAudio& check = Screen();
  // Lost references stand on both sides of the live one, so the component has to pass over the
  // first and still reach the toggle behind it.
  check.togglemusic = {gone, musicToggle, gone};
  engine.Step();
  EXPECT_FALSE(musicToggle->ActiveSelf());
  EXPECT_FLOAT_EQ(Audio().CategoryVolume("Music"), 0.0f);
}

}  // namespace
