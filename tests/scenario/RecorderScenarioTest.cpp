// A recording of what the player did (app/Recorder.h) replays to the same game: a session fed
// a player's input frame by frame (a mouse, two fingers at once, keys, tilt, the phone turned
// upright and back, the game sent to the background) is recorded, and the program plays the
// recording headless to the same final state.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/Controls.h"
#include "app/Dump.h"
#include "app/GameSession.h"
#include "app/Recorder.h"
#include "app/Script.h"
#include "engine/core/Engine.h"
#include "tests/determinism/PinnedRide.h"
#include "tests/scenario/ScenarioHarness.h"
#include "tests/support/DumpHash.h"
#include "tests/support/HeadlessSession.h"
#include "tests/support/TempDir.h"

namespace {

using Phase = eng::PointerEvent::Phase;

constexpr const char* kNow = "2026-03-01T08:00:00Z";
constexpr std::uint64_t kSeed = 11;

// A player's hands on a session: what they do at which frame.
class Player {
 public:
  explicit Player(zx::GameSession& session) : session_(session) {}

  using Action = std::function<void()>;
  void At(int frame, Action action) { actions_.emplace(frame, std::move(action)); }
  void Play(int frames) {
    for (int frame = 0; frame < frames; ++frame) {
      const auto [first, last] = actions_.equal_range(frame);
      for (auto it = first; it != last; ++it) it->second();
      session_.Step();
    }
  }

  // A pointer event on a control (at an offset from its centre), or at a point.
  void Pointer(Phase phase, int id, const std::string& control, glm::vec2 offset = {}) {
    const zx::ControlLookup found = zx::FindControl(session_.Engine(), control);
    ASSERT_TRUE(found.usable) << found.problem;
    Input().QueuePointer({phase, id, found.centre + offset});
  }
  // A click within one frame, by the mouse (pointer 0).
  void Click(const std::string& control) {
    Pointer(Phase::Down, 0, control);
    Pointer(Phase::Up, 0, control);
  }
  void PointerAt(Phase phase, int id, glm::vec2 where) { Input().QueuePointer({phase, id, where}); }
  eng::Input& Input() { return session_.Engine().GetInput(); }

