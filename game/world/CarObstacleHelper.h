#pragma once
// Removes traffic cars that touch its object: every physics step in which an object tagged
// "Car" touches it, that object is destroyed for good (it does not go back to the pool).

#include "engine/core/Component.h"

class CarObstacleHelper : public eng::Component {
 public:
  void OnContact(const eng::Collision& collision) override;
};
