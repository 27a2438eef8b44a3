/*
 * Checks the small sound components that scenes attach to objects, and the pair that brings the
 * audio controller into a scene. The players and the stopper are called by method name, and the
 * fixture's `started` record or IsPlaying shows the result. The controller tests count
 * AudioController components, template builds and bank loads instead. They depend on when a
 * component acts: OpenAudioController does its work as soon as it is added to an active object, or
 * when its inactive object is activated.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/sound/AudioController.h"
#include "game/sound/OpenAudioController.h"
#include "game/sound/PlaySoundEvent.h"
#include "game/sound/PlaySoundOnClick.h"
#include "game/sound/PlaySoundOnMouseOver.h"
#include "game/sound/StopSFX.h"
#include "tests/game/SoundTestSupport.h"

namespace {

using soundtest::SoundTest;

// --- Play and stop on scene events ------------------------------------------------------

using SoundPlayersTest = SoundTest;

TEST_F(SoundPlayersTest, EventAndPointerPlayersStartTheirDefaultItems) {
  // Reads the default ids from plain components that belong to no object, before the attached ones
  // below are played.
  EXPECT_EQ(PlaySoundEvent().audioID, "next_button");
  EXPECT_EQ(PlaySoundOnMouseOver().audioID, "over_button");
  PlaySoundEvent& event = Make<PlaySoundEvent>();
  PlaySoundOnMouseOver& over = Make<PlaySoundOnMouseOver>();
  ASSERT_TRUE(event.CallMethod("Play"));
  ASSERT_TRUE(over.CallMethod("MouseOver"));
  EXPECT_EQ(started, (std::vector<std::string>{"next_button", "over_button"}));
}

TEST_F(SoundPlayersTest, EveryPlayerStartsItsItemEvenIfItIsPlaying) {
  PlaySoundEvent& event = Make<PlaySoundEvent>();
  event.audioID = "button_a";
  PlaySoundOnClick& click = Make<PlaySoundOnClick>();
  click.audioID = "button_a";
  // The two ids differ so that OnClick and OnClick2 each have to pick their own.
  click.audioID2 = "button_b";
  PlaySoundOnMouseOver& over = Make<PlaySoundOnMouseOver>();
  over.audioID = "button_b";

  const struct {
    eng::Component* component;
    const char* method;
    const char* id;
  } cases[] = {
      {&event, "Play", "button_a"},
      {&click, "OnClick", "button_a"},
      {&click, "OnClick2", "button_b"},
      {&over, "MouseOver", "button_b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    Audio().StopAll();
    started.clear();
    ASSERT_TRUE(c.component->CallMethod(c.method));
    // The first voice is still playing here, so a player that waited for an idle item would leave
    // one entry in the record instead of two.
    ASSERT_TRUE(c.component->CallMethod(c.method));
    EXPECT_EQ(started, (std::vector<std::string>{c.id, c.id}));
  }
}

TEST_F(SoundPlayersTest, StopSFXStopsItsItemOnly) {
  StopSFX& stop = Make<StopSFX>();
  stop.audioId = "button_a";
  ASSERT_TRUE(Audio().Play("button_a"));
  // Started twice so that two voices of one item run at once; a single OnClick has to end both.
  ASSERT_TRUE(Audio().Play("button_a"));
  ASSERT_TRUE(Audio().Play("button_b"));
  ASSERT_TRUE(stop.CallMethod("OnClick"));
  EXPECT_FALSE(Audio().IsPlaying("button_a"));  // every voice of it
  EXPECT_TRUE(Audio().IsPlaying("button_b"));
}

TEST_F(SoundPlayersTest, AnUnsetIdPlaysNothingAndLogsNoWarning) {
  eng::LogCapture capture;
  PlaySoundOnClick& click = Make<PlaySoundOnClick>();  // the scene set neither id
  click.OnClick();
  click.OnClick2();
  Make<StopSFX>().OnClick();
  EXPECT_TRUE(started.empty());
  EXPECT_EQ(capture.Count(eng::LogLevel::Warning), 0u);
}

// --- The audio library's controller -----------------------------------------------------

using AudioControllerTest = SoundTest;

// Builds a prefab whose root gets an AudioController with the given loader. The lambda holds its
// own copy of the loader, so the prefab may outlive this call. The null default makes a controller
// without a bank.
eng::Prefab ControllerTemplate(AudioController::BankLoader loader = nullptr) {
  return {"AudioController",
          [loader](eng::SceneObject& root) { root.AddComponent<AudioController>(loader); }};
}

int ControllerCount(const eng::Engine& engine) {
  std::vector<const AudioController*> found;
  engine.FindComponents(found);
  return static_cast<int>(found.size());
}

TEST_F(AudioControllerTest, OpeningWithoutAControllerMakesOneFromTheTemplate) {
  eng::SceneObject& object = engine.CreateObject("Opener");
  // On an active object the opener would act inside AddComponent, before the next line could
  // assign its template. Inactive, it waits until SetActive(true), which is why the count is still
  // 0 in between.
  object.SetActive(false);
  object.AddComponent<OpenAudioController>().controller = ControllerTemplate();
  EXPECT_EQ(ControllerCount(engine), 0);
  object.SetActive(true);  // created now
  EXPECT_EQ(ControllerCount(engine), 1);
  EXPECT_NE(engine.FindObject("AudioController"), nullptr);
}

TEST_F(AudioControllerTest, OpeningBesideAControllerMakesNoOther) {
  int built = 0;
  // Counts its own builds, so the test can tell that the template stayed unused and not merely
  // that one controller is left.
  eng::Prefab counting = {"AudioController", [&built](eng::SceneObject& root) {
                            ++built;
                            root.AddComponent<AudioController>();
                          }};
  // A scene that holds its own controller beside the opener.
  engine.Scenes().Add("Boot", [&counting](eng::Engine& e) {
    e.CreateObject("Controller").AddComponent<AudioController>();
    // `counting` is captured by reference and has to live until the scene is loaded, as the
    // builder runs later than this Add call.
    e.CreateObject("Opener").AddComponent<OpenAudioController>().controller = counting;
  });
  ASSERT_TRUE(engine.LoadScene("Boot"));
  engine.Step();
  EXPECT_EQ(built, 0);
  EXPECT_EQ(ControllerCount(engine), 1);

  Make<OpenAudioController>().controller = counting;
  EXPECT_EQ(built, 0);
  EXPECT_EQ(ControllerCount(engine), 1);
}

TEST_F(AudioControllerTest, OpeningWithoutATemplateWarnsAndMakesNothing) {
  // Has to be open before Make, because the opener warns while it is being added, with no engine
  // step needed.
  eng::LogCapture capture;
  Make<OpenAudioController>();
  EXPECT_EQ(ControllerCount(engine), 0);
  EXPECT_TRUE(capture.Contains(eng::LogLevel::Warning, "OpenAudioController"));
}

TEST_F(AudioControllerTest, TheBankGoesOnlyIntoALibraryWithoutItems) {
  int loads = 0;
  const AudioController::BankLoader loader = [&loads](eng::AudioLibrary& library) {
    ++loads;
    // Adding an item is what makes the second controller skip its load: the test for loading is
    // whether the library has items. A loader that added none would leave the library empty.
    library.AddItem({"bank_item", "SFX", library.AddClip(soundtest::TestClip()), 1.0f, false});
  };

  // The fixture's library holds the test items already.
  engine.Instantiate(ControllerTemplate(loader));
  // The fixture added 18 items, 2 music and 16 effects, so the loader is not called.
  EXPECT_EQ(loads, 0);

  // A fresh library, as at program start: filled by the first controller only.
  engine.SetAudio(std::make_unique<eng::AudioLibrary>());
  eng::SceneObject& first = engine.Instantiate(ControllerTemplate(loader));
  EXPECT_EQ(loads, 1);
  EXPECT_NE(engine.Audio().FindItem("bank_item"), nullptr);
  engine.Destroy(first);
  // The controller is gone after this step, but the library belongs to the engine and keeps
  // "bank_item". The next controller finds it filled, so `loads` stays at 1.
  engine.Step();
  engine.Instantiate(ControllerTemplate(loader));  // the next scene's controller
  EXPECT_EQ(loads, 1);
}

TEST_F(AudioControllerTest, AControllerWithoutABankLeavesTheLibraryAsItIs) {
  engine.SetAudio(std::make_unique<eng::AudioLibrary>());
  // Uses the default null loader: even an empty library is then left empty, and the missing loader
  // is not called.
  engine.Instantiate(ControllerTemplate());
  EXPECT_TRUE(engine.Audio().Items().empty());
}

}  // namespace
