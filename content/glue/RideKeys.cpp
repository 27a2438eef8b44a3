/*
 * Turns the frame's key changes into button calls on UI_Manager. Keys are grouped by action, and a
 * call goes out only in a frame where a key of the group goes down or up, not while it is merely
 * held. With no HUD set, the frame is skipped.
 */
#include "content/glue/RideKeys.h"

#include <initializer_list>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "game/run/UI_Manager.h"
#include "game/sound/AudioSFX.h"

namespace content {
namespace {

using eng::Key;

bool AnyDown(const eng::Input& in, std::initializer_list<Key> keys) {
  for (Key k : keys) {
    if (in.GetKeyDown(k)) return true;
  }
  return false;
}
bool AnyUp(const eng::Input& in, std::initializer_list<Key> keys) {
  for (Key k : keys) {
    if (in.GetKeyUp(k)) return true;
  }
  return false;
}
bool AnyHeld(const eng::Input& in, std::initializer_list<Key> keys) {
  for (Key k : keys) {
    if (in.GetKey(k)) return true;
  }
  return false;
}

}  // namespace

void PressBrake(UI_Manager& hud) {
  hud.ButtonBreak(true);
  if (AudioSFX* sfx = AudioSFX::Instance()) sfx->PlayBreak();
}

void RideKeys::OnFrame() {
  UI_Manager* ui = hud.Get();
  if (!ui) return;
  eng::Input& in = GetEngine().GetInput();
  const auto leftKeys = {Key::Left, Key::A};
  const auto rightKeys = {Key::Right, Key::D};
  const auto brakeKeys = {Key::Down, Key::S};
  const auto wheelieKeys = {Key::Up, Key::W, Key::Space};

  const bool steerChanged = AnyDown(in, leftKeys) || AnyDown(in, rightKeys) ||
                            AnyUp(in, leftKeys) || AnyUp(in, rightKeys);
  if (steerChanged) {
    // The key pressed last wins; releasing it hands over to one still held.
    const bool goLeft = AnyDown(in, leftKeys) || (!AnyDown(in, rightKeys) && AnyHeld(in, leftKeys));
    // With Left held, pressing Right steers right; releasing Right then finds Left still held and
    // steers left again. If both go down in the same frame, left wins.
    const bool goRight = !goLeft && AnyHeld(in, rightKeys);
    if (goLeft) {
      ui->ButtonLeft();
    } else if (goRight) {
      ui->ButtonRight();
    } else {
      ui->ButtonUnpressed();
    }
  }
  if (AnyDown(in, brakeKeys)) PressBrake(*ui);
  // The group acts as one button: with Down and S both held, letting go of one keeps the brake on
  // until the other is up too.
  if (AnyUp(in, brakeKeys) && !AnyHeld(in, brakeKeys)) ui->ButtonBreak(false);
  if (AnyDown(in, wheelieKeys)) ui->ButtonNitro(true);
  if (AnyUp(in, wheelieKeys) && !AnyHeld(in, wheelieKeys)) ui->ButtonNitro(false);
}

}  // namespace content
