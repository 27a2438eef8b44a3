#include "app/Recorder.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/UtcTime.h"
#include "engine/prefs/PrefsFileFormat.h"
#include "engine/ui/UiSystem.h"
#include "platform/NumberText.h"
#include "platform/notifications/LocalNotificationService.h"

namespace zx {
namespace {

// A name the script's words can carry: not empty, no blank, no comment sign.
bool Nameable(const std::string& name) {
  return !name.empty() && std::none_of(name.begin(), name.end(), [](char c) {
    return c == '#' || c == ' ' || c == '\t' || c == '\r' || c == '\n';
  });
}

// Appends `lines`, which come before step `at`, with the wait that brings the text there.
void Append(std::string& text, std::uint64_t& waited, std::uint64_t at,
            const std::vector<std::string>& lines) {
  if (lines.empty()) return;
  if (at > waited) text += "wait " + std::to_string(at - waited) + "\n";
  waited = std::max(waited, at);
  for (const std::string& line : lines) text += line + "\n";
}

}  // namespace

std::string TiltText(float g) {
  // Fixed notation (the script reads no exponent) with the fewest decimals that the script's
  // own reading (ParseDecimal: the nearest double, then the float) takes back to `g` exactly.
  char digits[200];
  for (int decimals = 0; decimals <= 160; ++decimals) {
    std::snprintf(digits, sizeof digits, "%.*f", decimals, static_cast<double>(g));
    double back = 0;
    if (plat::ParseDouble(digits, back) == plat::NumberParse::Ok && static_cast<float>(back) == g) {
      break;
    }
  }
  return digits;
}

std::string JsonStartLine(std::string_view verb, std::string_view json) {
  std::string line = std::string(verb) + " ";
  for (std::size_t i = 0; i < json.size(); ++i) {
    if (json[i] == '\n') {
      while (i + 1 < json.size() && json[i + 1] == ' ') ++i;
      if (line.back() == ',') line += ' ';
    } else if (json[i] == '#') {
      line += "\\u0023";
    } else {
      line += json[i];
    }
  }
  while (line.back() == ' ') line.pop_back();
  return line;
}

std::string ClockText(eng::WallTime moment) {
  using namespace std::chrono;
  const auto whole = floor<seconds>(moment);
  std::string text = eng::FormatUtcTime(whole);
  if (const auto micros = duration_cast<microseconds>(moment - whole).count(); micros > 0) {
    std::string fraction = std::to_string(1000000 + micros).substr(1);
    fraction.erase(fraction.find_last_not_of('0') + 1);
    text.insert(text.size() - 1, "." + fraction);
  }
  return text;
}

InputRecorder::InputRecorder()
    : text_("# What the player did, recorded: zephyrax --headless --script FILE plays it again\n") {
}

void InputRecorder::Started(const SessionSettings& settings, const eng::Preferences& prefs) {
  text_ += "seed " + std::to_string(settings.seed) + "\n";
  if (settings.now) text_ += "now " + ClockText(*settings.now) + "\n";
  // Headless, the store's review card opens only when the recording says the game was shown.
  if (settings.onScreen) text_ += "onscreen\n";
  text_ += "# The saved progress and the reminders' schedule the game started from\n";
  text_ += JsonStartLine("prefs", eng::prefsfile::Format(prefs.All())) + "\n";
  text_ += JsonStartLine("reminders", plat::LocalNotificationService::ScheduleText()) + "\n";
  Send();
}

void InputRecorder::BeforeStep(eng::Engine& engine) {
  const eng::Input& input = engine.GetInput();
  const std::uint64_t step = steps_++;
  std::vector<std::string> lines = std::move(between_);
  between_.clear();
  std::vector<std::pair<eng::Key, std::size_t>> taps;
  Keys(input.QueuedKeys(), step, lines, taps);
  // The step before has had its chance to become a tap: its lines are settled.
  Append(text_, waited_, pendingStep_, pending_);
  Send();
  Pointers(eng::UiSystem::Of(engine), input.QueuedPointers(), lines);
  if (input.AccelerationX() != tilt_) {
    tilt_ = input.AccelerationX();
    lines.push_back("tilt " + TiltText(tilt_));
  }
  const glm::vec2 screen = input.ScreenSize();
  if (!screen_ || *screen_ != screen) {
    screen_ = screen;
    const long width = std::lround(screen.x), height = std::lround(screen.y);
    if (width > 0 && height > 0) {
      lines.push_back("resolution " + std::to_string(width) + "x" + std::to_string(height));
    }
  }
  pending_ = std::move(lines);
  pendingStep_ = step;
  taps_ = std::move(taps);
}

void InputRecorder::Keys(const std::vector<eng::Input::KeyChange>& changes, std::uint64_t step,
                         std::vector<std::string>& lines,
                         std::vector<std::pair<eng::Key, std::size_t>>& taps) {
  std::vector<eng::Key> seen;
  for (const eng::Input::KeyChange& change : changes) {
    const bool first = std::find(seen.begin(), seen.end(), change.key) == seen.end();
    seen.push_back(change.key);
    const auto tap = std::find_if(taps_.begin(), taps_.end(),
                                  [&](const auto& t) { return t.first == change.key; });
    if (tap != taps_.end()) {
      // Pressed the step before and let go first thing now: a tap, as `key` plays it.
      const bool tapped = !change.down && first && pendingStep_ + 1 == step;
      if (tapped) pending_[tap->second] = std::string("key ") + eng::KeyName(change.key);
      taps_.erase(tap);
      if (tapped) continue;
    }
    if (change.down) taps.emplace_back(change.key, lines.size());
    lines.push_back(std::string(change.down ? "keydown " : "keyup ") + eng::KeyName(change.key));
  }
}

void InputRecorder::Pointers(eng::UiSystem& ui, const std::vector<eng::PointerEvent>& events,
                             std::vector<std::string>& lines) {
  // Presses the game has let go of meanwhile (the turn card, a control gone) end silently.
  std::erase_if(fingers_,
                [&](const Finger& f) { return !f.held || ui.PressedBy(f.id) != f.held.Get(); });
  using Phase = eng::PointerEvent::Phase;
  for (const eng::PointerEvent& event : events) {
    if (event.phase == Phase::Move) continue;  // a held control ends on its lift, not its path
    auto finger = std::find_if(fingers_.begin(), fingers_.end(),
                               [&](const Finger& f) { return f.id == event.pointerId; });
    const eng::UiHit hit = ui.HitTest(event.position);
    if (finger != fingers_.end()) {
      // A lift, or a second down of the same pointer, ends the press: over the control it
      // clicks (release), anywhere else it does not (cancel).
      const bool over = event.phase == Phase::Up && hit.control == finger->held.Get();
      lines.push_back((over ? "release " : "cancel ") + finger->control);
      fingers_.erase(finger);
    }
    if (event.phase != Phase::Down || !hit.control || !hit.control->IsInteractable()) continue;
    const std::string& name = hit.control->Owner().Name();
    const eng::ControlInfo found = ui.FindControl(name);
    if (Nameable(name) && found.control == hit.control && found.Usable()) {
      lines.push_back("press " + name);
      fingers_.push_back({event.pointerId, name, hit.control});
    } else {
      lines.push_back(
          "# a press that the script cannot name (another control of that name, "
          "or one covered at its centre)");
    }
  }
}

void InputRecorder::InBackground(bool background) {
  if (background == background_) return;
  background_ = background;
  between_.push_back(background ? "app pause" : "app resume");
}

void InputRecorder::StreamTo(Out out) {
  out_ = std::move(out);
  sent_ = 0;
  Send();
}

void InputRecorder::Send() {
  if (!out_ || sent_ == text_.size()) return;
  out_(std::string_view(text_).substr(sent_));
  sent_ = text_.size();
}

void InputRecorder::Finish() {
  text_ = Text();
  waited_ = steps_;
  pending_.clear();
  taps_.clear();
  between_.clear();
  Send();
}

std::string InputRecorder::Text() const {
  std::string text = text_;
  std::uint64_t waited = waited_;
  Append(text, waited, pendingStep_, pending_);
  Append(text, waited, steps_, between_);
  if (steps_ > waited) text += "wait " + std::to_string(steps_ - waited) + "\n";
  return text;
}

}  // namespace zx
