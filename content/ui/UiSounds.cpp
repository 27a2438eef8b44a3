/*
 * Passes the UI's cues on to the AudioSFX instance, looked up afresh at each call; while there is
 * none, the cue is skipped and the caller carries on.
 */
#include "content/ui/UiSounds.h"

#include "game/sound/AudioSFX.h"

namespace content::sound {

void Primary() {
  if (AudioSFX* sfx = AudioSFX::Instance()) sfx->PlayClickButton();
}

void Secondary() {
  if (AudioSFX* sfx = AudioSFX::Instance()) sfx->PlayClickButton2();
}

void Browse() {
  if (AudioSFX* sfx = AudioSFX::Instance()) sfx->PlaySelectButton();
}

void PopupSound::OnEnabled() {
  if (AudioSFX* sfx = AudioSFX::Instance()) sfx->PlayOpenClosePopupFX();
}

void PopupSound::OnDisabled() {
  if (AudioSFX* sfx = AudioSFX::Instance()) sfx->PlayOpenClosePopupFX();
}

}  // namespace content::sound
