#pragma once
// A small scene kit for the physics tests: boxes made in one line, and a probe component
// that writes down every physics callback its object hears.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace zxtest {

// Writes "<own name> <event> <other's name>" to a journal shared by the scene, and keeps
// the last collision it saw.
class PhysicsProbe : public eng::Component {
 public:
  explicit PhysicsProbe(std::vector<std::string>& journal) : journal_(journal) {}

  void OnTriggerEntered(eng::Collider& other) override {
    ++triggers;
    Note("trigger", other.Owner().Name());
  }
  void OnCollisionBegun(const eng::Collision& c) override {
    ++begun;
    last = c;
    Note("begin", c.object->Name() + "/" + c.Tag());
  }
  void OnContact(const eng::Collision& c) override {
    ++contacts;
    last = c;
    Note("contact", c.object->Name() + "/" + c.Tag());
  }

  int triggers = 0;
  int begun = 0;
  int contacts = 0;
  eng::Collision last;

 private:
  void Note(const char* what, const std::string& other) {
    journal_.push_back(Owner().Name() + " " + what + " " + other);
  }
  std::vector<std::string>& journal_;
};

struct BoxPlan {
  std::string name;
  glm::vec3 position{0.0f};
  glm::vec3 size{1.0f};
  bool trigger = false;
  std::string tag = "Untagged";
  int layer = 0;
};

// A root object at `position` with a box collider of `size` centred on it.
inline eng::SceneObject& MakeBox(eng::Engine& engine, const BoxPlan& plan,
                                 eng::SceneObject* parent = nullptr) {
  eng::SceneObject& o = engine.CreateObject(plan.name, parent);
  o.GetTransform().SetLocalPosition(plan.position);
  o.SetTag(plan.tag);
  o.SetLayer(plan.layer);
  o.AddComponent<eng::Collider>(glm::vec3(0.0f), plan.size, plan.trigger);
  return o;
}

inline eng::Collider& ColliderOf(eng::SceneObject& o) { return *o.GetComponent<eng::Collider>(); }

}  // namespace zxtest