 private:
  zx::GameSession& session_;
  std::multimap<int, Action> actions_;
};

TEST(Recorder, APlayersInputRecordedReplaysHeadlessToTheSameState) {
  zxtest::TempDir data;
  zx::InputRecorder recorder;
  std::ostringstream streamed;  // as a file would have it, line by line
  recorder.StreamTo([&](std::string_view lines) { streamed << lines; });
  zx::SessionSettings settings = zxtest::ProgramSettings(data.Path(), kSeed, kNow);
  settings.watcher = &recorder;
  zx::GameSession session(settings);
  Player p(session);
  // The mouse (pointer 0) hovers, then clicks PLAY off its centre, lifting two frames later.
  p.At(100, [&] { p.PointerAt(Phase::Move, 0, {20, 20}); });
  p.At(120, [&] { p.Pointer(Phase::Down, 0, "SetFakeSceneStore", {6, 3}); });
  p.At(122, [&] { p.Pointer(Phase::Up, 0, "SetFakeSceneStore", {6, 3}); });
  // A press on nothing at all, then a click within one frame.
  p.At(135, [&] { p.PointerAt(Phase::Down, 0, {2, 700}); });
  p.At(136, [&] { p.PointerAt(Phase::Up, 0, {2, 700}); });
  p.At(140, [&] {
    p.Pointer(Phase::Down, 0, "CloseTutorialStore");
    p.Pointer(Phase::Up, 0, "CloseTutorialStore");
  });
  p.At(150, [&] { p.Pointer(Phase::Down, 0, "ActiveMoto"); });
  p.At(151, [&] { p.Pointer(Phase::Up, 0, "ActiveMoto"); });
  p.At(160, [&] { p.Pointer(Phase::Down, 0, "CloseTutorialGameplay"); });
  p.At(161, [&] { p.Pointer(Phase::Up, 0, "CloseTutorialGameplay"); });
  // The ride: the keys steer (held, then tapped) ...
  p.At(420, [&] { p.Input().QueueKey(eng::Key::Left, true); });
  p.At(450, [&] { p.Input().QueueKey(eng::Key::Left, false); });
  p.At(460, [&] { p.Input().QueueKey(eng::Key::D, true); });
  p.At(461, [&] { p.Input().QueueKey(eng::Key::D, false); });
  // ... two fingers: one steers right, the other lifts the front wheel and slides off the
  // button before it lets go (no click), then the first lifts over its button.
  p.At(480, [&] { p.Pointer(Phase::Down, 3, "ButtonRight"); });
  p.At(485, [&] { p.Pointer(Phase::Down, 7, "ButtonNitro"); });
  p.At(510, [&] { p.PointerAt(Phase::Move, 7, {640, 100}); });
  p.At(512, [&] { p.PointerAt(Phase::Up, 7, {640, 100}); });
  p.At(520, [&] { p.Pointer(Phase::Up, 3, "ButtonRight"); });
  // The phone tilts (any float, read back exactly), and levels again.
  p.At(530, [&] { p.Input().SetAccelerationX(0.3f); });
  p.At(540, [&] { p.Input().SetAccelerationX(-0.123456789f); });
  p.At(560, [&] { p.Input().SetAccelerationX(0.0f); });
  // To the background and back between two frames; later the phone held upright (the turn
  // card; a touch on it reaches nothing) and turned back.
  p.At(580, [&] {
    session.SetInBackground(true);
    session.SetInBackground(false);
  });
  p.At(600, [&] { p.Input().SetScreenSize({720, 1280}); });
  p.At(620, [&] { p.PointerAt(Phase::Down, 0, {360, 640}); });
  p.At(621, [&] { p.PointerAt(Phase::Up, 0, {360, 640}); });
  p.At(660, [&] { p.Input().SetScreenSize({1280, 720}); });
  // The wheelie held until the bike tips over, the finger lifted after the crash.
  p.At(700, [&] { p.Pointer(Phase::Down, 0, "ButtonNitro"); });
  p.At(1000, [&] { p.PointerAt(Phase::Up, 0, {1200, 650}); });
  // The results: the review question declined, back to the menu, the tilt chosen in the
  // settings, and a second ride steered by tilting, which the exact floats steer alike.
  p.At(1200, [&] { p.Click("CloseReviewPopup"); });
  p.At(1220, [&] { p.Click("Menu"); });
  p.At(1400, [&] { p.Click("OpenSettings"); });
  p.At(1420, [&] { p.Click("ControlAcell"); });
  p.At(1440, [&] { p.Click("CloseSettings"); });
  p.At(1460, [&] { p.Click("SetFakeSceneStore"); });
  p.At(1500, [&] { p.Click("ActiveMoto"); });
  p.At(1800, [&] { p.Input().SetAccelerationX(0.3f); });
  p.At(1830, [&] { p.Input().SetAccelerationX(-0.123456789f); });
  p.At(1870, [&] { p.Input().SetAccelerationX(0.7f); });
  p.At(1890, [&] { p.Input().SetAccelerationX(0.0f); });
  // Meanwhile the stream has whole lines of the recording, up to the latest settled one.
  p.At(1000, [&] {
    const std::string sofar = streamed.str();
    EXPECT_EQ(recorder.Text().rfind(sofar, 0), 0u);
    EXPECT_EQ(sofar.back(), '\n');
    EXPECT_NE(sofar.find("press ButtonNitro\n"), std::string::npos) << sofar;
  });
  p.Play(2000);
  session.Quit();
  const nlohmann::json played = nlohmann::json::parse(zx::DumpText(session));
  const std::string recording = recorder.Text();
  recorder.Finish();
  EXPECT_EQ(streamed.str(), recording);

  // What the recording says, as the script's own commands.
  const char* const kLines[] = {
      "seed 11\n",
      "resolution 1280x720\n",
      "press SetFakeSceneStore\nwait 2\nrelease SetFakeSceneStore\n",
      "press CloseTutorialStore\nrelease CloseTutorialStore\n",
      "keydown Left\nwait 30\nkeyup Left\n",
      "key D\n",
      "press ButtonRight\nwait 5\npress ButtonNitro\n",
      "cancel ButtonNitro\n",
      "release ButtonRight\n",
      "tilt 0.3\n",
      "tilt -0.12345679\n",
      "tilt 0\n",
      "app pause\napp resume\n",
      "resolution 720x1280\n",
      "press ControlAcell\nrelease ControlAcell\n",
      "tilt 0.7\n",
  };
  for (const char* line : kLines) {
    EXPECT_NE(recording.find(line), std::string::npos) << line << "in:\n" << recording;
  }
  EXPECT_EQ(played["runState"], "play");
  EXPECT_EQ(played["rider"]["controlmode"], "acell");
  EXPECT_EQ(played["prefs"]["QB_highscore"].get<int>() > 0, true);  // the first ride crashed

  zxtest::Scenario replay;
  const auto result = replay.Run(recording, std::string("--now ") + kNow);
  ASSERT_EQ(result.exitCode, 0) << result.output << "\n" << recording;
  EXPECT_EQ(result.dump["frame"], played["frame"]);
  EXPECT_EQ(zxtest::DumpHash(result.dump), zxtest::DumpHash(played))
      << "played:\n"
      << zxtest::SimulationState(played).dump(1) << "\nreplayed:\n"
      << zxtest::SimulationState(result.dump).dump(1) << "\nrecording:\n"
      << recording;
}

// A player's second day: saved coins, two bikes and the tilt mode, the reminders the first
// day left. Recorded with a clock of its own, the recording replays to the same state from
// any data folder and leaves that folder's progress alone.
TEST(Recorder, ARecordingStartsFromTheProgressRemindersAndClockItWasMadeFrom) {
  zxtest::Scenario player;
  player.WritePrefs({{"QB_coins", 40000},
                     {"QB_highscore", 900},
                     {"QB_mymotos", "0, 1"},
                     {"QB_actualmoto", 1},
                     {"QB_tutorialstore", "store"},
                     {"QB_tutorialgameplay", "gameplay"},
                     {"MusicVolume", 1},
                     {"control", 1}});
  // The first day goes to the background and quits: its reminders stay scheduled.
  ASSERT_EQ(player.Run("wait 2s\napp pause\nwait 1\n", "--now 2026-04-01T20:00:00Z").exitCode, 0);
  zxtest::TempDir work;
  const auto recording = work.Path() / "recording.txt";
  const auto result = player.Run(
      "wait 2s\nclick SetFakeSceneStore\nwait 2\nclick MotoLeft\nwait 1\nclick MotoRight\n"
      "wait 1\nclick ActiveMoto\nwait 5s\ntilt 0.4\nwait 1s\ntilt 0\npress ButtonNitro\n"
      "wait 8s\nclick CloseReviewPopup\nwait 1s\nclick Menu\nwait 2s\napp pause\nwait 1\n",
      "--seed 4 --now 2026-04-02T18:30:00.25Z --record '" + recording.string() + "'");
  ASSERT_EQ(result.exitCode, 0) << result.output;
  const nlohmann::json& played = result.dump;
  EXPECT_EQ(played["prefs"]["QB_actualmoto"], 1);  // it rode the saved second bike
  EXPECT_GT(played["prefs"]["QB_coins"].get<int>(), 40000);
  // The first day's reminders took the ids up to 16.
  EXPECT_GT(played["services"]["notifications"]["pending"][0]["id"].get<int>(), 16);

  std::ifstream in(recording);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("\nseed 4\nnow 2026-04-02T18:30:00.25Z\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nprefs {"), std::string::npos) << text;
  EXPECT_NE(text.find("\nreminders {"), std::string::npos) << text;

