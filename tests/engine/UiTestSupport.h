#pragma once
// A small UI scene kit for the UI tests: a canvas, boxes placed from their top left in
// reference units, buttons that write what they hear to a journal, and pointer taps that
// go through the engine's input like a player's.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace zxtest {

struct UiFixture : ::testing::Test {
  std::vector<std::string> journal;  // outlives the engine and the callbacks that write to it
  eng::Engine engine;

  UiFixture() { engine.GetInput().SetScreenSize({1280.0f, 720.0f}); }

  eng::UiSystem& Ui() { return eng::UiSystem::Of(engine); }

  eng::Canvas& MakeCanvas(const std::string& name = "Canvas", int sortOrder = 0) {
    auto& canvas = engine.CreateObject(name).AddComponent<eng::Canvas>();
    canvas.sortOrder = sortOrder;
    return canvas;
  }

  // An object with a fixed-size rect whose top left sits at `topLeft` from the parent's top left.
  eng::SceneObject& Box(eng::SceneObject& parent, const std::string& name, glm::vec2 topLeft,
                        glm::vec2 size) {
    auto& object = engine.CreateObject(name, &parent);
    object.AddComponent<eng::UiRect>().Place(
        {.anchor = {0.0f, 0.0f}, .position = topLeft, .size = size});
    return object;
  }
  eng::SceneObject& Box(eng::Component& parent, const std::string& name, glm::vec2 topLeft,
                        glm::vec2 size) {
    return Box(parent.Owner(), name, topLeft, size);
  }

  // A box with an image and a button that notes "<name>:down", ":up", ":click", ":enter".
  eng::Button& MakeButton(eng::SceneObject& parent, const std::string& name, glm::vec2 topLeft,
                          glm::vec2 size = {100.0f, 100.0f}) {
    auto& object = Box(parent, name, topLeft, size);
    object.AddComponent<eng::Image>();
    auto& button = object.AddComponent<eng::Button>();
    button.onPointerDown.Add([this, name] { journal.push_back(name + ":down"); });
    button.onPointerUp.Add([this, name] { journal.push_back(name + ":up"); });
    button.onClick.Add([this, name] { journal.push_back(name + ":click"); });
    button.onPointerEnter.Add([this, name] { journal.push_back(name + ":enter"); });
    return button;
  }
  eng::Button& MakeButton(eng::Component& parent, const std::string& name, glm::vec2 topLeft,
                          glm::vec2 size = {100.0f, 100.0f}) {
    return MakeButton(parent.Owner(), name, topLeft, size);
  }

  void Pointer(eng::PointerEvent::Phase phase, glm::vec2 at, int id = 0) {
    engine.GetInput().QueuePointer({phase, id, at});
  }
  void Down(glm::vec2 at, int id = 0) { Pointer(eng::PointerEvent::Phase::Down, at, id); }
  void Move(glm::vec2 at, int id = 0) { Pointer(eng::PointerEvent::Phase::Move, at, id); }
  void Up(glm::vec2 at, int id = 0) { Pointer(eng::PointerEvent::Phase::Up, at, id); }
  // Down and up at one point in one frame.
  void Tap(glm::vec2 at, int id = 0) {
    Down(at, id);
    Up(at, id);
    engine.Step();
  }
};

inline void ExpectRect(const eng::PixelRect& rect, glm::vec2 min, glm::vec2 max,
                       const std::string& what = "") {
  EXPECT_NEAR(rect.min.x, min.x, 1e-3f) << what;
  EXPECT_NEAR(rect.min.y, min.y, 1e-3f) << what;
  EXPECT_NEAR(rect.max.x, max.x, 1e-3f) << what;
  EXPECT_NEAR(rect.max.y, max.y, 1e-3f) << what;
}

}  // namespace zxtest
