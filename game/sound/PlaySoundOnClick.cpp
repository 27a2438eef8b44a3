/*
 * Registers two handlers by name, so one component can serve two buttons or events, each with its
 * own item id.
 */
#include "game/sound/PlaySoundOnClick.h"

#include "engine/audio/AudioLibrary.h"
#include "engine/core/Engine.h"

PlaySoundOnClick::PlaySoundOnClick() {
  RegisterMethod("OnClick", &PlaySoundOnClick::OnClick);
  RegisterMethod("OnClick2", &PlaySoundOnClick::OnClick2);
}

void PlaySoundOnClick::OnClick() { GetEngine().Audio().Play(audioID); }

void PlaySoundOnClick::OnClick2() { GetEngine().Audio().Play(audioID2); }
