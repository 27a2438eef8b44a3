/*
 * Checks DisableSound, which links one on/off widget to the Music category, the SFX category or
 * both, chosen by an exact name. On its first frame the component may turn the widget on to show
 * the stored switches, without storing or applying anything. A click flips the component's own
 * isAudioEnable flag, then writes 0 for on or 1 for off and sets the volume to 1 or 0. The flag
 * starts as true whatever is stored, and several expectations follow from that.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Switch.h"
#include "game/sound/DisableSound.h"
#include "tests/game/SoundTestSupport.h"

namespace {

using soundtest::SoundTest;

constexpr int kMissing = -1;  // the key is not stored

class DisableSoundTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    // Half volume is a value that no click sets, so any change to a category shows.
    Audio().SetCategoryVolume("Music", 0.5f);
    Audio().SetCategoryVolume("SFX", 0.5f);
  }

  void Store(const char* key, int value) {
    // kMissing writes nothing and removes nothing, so a caller that wants the key absent has to
    // delete an older value first.
    if (value != kMissing) store.SetInt(key, value);
  }

  // A switch of the settings screen, its widget starting as the scene set it. The widget's
  // changes are bound to OnClick, as in the scene.
  DisableSound& Make(const std::string& category, bool widgetOn) {
    // This Make hides the fixture's template of the same name, so inside this class a plain Make
    // call builds a complete switch.
    eng::SceneObject& object = engine.CreateObject("Switch" + category);
    widget = &object.AddComponent<eng::Switch>();
    widget->SetIsOnWithoutNotify(widgetOn);
    DisableSound& sound = object.AddComponent<DisableSound>();
    sound.Category = category;
    sound.toggle = widget;
    // The new widget value is ignored, as OnClick goes by the component's own flag. The lambda
    // holds a reference to the component, so both have to live equally long; they sit on the same
    // object.
    widget->onChanged.Add([&sound](bool) { sound.CallMethod("OnClick"); });
    return sound;
  }

  // The widget of the latest Make call; those of earlier rounds stay in the engine.
  eng::Switch* widget = nullptr;
};

TEST_F(DisableSoundTest, FirstFrameSetsTheWidgetOnFromTheStoredSwitches) {
  // "Music" and "SFX" expect the widget on when their own key is 0 or missing, and ignore the
  // other key. The remaining names expect it on when at least one key is 1, and off when both are
  // 0 or missing.
  const struct {
    const char* category;
    int music, effects;
    bool on;
  } cases[] = {
      {"Music", kMissing, kMissing, true},
      {"Music", 0, 1, true},
      {"Music", 1, 0, false},
      {"SFX", kMissing, kMissing, true},
      {"SFX", 1, 0, true},
      {"SFX", 0, 1, false},
      {"Both", kMissing, kMissing, false},
      {"Both", 0, 0, false},
      {"Both", 1, 0, true},
      {"Both", 0, 1, true},
      {"", 1, 1, true},
      {"music", 0, 0, false},  // names are exact: this one switches both
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.category) + " " + std::to_string(c.music) + "/" +
                 std::to_string(c.effects));
    // Clears what the previous row stored, or a kMissing entry would meet an old value.
    store.DeleteKey("MusicVolume");
    store.DeleteKey("EffectsVolume");
    Store("MusicVolume", c.music);
    Store("EffectsVolume", c.effects);
    // The widget starts off, so an expected true has to come from the component's first frame.
    DisableSound& sound = Make(c.category, false);
    engine.Step();
    EXPECT_EQ(widget->IsOn(), c.on);
    // Showing the state is no click: nothing is stored or applied.
    EXPECT_TRUE(sound.isAudioEnable);
    EXPECT_EQ(store.HasKey("MusicVolume"), c.music != kMissing);
    EXPECT_EQ(store.HasKey("EffectsVolume"), c.effects != kMissing);
    EXPECT_FLOAT_EQ(Audio().CategoryVolume("Music"), 0.5f);
    EXPECT_FLOAT_EQ(Audio().CategoryVolume("SFX"), 0.5f);
  }
}

TEST_F(DisableSoundTest, FirstFrameLeavesAWidgetThatIsOnAsItIs) {
  // A stored 1 gives no reason to turn the widget on, yet the first frame does not turn it off
  // either: it can switch the widget on but leaves one that is already on.
  store.SetInt("MusicVolume", 1);
  Make("Music", true);
  engine.Step();
  EXPECT_TRUE(widget->IsOn());
}

TEST_F(DisableSoundTest, FirstFrameWithoutAWidgetDoesNothing) {
  // `toggle` stays unset here, so the first frame has to cope with having no widget to show the
  // state on.
  DisableSound& sound = engine.CreateObject("Bare").AddComponent<DisableSound>();
  sound.Category = "Music";
  engine.Step();
  EXPECT_TRUE(sound.isAudioEnable);
}

TEST_F(DisableSoundTest, ClicksTurnTheirCategoriesOffThenOnAndStoreThat) {
  const struct {
    const char* category;
    bool music, effects;  // which switches the click reaches
  } cases[] = {
      {"Music", true, false},
      {"SFX", false, true},
      {"Both", true, true},
      {"", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.category);
    store.SetInt("MusicVolume", 5);  // neither value, so every write shows
    store.SetInt("EffectsVolume", 5);
    Audio().SetCategoryVolume("Music", 0.5f);
    Audio().SetCategoryVolume("SFX", 0.5f);
    DisableSound& sound = Make(c.category, true);

    // The widget starts on, so this is a real change: it notifies, and the bound lambda calls
    // OnClick. No step has run, so clicks do not depend on the first frame.
    widget->SetIsOn(false);  // first click: off
    EXPECT_FALSE(sound.isAudioEnable);
    // For "Music" the stored value goes from 5 to 1 and then to 0, and the volume from 0.5 to 0
    // and then to 1. EffectsVolume stays at 5 and SFX at 0.5.
    EXPECT_EQ(store.GetInt("MusicVolume"), c.music ? 1 : 5);
    EXPECT_EQ(store.GetInt("EffectsVolume"), c.effects ? 1 : 5);
    EXPECT_FLOAT_EQ(Audio().CategoryVolume("Music"), c.music ? 0.0f : 0.5f);
    EXPECT_FLOAT_EQ(Audio().CategoryVolume("SFX"), c.effects ? 0.0f : 0.5f);

    // Calls the method directly, so the widget stays off while the flag goes back to true.
    ASSERT_TRUE(sound.CallMethod("OnClick"));  // second click: on
    EXPECT_TRUE(sound.isAudioEnable);
    EXPECT_EQ(store.GetInt("MusicVolume"), c.music ? 0 : 5);
    EXPECT_EQ(store.GetInt("EffectsVolume"), c.effects ? 0 : 5);
    EXPECT_FLOAT_EQ(Audio().CategoryVolume("Music"), c.music ? 1.0f : 0.5f);
    EXPECT_FLOAT_EQ(Audio().CategoryVolume("SFX"), c.effects ? 1.0f : 0.5f);
  }
}

TEST_F(DisableSoundTest, FirstClickWhileMusicIsAlreadyOffKeepsItOffAndTheSecondTurnsItOn) {
  store.SetInt("MusicVolume", 1);
  Audio().SetCategoryVolume("Music", 0.0f);
  DisableSound& sound = Make("Music", false);
  engine.Step();

  // The flag is still true although music is stored as off, so this click turns it false and
  // writes 1 again. The next one turns it true, writes 0 and restores the volume.
  sound.OnClick();
  EXPECT_EQ(store.GetInt("MusicVolume"), 1);
  EXPECT_FLOAT_EQ(Audio().CategoryVolume("Music"), 0.0f);
  sound.OnClick();
  EXPECT_EQ(store.GetInt("MusicVolume"), 0);
  EXPECT_FLOAT_EQ(Audio().CategoryVolume("Music"), 1.0f);
}

}  // namespace
