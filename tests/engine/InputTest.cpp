/*
 * Drives the input state by hand, without an engine: events are queued, and BeginFrame turns the
 * queue into what the game can ask for during that frame. Nothing queued shows before the next
 * BeginFrame. That call also ends the down and up edges and the pointer events of the frame
 * before, while a held key stays held until its release is taken in.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

namespace {

TEST(Input, KeyEdgesLastOneFrameAndHoldStays) {
  eng::Input input;
  input.QueueKey(eng::Key::Escape, true);
  input.BeginFrame();
  EXPECT_TRUE(input.BackKeyDown());
  EXPECT_TRUE(input.GetKey(eng::Key::Escape));
  input.BeginFrame();  // still held: no second press
  EXPECT_FALSE(input.BackKeyDown());
  EXPECT_TRUE(input.GetKey(eng::Key::Escape));
  input.QueueKey(eng::Key::Escape, false);
  input.BeginFrame();
  EXPECT_TRUE(input.GetKeyUp(eng::Key::Escape));
  EXPECT_FALSE(input.GetKey(eng::Key::Escape));
}

TEST(Input, PressAndReleaseInOneFrameStillCountsAsAPress) {
  eng::Input input;
  input.QueueKey(eng::Key::Space, true);
  input.QueueKey(eng::Key::Space, false);
  input.BeginFrame();
  // Both edges are kept although the key ends the frame up, so a tap shorter than a frame is not
  // lost.
  EXPECT_TRUE(input.GetKeyDown(eng::Key::Space));
  EXPECT_TRUE(input.GetKeyUp(eng::Key::Space));
  EXPECT_FALSE(input.GetKey(eng::Key::Space));
}

TEST(Input, PointerEventsBelongToOneFrame) {
  eng::Input input;
  input.QueuePointer({eng::PointerEvent::Phase::Down, 0, {10, 20}});
  input.QueuePointer({eng::PointerEvent::Phase::Up, 0, {10, 20}});
  input.BeginFrame();
  ASSERT_EQ(input.PointerEvents().size(), 2u);
  EXPECT_EQ(input.PointerEvents()[1].phase, eng::PointerEvent::Phase::Up);
  input.BeginFrame();
  EXPECT_TRUE(input.PointerEvents().empty());
}

// For frames the game does not play: held keys are released in one frame, and what is
// queued meanwhile is dropped.
TEST(Input, HeldKeysAreReleasedAndQueuedEventsDropped) {
  eng::Input input;
  input.QueueKey(eng::Key::Left, true);
  input.QueueKey(eng::Key::Space, true);
  input.BeginFrame();
  // The release shows as an up edge only after the next BeginFrame, and only for keys that were
  // held.
  input.ReleaseKeys();
  input.BeginFrame();
  EXPECT_TRUE(input.GetKeyUp(eng::Key::Left));
  EXPECT_TRUE(input.GetKeyUp(eng::Key::Space));
  EXPECT_FALSE(input.GetKey(eng::Key::Left));
  EXPECT_FALSE(input.GetKeyUp(eng::Key::Right));  // never held

  input.QueueKey(eng::Key::Escape, true);
  input.QueuePointer({eng::PointerEvent::Phase::Down, 0, {10, 20}});
  // Dropping also ends the edges of the current frame: the up edge of Left, seen above, is gone
  // before another BeginFrame.
  input.DropQueued();
  EXPECT_FALSE(input.GetKeyUp(eng::Key::Left));
  input.BeginFrame();
  EXPECT_FALSE(input.GetKey(eng::Key::Escape));
  EXPECT_FALSE(input.BackKeyDown());
  EXPECT_TRUE(input.PointerEvents().empty());
}

TEST(Input, KeyNames) {
  struct Case {
    const char* name;
    bool ok;
    eng::Key key;
  };
  // Single letters are accepted here in lower case ("a") and upper case ("W"), but "escape" is
  // refused, so longer names are case-sensitive.
  for (const Case& c : {Case{"Escape", true, eng::Key::Escape}, Case{"Left", true, eng::Key::Left},
                        Case{"Space", true, eng::Key::Space}, Case{"a", true, eng::Key::A},
                        Case{"W", true, eng::Key::W}, Case{"escape", false, eng::Key::Escape},
                        Case{"F1", false, eng::Key::Escape}, Case{"", false, eng::Key::Escape}}) {
    eng::Key key = eng::Key::Escape;
    EXPECT_EQ(eng::ParseKeyName(c.name, key), c.ok) << c.name;
    // In the refused cases the key in the table is only a filler and is not compared.
    if (c.ok) {
      EXPECT_EQ(key, c.key) << c.name;
    }
  }
  EXPECT_STREQ(eng::KeyName(eng::Key::Z), "Z");
}

}  // namespace
