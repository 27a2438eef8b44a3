// The renderer draws the mesh renderers that the engine keeps listed: those enabled on
// active objects, in the order they came alive. After every kind of change the list is what
// a look through every component finds, in the same order (which decides which of two
// shapes in one plane shows).

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/graphics/MeshRenderer.h"

namespace {

std::vector<const eng::Component*> Listed(const eng::Engine& engine) {
  return {engine.Drawn().begin(), engine.Drawn().end()};
}

// What a look through every component finds: the renderers on active objects that are
// enabled, in the engine's order.
std::vector<const eng::Component*> Found(const eng::Engine& engine) {
  std::vector<const eng::MeshRenderer*> all;
  engine.FindComponents(all);
  std::vector<const eng::Component*> found;
  for (const eng::MeshRenderer* renderer : all) {
    if (renderer->Enabled()) found.push_back(renderer);
  }
  return found;
}

// A small scene: shapes on roots, on children, on an object that starts inactive, one
// disabled, and an object with no shape.
struct Scene {
  explicit Scene(eng::Engine& e) : engine(e) {
    road = &Shape("road");
    spare = &engine.CreateObject("spare");
    spare->SetActive(false);
    spare->AddComponent<eng::MeshRenderer>();
    car = &Shape("car");
    wheel = &engine.CreateObject("wheel");
    wheel->SetParent(car, false);
    wheel->AddComponent<eng::MeshRenderer>();
    Shape("sign").GetComponent<eng::MeshRenderer>()->SetEnabled(false);
    engine.CreateObject("empty");
  }
  eng::SceneObject& Shape(const std::string& name) {
    eng::SceneObject& object = engine.CreateObject(name);
    object.AddComponent<eng::MeshRenderer>();
    return object;
  }
  eng::Engine& engine;
  eng::SceneObject *road, *spare, *car, *wheel;
};

struct Change {
  const char* name;
  std::function<void(Scene&)> apply;
};

const Change kChanges[] = {
    {"Nothing", [](Scene&) {}},
    // Came alive before the car: listed before it, not at the end.
    {"AnInactiveObjectIsActivated", [](Scene& s) { s.spare->SetActive(true); }},
    {"AParentIsDeactivated", [](Scene& s) { s.car->SetActive(false); }},
    {"AParentIsDeactivatedAndActivatedAgain",
     [](Scene& s) {
       s.car->SetActive(false);
       s.car->SetActive(true);
     }},
    {"ARendererIsDisabledAndAnotherEnabled",
     [](Scene& s) {
       s.road->GetComponent<eng::MeshRenderer>()->SetEnabled(false);
       s.engine.FindObject("sign")->GetComponent<eng::MeshRenderer>()->SetEnabled(true);
     }},
    {"AnObjectIsDestroyed", [](Scene& s) { s.engine.Destroy(*s.car); }},
    {"ARendererIsDestroyed",
     [](Scene& s) { s.engine.Destroy(*s.road->GetComponent<eng::MeshRenderer>()); }},
    {"ARendererIsAddedToAnObjectThatHasOne",
     [](Scene& s) { s.road->AddComponent<eng::MeshRenderer>(); }},
    {"AnObjectIsMadeActiveAndGivenAShape",
     [](Scene& s) {
       s.spare->SetActive(true);
       s.engine.CreateObject("late").AddComponent<eng::MeshRenderer>();
     }},
};

class DrawnList : public ::testing::TestWithParam<Change> {};

TEST_P(DrawnList, IsWhatALookThroughEveryComponentFindsInItsOrder) {
  eng::Engine engine;
  Scene scene(engine);
  engine.Step();
  ASSERT_EQ(Listed(engine), Found(engine));
  ASSERT_EQ(Listed(engine).size(), 3u);  // road, car, wheel
  GetParam().apply(scene);
  engine.Step();  // destroys happen at the end of the frame
  EXPECT_EQ(Listed(engine), Found(engine));
  engine.Step();
  EXPECT_EQ(Listed(engine), Found(engine));
}

INSTANTIATE_TEST_SUITE_P(Changes, DrawnList, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<Change>& p) {
                           return std::string(p.param.name);
                         });

TEST(DrawnList, AnEngineOfPooledSparesListsOnlyWhatIsOut) {
  eng::Engine engine;
  std::vector<eng::SceneObject*> spares;
  for (int i = 0; i < 500; ++i) {
    eng::SceneObject& spare = engine.CreateObject("spare");
    spare.SetActive(false);
    spare.AddComponent<eng::MeshRenderer>();
    spares.push_back(&spare);
  }
  engine.Step();
  EXPECT_TRUE(engine.Drawn().empty());
  spares[7]->SetActive(true);
  spares[3]->SetActive(true);
  ASSERT_EQ(engine.Drawn().size(), 2u);
  EXPECT_EQ(&engine.Drawn()[0]->Owner(), spares[3]);  // in the order they came alive
  EXPECT_EQ(&engine.Drawn()[1]->Owner(), spares[7]);
  EXPECT_EQ(engine.HookedComponentCounts().starting, 0u);  // a shape has no frame hooks
}

}  // namespace
