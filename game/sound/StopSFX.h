#pragma once
// Stops one audio item when a button is clicked.

#include <string>

#include "engine/core/Component.h"

class StopSFX : public eng::Component {
 public:
  std::string audioId;  // scene data

  StopSFX();

  void OnClick();
};
