#include "app/ScenarioRunner.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "app/Controls.h"
#include "app/Dump.h"
#include "app/GameSession.h"
#include "app/Quoted.h"
#include "engine/ui/UiSystem.h"
#include "services/analytics/AnalyticsManager.h"

namespace zx {
namespace {

// Off every screen: a finger lifted there lands on no control.
constexpr glm::vec2 kNowhere{-1e6f, -1e6f};

bool ParseWhole(const std::string& text, std::int64_t& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return !text.empty() && ec == std::errc() && ptr == end;
}

class Runner {
 public:
  Runner(GameSession& session, const RunLimits& limits, ScenarioView* view)
      : session_(session), limits_(limits), view_(view) {}

  // One frame; false when the run must end (frame limit or quit).
  bool Frame() {
    if (LimitReached()) {
      end_ = RunEnd::FrameLimit;
      return false;
    }
    session_.Step();
    ++frames_;
    // A tapped key is released for the frame after the one that saw it go down.
    for (eng::Key key : tapped_) session_.Engine().GetInput().QueueKey(key, false);
    tapped_.clear();
    if (session_.Quitting()) {
      end_ = RunEnd::GameQuit;
      return false;
    }
    if (view_ && !view_->Show()) {
      end_ = RunEnd::WindowClosed;
      return false;
    }
    return true;
  }

  bool LimitReached() const { return limits_.maxFrames && frames_ >= *limits_.maxFrames; }

  RunOutcome Run(const Script* script) {
    if (!script) {
      while (Frame()) {
        if (!limits_.maxFrames) break;  // without a script or a limit: nothing to do
      }
      return Outcome();
    }
    for (const ScriptCommand& c : script->commands) {
      if (!Execute(*script, c)) return Outcome();
    }
    return Outcome();
  }

 private:
  RunOutcome Outcome() const { return RunOutcome{end_, error_}; }

  bool Fail(const Script& script, const ScriptCommand& c, const std::string& what) {
    error_ = script.name + ":" + std::to_string(c.line) + ": " + what;
    end_ = RunEnd::ScriptError;
    return false;
  }

  // Runs one command; false when the run ends here.
  bool Execute(const Script& script, const ScriptCommand& c) {
    eng::Engine& engine = session_.Engine();
    eng::Input& input = engine.GetInput();
    using Kind = ScriptCommand::Kind;
    switch (c.kind) {
      case Kind::Wait:
        for (std::uint64_t i = 0; i < c.frames; ++i) {
          if (!Frame()) return false;
        }
        return true;
      case Kind::Key:
        input.QueueKey(c.key, true);
        tapped_.push_back(c.key);
        return true;
      case Kind::KeyDown: input.QueueKey(c.key, true); return true;
      case Kind::KeyUp: input.QueueKey(c.key, false); return true;
      case Kind::Click:
      case Kind::Press:
      case Kind::Release:
      case Kind::Cancel: return Pointer(script, c);
      case Kind::Tilt: input.SetAccelerationX(c.value); return true;
      case Kind::AppPause: session_.SetInBackground(true); return true;
      case Kind::AppResume: session_.SetInBackground(false); return true;
      case Kind::AppLowMemory: engine.SendLowMemory(); return true;
      case Kind::AppQuit:
        session_.Quit();
        end_ = RunEnd::GameQuit;
        return false;
      case Kind::Event: LogEvent(c); return true;
      case Kind::Dump:
        if (!WriteDump(session_, c.text)) return Fail(script, c, "cannot write " + Quoted(c.text));
        return true;
      case Kind::Resolution:
        // Headless, the screen is what the script says; a window takes the size and
        // reports its framebuffer from the next frame on.
        if (view_) {
          view_->Resize(c.width, c.height);
        } else {
          input.SetScreenSize(glm::vec2(c.width, c.height));
        }
        return true;
      case Kind::Screenshot: {
        if (!view_) return Fail(script, c, "screenshot needs the window (no --headless)");
        std::string whyNot;
        if (!view_->Screenshot(c.text, whyNot)) return Fail(script, c, "screenshot: " + whyNot);
        return true;
      }
    }
    return true;
  }

