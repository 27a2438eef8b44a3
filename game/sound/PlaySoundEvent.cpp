/*
 * Exposes Play to scene events by name and reads audioID afresh at each call.
 */
#include "game/sound/PlaySoundEvent.h"

#include "engine/audio/AudioLibrary.h"
#include "engine/core/Engine.h"

PlaySoundEvent::PlaySoundEvent() { RegisterMethod("Play", &PlaySoundEvent::Play); }

void PlaySoundEvent::Play() { GetEngine().Audio().Play(audioID); }
