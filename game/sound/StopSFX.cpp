/*
 * Registers OnClick by name and requests the stop without asking whether the item is playing.
 */
#include "game/sound/StopSFX.h"

#include "engine/audio/AudioLibrary.h"
#include "engine/core/Engine.h"

StopSFX::StopSFX() { RegisterMethod("OnClick", &StopSFX::OnClick); }

void StopSFX::OnClick() { GetEngine().Audio().Stop(audioId); }
