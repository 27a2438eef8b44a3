#pragma once
// A recording of what the player did, written as a scenario script: how the game started
// (the seed, the wall clock, the saved progress), then each step's input (keys, presses and
// releases of controls, tilt, the screen's size, the game going to the background and back)
// with the waits between them, so that `zephyrax --headless --script FILE` plays the same game
// again, wherever its data folder. It watches a session (SessionSettings::watcher): the
// window, the browser and the headless game record alike.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "app/GameSession.h"
#include "engine/core/Object.h"
#include "engine/core/UtcTime.h"
#include "engine/input/Input.h"
#include "engine/ui/UiControl.h"

namespace eng {
class UiSystem;
}

namespace zx {

class InputRecorder final : public SessionWatcher {
 public:
  InputRecorder();

  void Started(const SessionSettings& settings, const eng::Preferences& prefs) override;
  void BeforeStep(eng::Engine& engine) override;
  void InBackground(bool background) override;

  // The script so far, ending with the wait up to the latest step.
  std::string Text() const;

  // Hands the recording to `out` as it goes: what there is at once, then each line as it
  // settles (a step's lines once the next step has been seen), whole lines at a time, so
  // that a file written from it and flushed each time is, whenever the program is killed, a
  // script up to the last input it played. (A function, not a stream: the browser, which
  // keeps its recording in memory, then carries no stream code for it.)
  using Out = std::function<void(std::string_view lines)>;
  void StreamTo(Out out);
  // The game has ended: the latest step's lines and the wait up to it are written too, and
  // the stream then holds the whole of Text().
  void Finish();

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

  // Writes what the stream has not had of text_.
  void Send();

  std::string text_;  // the settled lines, with their waits
  Out out_;
  std::size_t sent_ = 0;      // how much of text_ the stream has had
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
// A start line that carries JSON (`prefs`, `reminders`): `verb`, then `json` on one line, its
// line breaks and the indents after them dropped (a text's own are written \n) and '#' (which
// would start a comment, and can only be inside a text) written \u0023.
std::string JsonStartLine(std::string_view verb, std::string_view json);

// A moment as a script's `now` writes it: UTC, to the microsecond that --now reads.
std::string ClockText(eng::WallTime moment);

}  // namespace zx
