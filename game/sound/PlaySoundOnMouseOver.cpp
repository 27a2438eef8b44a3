/*
 * Registers MouseOver by name for scene events and sends the library the audioID held at that
 * moment.
 */
#include "game/sound/PlaySoundOnMouseOver.h"

#include "engine/audio/AudioLibrary.h"
#include "engine/core/Engine.h"

PlaySoundOnMouseOver::PlaySoundOnMouseOver() {
  RegisterMethod("MouseOver", &PlaySoundOnMouseOver::MouseOver);
}

void PlaySoundOnMouseOver::MouseOver() { GetEngine().Audio().Play(audioID); }