  // From a new folder, and from one with progress of its own, which stays as it was.
  zxtest::Scenario fresh, other;
  const nlohmann::json otherPrefs = {{"QB_coins", 77}};
  other.WritePrefs(otherPrefs);
  for (const zxtest::Scenario* replay : {&fresh, &other}) {
    const auto replayed = replay->RunFile(recording);
    ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_EQ(zxtest::DumpHash(replayed.dump), zxtest::DumpHash(played))
        << "played:\n"
        << zxtest::SimulationState(played).dump(1) << "\nreplayed:\n"
        << zxtest::SimulationState(replayed.dump).dump(1);
    EXPECT_FALSE(std::filesystem::exists(replay->DataDir() / "notifications.json"));
  }
  EXPECT_FALSE(std::filesystem::exists(fresh.DataDir() / "prefs.json"));
  EXPECT_EQ(other.ReadPrefs(), otherPrefs);
}

// A game on a screen (a window, a page) says yes to the review question and rates the game
// on the store's card, which only a screen shows: the headless replay opens the same card.
TEST(Recorder, AGameOnAScreenThatRatedOnTheStoresCardReplaysHeadless) {
  zxtest::TempDir data;
  zx::InputRecorder recorder;
  zx::SessionSettings settings = zxtest::ProgramSettings(data.Path(), kSeed, kNow);
  settings.onScreen = true;
  settings.watcher = &recorder;
  zx::GameSession session(settings);
  Player p(session);
  p.At(120, [&] { p.Click("SetFakeSceneStore"); });
  p.At(140, [&] { p.Click("CloseTutorialStore"); });
  p.At(150, [&] { p.Click("ActiveMoto"); });
  p.At(160, [&] { p.Click("CloseTutorialGameplay"); });
  p.At(500, [&] { p.Pointer(Phase::Down, 0, "ButtonNitro"); });
  p.At(1000, [&] { p.PointerAt(Phase::Up, 0, {1200, 650}); });
  p.At(1200, [&] { p.Click("Review"); });
  p.At(1230, [&] { p.Click("SetReviewStars2"); });
  p.At(1235, [&] { p.Click("SetReviewStars4"); });
  p.At(1240, [&] { p.Click("SubmitStoreReview"); });
  p.Play(1300);
  session.Quit();
  const nlohmann::json played = nlohmann::json::parse(zx::DumpText(session));
  const std::string recording = recorder.Text();
  EXPECT_NE(recording.find("\nonscreen\n"), std::string::npos) << recording;
  EXPECT_NE(recording.find("press SetReviewStars4\nrelease SetReviewStars4\n"), std::string::npos);
  const nlohmann::json& review = played["services"]["review"];
  EXPECT_EQ(review["flow"], "completed");
  const nlohmann::json submit = {{"call", "submit"}, {"stars", 4}};
  EXPECT_NE(std::find(review["calls"].begin(), review["calls"].end(), submit),
            review["calls"].end())
      << review.dump(1);

  zxtest::Scenario replay;
  const auto result = replay.Run(recording, "");
  ASSERT_EQ(result.exitCode, 0) << result.output << "\n" << recording;
  EXPECT_EQ(zxtest::DumpHash(result.dump), zxtest::DumpHash(played))
      << "played:\n"
      << zxtest::SimulationState(played).dump(1) << "\nreplayed:\n"
      << zxtest::SimulationState(result.dump).dump(1);
}

