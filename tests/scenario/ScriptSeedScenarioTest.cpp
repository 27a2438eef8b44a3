// A script that names its seed plays with it: the program run on the pinned ride ends in the
// state the in-process run pins (tests/determinism), whatever --seed says. The other start
// lines (now, prefs, reminders) are read as strictly, and prefs carries any stored text.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/Recorder.h"
#include "app/Script.h"
#include "engine/prefs/PrefsFileFormat.h"
#include "tests/determinism/PinnedRide.h"
#include "tests/scenario/ScenarioHarness.h"
#include "tests/support/DumpHash.h"

namespace {

using zxtest::Scenario;

// Reads the whole file at once, because Run takes the script as text and writes its own copy into
// the work folder. A file that cannot be opened gives an empty text, not an error here.
std::string PinnedRideText() {
  std::ifstream in(zxtest::PinnedRideScript());
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A script the program refuses (exit 2), with the message that names the line.
struct RefusedScript {
  const char* script;
  // Looked for anywhere in the output, so the start of a message is enough. It begins with
  // scenario.txt because Run saves every script under that name.
  const char* message;
};

// Takes the array by reference so that N is deduced and the loop knows its length.
template <std::size_t N>
void ExpectEachRefused(const RefusedScript (&cases)[N]) {
  for (const RefusedScript& c : cases) {
    // A new game for each case, so no data folder carries over to the next one.
    Scenario game;
    const auto result = game.Run(c.script);
    EXPECT_EQ(result.exitCode, 2) << c.script;
    EXPECT_NE(result.output.find(c.message), std::string::npos) << c.script << result.output;
  }
}

TEST(ScriptSeed, TheProgramPlaysThePinnedRideToItsPinnedStateWhateverSeedItIsGiven) {
  // The leading space parts it from the seed flag it is appended to; with an empty flag it does no
  // harm.
  const std::string now = std::string(" --now ") + zxtest::kPinnedRideNow;
  // The empty string replaces Run's default flags, so that round passes no --seed at all.
  for (const char* seed : {"--seed 1", "--seed 7", ""}) {
    Scenario game;
    const auto result = game.Run(PinnedRideText(), seed + now);
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(zxtest::DumpHash(result.dump), zxtest::kPinnedRideHash) << "with " << seed;
  }
}

TEST(ScriptSeed, ComesOnceBeforeEveryOtherCommandAndIsAWholeNumber) {
  const RefusedScript cases[] = {
      {"wait 1\nseed 3\n", "scenario.txt:2: seed comes once, before every other command"},
      {"seed 3\nseed 4\n", "scenario.txt:2: seed comes once, before every other command"},
      {"seed -3\n", "scenario.txt:1: seed takes a whole number, e.g. seed 7"},
      {"seed\n", "scenario.txt:1: seed takes a whole number, e.g. seed 7"},
      {"seed 3 4\n", "scenario.txt:1: seed takes a whole number, e.g. seed 7"},
  };
  ExpectEachRefused(cases);
}

TEST(ScriptStart, LinesComeOnceBeforeEveryOtherCommandAndSayWhatTheyCarry) {
  const RefusedScript cases[] = {
      {"wait 1\nnow 2026-01-01T00:00:00Z\n",
       "scenario.txt:2: now comes once, before every other command"},
      {"prefs {}\nseed 2\nprefs {}\n", "scenario.txt:3: prefs comes once, before every other"},
      {"reminders {}\nclick Menu\nreminders {}\n",
       "scenario.txt:3: reminders comes once, before every other"},
      {"now 2026-13-01T00:00:00Z\n", "scenario.txt:1: now takes a UTC time"},
      {"now\n", "scenario.txt:1: now takes a UTC time"},
      {"prefs {\"QB_coins\": 1.5}\n", "scenario.txt:1: prefs takes the saved progress as one"},
      {"prefs [1, 2]\n", "scenario.txt:1: prefs takes the saved progress as one"},
      {"prefs {\"QB_coins\": \"#\"}\n", "scenario.txt:1: prefs takes the saved progress"},
      {"prefs\n", "scenario.txt:1: prefs takes the saved progress as one"},
      {"reminders \"pending\"\n", "scenario.txt:1: reminders takes the reminders' schedule"},
  };
  ExpectEachRefused(cases);
}

TEST(ScriptStart, APrefsLineCarriesEveryStoredTextAndNumberOnOneLine) {
  // The smallest int is written as a subtraction because 2147483648 does not fit an int. The NUL
  // is appended as a std::string of length 1, since a C string would end at it.
  const eng::prefsfile::Values values = {
      {"QB_coins", -2147483647 - 1},
      {"name # with a comment sign", "# and \"quotes\", a \\ and\na line break\tand a tab"},
      {"accents",
       "\xC3\xA9\xE2\x98\x85 and a lone surrogate \xED\xA0\x80 and a NUL " + std::string(1, '\0')},
      {"blanks", "  two  spaces  "},
      {"", ""},
  };
  const std::string line = zx::JsonStartLine("prefs", eng::prefsfile::Format(values));
  // A raw "#" or line break would cut the JSON short when the script is read, so both must come
  // out escaped.
  EXPECT_EQ(line.find_first_of("#\n"), std::string::npos) << line;
  std::string error;
  const auto script = zx::ParseScript("start.txt", "seed 3\n" + line + "\nwait 1\n", error);
  ASSERT_TRUE(script) << error;
  ASSERT_TRUE(script->prefs);
  EXPECT_EQ(*script->prefs, values);
  // Only "wait 1" counts: seed and prefs are kept apart from the commands.
  EXPECT_EQ(script->commands.size(), 1u);
}

}  // namespace
