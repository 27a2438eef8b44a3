#include "app/Autopilot.h"

#include <fstream>
#include <limits>
#include <optional>
#include <sstream>

#include "app/AutopilotDriver.h"
#include "app/Controls.h"
#include "app/GameSession.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Label.h"
#include "game/data/NumberRules.h"
#include "game/garage/GarageNumbers.h"
#include "game/run/CrabMovement.h"
#include "game/run/GameManager.h"
#include "game/run/ResultManager.h"
#include "game/run/UI_Manager.h"

namespace zx {
namespace {

constexpr double kToMenuSeconds = 30.0;   // boot and loading
constexpr double kStepSeconds = 10.0;     // a screen change, the countdown
constexpr double kResultsSeconds = 15.0;  // crash to results (3.5 s) with room to spare
constexpr double kAfterResults = 2.5;     // the results' counter is raised 2 s after them

// The process's memory figures from /proc/self/status, in kB (0 where there is none).
void ReadMemory(long& peakKb, long& residentKb) {
  peakKb = residentKb = 0;
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    std::istringstream fields(line);
    std::string key;
    long value = 0;
    fields >> key >> value;
    if (key == "VmHWM:") peakKb = value;
    if (key == "VmRSS:") residentKb = value;
  }
}

// A number the results show, as the label writes it: the coins grouped by three ("31,397"),
// the scores plain. Null when the label is missing or shows no such number.
std::optional<int> LabelNumber(const eng::Ref<eng::Label>& label, bool grouped) {
  const eng::Label* shown = label.Get();
  if (!shown) return std::nullopt;
  const std::string& text = shown->Text();
  if (!grouped) return NumberRules::ReadInteger(text);
  const std::optional<std::int64_t> count = garage::ReadGroupedCount(text);
  if (!count || *count < std::numeric_limits<int>::min() ||
      *count > std::numeric_limits<int>::max()) {
    return std::nullopt;
  }
  return static_cast<int>(*count);
}

class Pilot {
 public:
  Pilot(GameSession& session, const AutopilotOptions& options, std::FILE* out)
      : session_(session), engine_(session.Engine()), options_(options), out_(out) {}

  AutopilotResult Play() {
    if (!WaitFor(kToMenuSeconds, "the menu", [this] {
          return GameManager::fakescene == Fakescene::menu && Usable("SetFakeSceneStore");
        })) {
      return result_;
    }
    if (!Click("SetFakeSceneStore") || !WaitFor(kStepSeconds, "the garage", [this] {
          return Usable("ActiveMoto") || Usable("CloseTutorialStore");
        })) {
      return result_;
    }
    // The tutorial pages of a first launch are closed as a player would.
    if (Usable("CloseTutorialStore") && !Click("CloseTutorialStore")) return result_;
    if (!Click("ActiveMoto")) return result_;
    if (Usable("CloseTutorialGameplay") && !Click("CloseTutorialGameplay")) return result_;
    for (std::uint64_t run = 1; run <= options_.runs; ++run) {
      if (!Ride(static_cast<int>(run))) return result_;
      if (run < options_.runs && !Click("PlayAgain")) return result_;
    }
    return result_;
  }

 private:
  bool Fail(const std::string& why) {
    result_.ok = false;
    result_.error = why;
    return false;
  }

  bool Usable(const char* control) { return ControlUsable(engine_, control); }

  // One frame; false when the game quit or the frame said stop.
  bool Frame() {
    if (!options_.frame) {
      session_.Step();
    } else if (!options_.frame()) {
      return false;
    }
    if (session_.Quitting()) return Fail("the game quit");
    return true;
  }

  template <class Done>
  bool WaitFor(double seconds, const char* what, Done done) {
    for (std::uint64_t i = 0, n = eng::Time::FramesFor(seconds); i < n; ++i) {
      if (done()) return true;
      if (!Frame()) return false;
    }
    return done() || Fail(std::string("gave up waiting for ") + what);
  }

  // A tap on the control, taken in by the next frame.
  void Tap(const ControlLookup& control) {
    using Phase = eng::PointerEvent::Phase;
    engine_.GetInput().QueuePointer({Phase::Down, 0, control.centre});
    engine_.GetInput().QueuePointer({Phase::Up, 0, control.centre});
  }

  bool Click(const char* control) {
    const ControlLookup lookup = FindControl(engine_, control);
    if (!lookup.usable) return Fail(lookup.problem);
    Tap(lookup);
    return Frame();
  }

  // The results as a player takes them: what opens over them (the review popup, a test ad)
  // is closed, one tap a frame, until play-again can be pressed.
  bool ResultsClear() {
    for (const char* cover : {"CloseReviewPopup", "CloseAd"}) {
      // Asked first without a "why not" text: the frame of the crash allocates nothing.
      if (!Usable(cover)) continue;
      Tap(FindControl(engine_, cover));
      return false;
    }
    return Usable("PlayAgain");
  }

