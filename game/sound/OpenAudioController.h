#pragma once
// Makes sure the audio library runs: when created, if the scene holds no audio library
// controller, it makes one from its template.

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

class OpenAudioController : public eng::Component {
 public:
  // Scene data: the template of the controller's object (it holds an AudioController).
  eng::Prefab controller;

  void OnCreated() override;
};
