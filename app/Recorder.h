#pragma once
// A recording of what the player did, written as a scenario script: the seed, then each
// step's input (keys, presses and releases of controls, tilt, the screen's size, the game
// going to the background and back) with the waits between them, so that
// `zephyrax --headless --script FILE` plays the same game again (from the same saved progress
// and, with --now, the same clock). It watches a session (GameSession::Watch): the window,
// the browser and the headless game record alike.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/GameSession.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/ui/UiControl.h"

namespace eng {
class UiSystem;
}

namespace zx {

class InputRecorder final : public SessionWatcher {
 public:
  explicit InputRecorder(std::uint64_t seed);

  void BeforeStep(eng::Engine& engine) override;
  void InBackground(bool background) override;

  // The script so far, ending with the wait up to the latest step.
  std::string Text() const;

 private:
  // A finger (pointer id) on a control the script names.
  struct Finger {
    int id = 0;
    std::string control;
    eng::Ref<eng::UiControl> held;
  };

  // Key changes as lines; a release one step after its press turns that press into a tap.
  void Keys(const std::vector<eng::Input::KeyChange>& changes, std::uint64_t step,
            std::vector<std::string>& lines, std::vector<std::pair<eng::Key, std::size_t>>& taps);
  // Presses and lifts as the controls under them, as the UI will take them this step.
  void Pointers(eng::UiSystem& ui, const std::vector<eng::PointerEvent>& events,
                std::vector<std::string>& lines);

  std::string text_;          // the settled lines, with their waits
  std::uint64_t waited_ = 0;  // the steps that the text's waits cover
  std::uint64_t steps_ = 0;   // the steps seen
  // The latest step's lines: settled once the next step has been seen, since a release
  // then may turn a press among them into a tap (`key`).
  std::vector<std::string> pending_;
  std::uint64_t pendingStep_ = 0;
  std::vector<std::pair<eng::Key, std::size_t>> taps_;  // key presses among pending_
  std::vector<std::string> between_;  // since the latest step (the background, and back)
  std::vector<Finger> fingers_;
  float tilt_ = 0.0f;  // the engine's until a step says otherwise
  std::optional<glm::vec2> screen_;
  bool background_ = false;
};

// A tilt in g as a script writes it: the shortest decimal that reads back as the same float.
std::string TiltText(float g);

}  // namespace zx