// The program writes its recording as the game goes: read while the game still plays, and
// again once the program is killed, it is a script that replays to the state of the moment
// its last line was played.
TEST(Recorder, AKilledProgramKeepsItsRecordingUpToItsLastLine) {
  zxtest::TempDir work, data;
  const auto ride = work.Path() / "ride.txt", recording = work.Path() / "recording.txt";
  const auto moment = work.Path() / "moment.json", replayed = work.Path() / "replayed.json";
  {
    // The pinned ride, a dump of the moment it ends, then a day of waiting: the kill comes
    // in it.
    std::ifstream in(zxtest::PinnedRideScript());
    std::ofstream(ride) << in.rdbuf() << "dump " << moment.string() << "\nwait 86400s\n";
  }
  const pid_t game = fork();
  ASSERT_GE(game, 0);
  if (game == 0) {
    execl(ZEPHYRAX_BINARY, ZEPHYRAX_BINARY, "--headless", "--data-dir", data.Path().c_str(),
          "--script", ride.c_str(), "--record", recording.c_str(), "--now", kNow, nullptr);
    _exit(127);
  }
  nlohmann::json atTheEnd;
  for (int tries = 0; tries < 1200 && !atTheEnd.is_object(); ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::ifstream in(moment);
    if (in) atTheEnd = nlohmann::json::parse(in, nullptr, false);
  }
  const auto read = [&] {
    std::ifstream in(recording);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  const std::string whilePlaying = read();
  kill(game, SIGKILL);
  int status = 0;
  waitpid(game, &status, 0);
  ASSERT_TRUE(atTheEnd.is_object()) << "the game did not reach the end of the ride";
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(read(), whilePlaying);  // nothing of it was lost with the program
  EXPECT_NE(whilePlaying.find("press CloseReviewPopup\nrelease CloseReviewPopup\n"),
            std::string::npos)
      << whilePlaying;

  // Played to its last line, and on to the moment of the dump, the replay is where the game was.
  std::string error;
  const auto script = zx::ParseScript("recording.txt", whilePlaying, error);
  ASSERT_TRUE(script) << error;
  std::uint64_t frames = 0;
  for (const zx::ScriptCommand& c : script->commands) {
    if (c.kind == zx::ScriptCommand::Kind::Wait) frames += c.frames;
  }
  const auto momentFrame = atTheEnd["frame"].get<std::uint64_t>();
  ASSERT_LE(frames, momentFrame);
  zxtest::Scenario replay;
  const auto result = replay.Run(whilePlaying + "wait " + std::to_string(momentFrame - frames) +
                                     "\ndump " + replayed.string() + "\n",
                                 "");
  ASSERT_EQ(result.exitCode, 0) << result.output;
  std::ifstream in(replayed);
  EXPECT_EQ(zxtest::DumpHash(nlohmann::json::parse(in)), zxtest::DumpHash(atTheEnd));
}

TEST(Recorder, ACancelNeedsAPressAndAReleaseReachesAControlNoLongerUsable) {
  zxtest::Scenario game;
  auto result = game.Run("wait 2s\ncancel SetFakeSceneStore\n");
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_NE(result.output.find("scenario.txt:2: cancel \"SetFakeSceneStore\": no press holds it"),
            std::string::npos)
      << result.output;
  // The wheelie held through the crash: the dimmed button still lets go of its finger.
  result = game.Run(
      "wait 2s\nclick SetFakeSceneStore\nwait 2\nclick CloseTutorialStore\nwait 1\n"
      "click ActiveMoto\nwait 1\nclick CloseTutorialGameplay\nwait 4s\npress ButtonNitro\n"
      "wait 3s\nrelease ButtonNitro\nwait 1\n");
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_TRUE(result.dump["rider"]["crashed"].get<bool>());
}

TEST(Recorder, WritesEveryTiltSoThatItReadsBackAsTheSameFloat) {
  for (const float g : {0.3f, -0.123456789f, 2.0f, -2.0f, 1e-7f, 0.1f + 0.2f, 1.9999999f,
                        16777215.0f / 16777216.0f}) {
    const std::string text = zx::TiltText(g);
    EXPECT_EQ(text.find_first_of("eE"), std::string::npos) << text;
    double back = 0;
    ASSERT_TRUE(zx::ParseDecimal(text, back)) << text;
    EXPECT_EQ(static_cast<float>(back), g) << text;
  }
}

}  // namespace