  // A finger on a control that `press` put there: each held control has a finger (a pointer
  // id) of its own, as on a phone, until `release` or `cancel` lifts it.
  struct Finger {
    int id = 0;
    std::string control;
    std::uint64_t since = 0;  // the frame count when it went down
  };

  int FreeFinger() const {
    int id = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(),
                       [&](const Finger& f) { return f.id == id; })) {
      ++id;
    }
    return id;
  }

  // click, press, release, cancel.
  bool Pointer(const Script& script, const ScriptCommand& c) {
    using Kind = ScriptCommand::Kind;
    using Phase = eng::PointerEvent::Phase;
    eng::Input& input = session_.Engine().GetInput();
    const eng::UiSystem& ui = eng::UiSystem::Of(session_.Engine());
    // A press the game has let go of since (the turn card, the control gone) holds nothing.
    std::erase_if(fingers_,
                  [&](const Finger& f) { return f.since < frames_ && !ui.PressedBy(f.id); });
    const auto finger = std::find_if(fingers_.begin(), fingers_.end(),
                                     [&](const Finger& f) { return f.control == c.text; });
    if (c.kind == Kind::Cancel || (c.kind == Kind::Release && finger != fingers_.end())) {
      if (finger == fingers_.end()) {
        return Fail(script, c, "cancel " + Quoted(c.text) + ": no press holds it");
      }
      // Lifted where the control is now (it clicks if the finger still reaches it there),
      // or, for cancel and a control gone, far off every screen.
      const eng::ControlInfo where = ui.FindControl(c.text);
      const bool over = c.kind == Kind::Release && where.present && where.visible;
      input.QueuePointer({Phase::Up, finger->id, over ? where.centre : kNowhere});
      fingers_.erase(finger);
      return true;
    }
    const ControlLookup control = FindControl(session_.Engine(), c.text);
    if (!control.usable) return Fail(script, c, control.problem);
    if (c.kind == Kind::Release) {
      // Nothing pressed it: the first finger lifts over it.
      input.QueuePointer({Phase::Up, 0, control.centre});
      return true;
    }
    const int id = FreeFinger();
    input.QueuePointer({Phase::Down, id, control.centre});
    if (c.kind == Kind::Click) {
      input.QueuePointer({Phase::Up, id, control.centre});
    } else {
      fingers_.push_back({id, c.text, frames_});
    }
    return true;
  }

  // An analytics event as the game logs it: whole numbers go as integers, numbers with a
  // point as decimals, anything else as text.
  static void LogEvent(const ScriptCommand& c) {
    Vantorel::Analytics::Parameters parameters;
    for (const auto& [key, text] : c.parameters) {
      std::int64_t whole = 0;
      double number = 0;
      if (ParseWhole(text, whole)) {
        parameters.Set(key, whole);
      } else if (text.find('.') != std::string::npos && ParseDecimal(text, number)) {
        parameters.Set(key, number);
      } else {
        parameters.Set(key, text);
      }
    }
    auto& analytics = Vantorel::Analytics::AnalyticsManager::Instance();
    if (c.parameters.empty()) {
      analytics.LogEvent(c.text);
    } else {
      analytics.LogEvent(c.text, parameters);
    }
  }

  GameSession& session_;
  RunLimits limits_;
  ScenarioView* view_;
  std::uint64_t frames_ = 0;
  std::vector<eng::Key> tapped_;
  std::vector<Finger> fingers_;
  RunEnd end_ = RunEnd::ScriptDone;
  std::string error_;
};

}  // namespace

RunOutcome RunScenario(GameSession& session, const Script* script, const RunLimits& limits,
                       ScenarioView* view) {
  Runner runner(session, limits, view);
  return runner.Run(script);
}

}  // namespace zx
