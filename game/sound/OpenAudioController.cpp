/*
 * Searches for an AudioController when created and builds the template only if none is found, so
 * an existing controller is never doubled.
 */
#include "game/sound/OpenAudioController.h"

#include "engine/core/Log.h"
#include "game/sound/AudioController.h"

void OpenAudioController::OnCreated() {
  eng::Engine& engine = GetEngine();
  if (engine.FindComponent<AudioController>()) return;
  if (!controller.build) {
    eng::Log::Warning("OpenAudioController: no template to make the audio controller from");
    return;
  }
  engine.Instantiate(controller);
}