  void Hold(eng::Key key, bool down, bool& held) {
    if (down == held) return;
    engine_.GetInput().QueueKey(key, down);
    held = down;
  }
  void ReleaseAll() {
    Hold(eng::Key::Left, false, left_);
    Hold(eng::Key::Right, false, right_);
    Hold(eng::Key::Up, false, wheelie_);
    Hold(eng::Key::Down, false, brake_);
  }

  bool Ride(int index) {
    if (!WaitFor(kStepSeconds, "the run to start",
                 [] { return GameManager::gamecontroller == GameController::play; })) {
      return false;
    }
    driver_.Reset();
    GameManager* flow = engine_.FindComponent<GameManager>();
    const eng::Ref<CrabMovement> bound = flow ? flow->GetPlayer() : nullptr;
    if (!bound) return Fail("the run started without a rider");
    std::uint64_t playFrames = 0;
    bool cut = false;
    const std::uint64_t limit = eng::Time::FramesFor(options_.maxRunSeconds);
    // Ride until the crash; the limit (and a margin for the forced crash) bounds it.
    while (!bound->Crashed()) {
      if (GameManager::gamecontroller == GameController::play) {
        ++playFrames;
        cut = cut || playFrames >= limit;
        const RideDriver::Command c = driver_.Decide(engine_, *bound, cut);
        Hold(eng::Key::Left, c.steer < 0, left_);
        Hold(eng::Key::Right, c.steer > 0, right_);
        Hold(eng::Key::Up, c.wheelie, wheelie_);
        Hold(eng::Key::Down, c.brake, brake_);
      }
      if (!Frame()) return false;
      if (!bound) return Fail("the rider went away during the run");
      if (playFrames > limit + eng::Time::FramesFor(kStepSeconds)) {
        return Fail("the run did not end after the time limit");
      }
    }
    ReleaseAll();
    AutopilotRun run;
    run.index = index;
    run.seconds = static_cast<double>(playFrames) * eng::Time::kStepSeconds;
    run.end = cut ? "cut" : bound->FirstDeath() == DeathTypes::front ? "front" : "back";
    if (const UI_Manager* hud = engine_.FindComponent<UI_Manager>()) {
      run.nearMisses = hud->tally.nearMisses;
      run.wheelies = hud->tally.wheelies;
      run.topSpeeds = hud->tally.topSpeeds;
    }
    if (!WaitFor(kResultsSeconds, "the results", [this] { return ResultsClear(); })) {
      return false;
    }
    const ResultManager* results = engine_.FindComponent<ResultManager>();
    if (!results) return Fail("the results have no manager");
    const struct {
      const eng::Ref<eng::Label>& label;
      const char* name;
      bool grouped;
      int& into;
    } shown[] = {{results->scorelabel, "score", false, run.score},
                 {results->scorebonusLabel, "bonus", false, run.bonus},
                 {results->coinsLabel, "coins", true, run.coins},
                 {results->highscorelabel, "highscore", false, run.highscore}};
    for (const auto& number : shown) {
      const std::optional<int> value = LabelNumber(number.label, number.grouped);
      if (!value) return Fail(std::string("the results show no ") + number.name);
      number.into = *value;
    }
    // The results count themselves a little later; play again only after that.
    for (std::uint64_t i = 0, n = eng::Time::FramesFor(kAfterResults); i < n; ++i) {
      if (!Frame()) return false;
    }
    if (!WaitFor(kStepSeconds, "the results to clear", [this] { return ResultsClear(); })) {
      return false;
    }
    ReadMemory(run.peakKb, run.residentKb);
    result_.runs.push_back(run);
    if (out_) {
      std::fprintf(out_, "%s\n", FormatRun(run).c_str());
      std::fflush(out_);
    }
    return true;
  }

  GameSession& session_;
  eng::Engine& engine_;
  AutopilotOptions options_;
  std::FILE* out_;
  RideDriver driver_;
  AutopilotResult result_;
  bool left_ = false;
  bool right_ = false;
  bool wheelie_ = false;
  bool brake_ = false;
};

}  // namespace

std::string FormatRun(const AutopilotRun& run) {
  char line[320];
  std::snprintf(line, sizeof(line),
                "run %d: score %d, bonus %d, coins %d, highscore %d, %.1f s, near misses %d, "
                "wheelies %d, top speeds %d, ended %s (peak %ld kB, resident %ld kB)",
                run.index, run.score, run.bonus, run.coins, run.highscore, run.seconds,
                run.nearMisses, run.wheelies, run.topSpeeds, run.end.c_str(), run.peakKb,
                run.residentKb);
  return line;
}

AutopilotResult RunAutopilot(GameSession& session, const AutopilotOptions& options,
                             std::FILE* out) {
  Pilot pilot(session, options, out);
  return pilot.Play();
}

}  // namespace zx
