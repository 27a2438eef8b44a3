#pragma once
// The object tagged "Map": it travels with whatever rides, so that the rider's advance
// sets off the road's placements. Each frame it takes the world position of its target,
// or, with none set, of the game flow's rider; with neither it stays where it is (tests
// and tools move it themselves).

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class SceneObject;
}
class GameManager;

namespace content {

class RoadTracker : public eng::Component {
 public:
  eng::Ref<eng::SceneObject> target;  // scene data; none: the game flow's rider

  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  eng::Ref<GameManager> flow_;
};

}  // namespace content
