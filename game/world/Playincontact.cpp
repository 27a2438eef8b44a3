/*
 * Ignores collisions until the run state is end; further bumps do not restart a sound that is
 * still playing.
 */
#include "game/world/Playincontact.h"

#include "engine/audio/AudioLibrary.h"
#include "engine/core/Engine.h"
#include "game/run/GameManager.h"

void Playincontact::OnCollisionBegun(const eng::Collision&) {
  if (GameManager::gamecontroller != GameController::end) return;
  eng::AudioLibrary& library = GetEngine().Audio();
  if (!library.IsPlaying(audioID)) library.Play(audioID);
}
