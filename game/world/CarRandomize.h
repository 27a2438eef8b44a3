#pragma once
// On a traffic group: re-arms the group's cars when the group comes out of the pool again.
// A group's first frame comes after its first hand-out, so its cars are switched on again
// at its second hand-out; later hand-outs leave them as they are.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class SceneObject;
}

class CarRandomize : public eng::Component {
 public:
  std::vector<eng::Ref<eng::SceneObject>> cars;  // scene data: the group's cars

  void OnCreated() override { firsttime = true; }
  void OnFirstFrame() override { firsttime = false; }
  void OnEnabled() override;

  bool GetFirsttime() const { return firsttime; }

 private:
  bool firsttime = true;
};
