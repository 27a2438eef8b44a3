/*
 * Turns the text of a scenario script into a Script, without running any of it. LoadScript reads
 * the file and hands its text to ParseScript, which takes one line at a time, cuts the comment,
 * splits the rest into words and then either fills a start field or appends one command. The first
 * bad line ends the parse: the caller gets no Script, only an error that begins with the script's
 * name and line number. Names of controls are not checked here, since they mean something only
 * once the game runs.
 */
#include "app/Script.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/Quoted.h"
#include "engine/core/Time.h"
#include "engine/prefs/DurableFile.h"
#include "platform/NumberText.h"

namespace zx {
namespace {

// Splits on runs of white space, so indents, tabs and the \r of a Windows line end vanish. There
// is no quoting: an argument such as a file name cannot hold a blank.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// The frame counterpart of the limit in seconds, at 60 frames a second: 86400 s gives 5184000
// frames.
constexpr std::uint64_t kMostWaitFrames =
    static_cast<std::uint64_t>(eng::Time::kMostSeconds * 60.0);

// The whole text must be digits and fit 64 bits. On false, `out` may still have been written:
// "12x" leaves 12 there, so callers must look at the result first.
bool ParseDigits(const std::string& text, std::uint64_t& out) {
  if (text.empty() || text[0] < '0' || text[0] > '9') return false;  // no sign
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

}  // namespace

// The scan lets through forms such as -0.3, .5 and 5. and stops 1e3 or a second point; the shared
// reader then has the last word on the value.
bool ParseDecimal(const std::string& text, double& out) {
  // Our own grammar first: the shared reader also takes exponents, "NaN" and blanks.
  std::size_t i = text.size() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
  bool digits = false, point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      digits = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  // Without `digits`, a lone sign or point would get past the scan.
  return digits && plat::ParseDouble(text, out) == plat::NumberParse::Ok;
}

std::optional<Script> ParseScript(const std::string& name, const std::string& text,
                                  std::string& error) {
  Script script;
  script.name = name;
  std::istringstream in(text);
  int lineNumber = 0;
  for (std::string line; std::getline(in, line);) {
    // Counted before blank and comment lines are skipped, so that errors name the line an editor
    // shows.
    ++lineNumber;
    if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    const std::vector<std::string> w = Words(line);
    if (w.empty()) continue;
    auto fail = [&](const std::string& what) {
      error = name + ":" + std::to_string(lineNumber) + ": " + what;
      return std::nullopt;
    };
    ScriptCommand c;
    c.line = lineNumber;
    const std::string& verb = w[0];
    const std::size_t args = w.size() - 1;
    auto needs = [&](std::size_t n) { return args == n; };

    if (verb == "seed" || verb == "now" || verb == "onscreen" || verb == "prefs" ||
        verb == "reminders") {
      // Start lines are read before the game starts, so they come before anything the game
      // would see, each once.
      const bool again = verb == "seed"       ? script.seed.has_value()
                         : verb == "now"      ? script.now.has_value()
                         : verb == "onscreen" ? script.onScreen
                         : verb == "prefs"    ? script.prefs.has_value()
                                              : script.reminders.has_value();
      // Only the other commands are appended to `commands`, so its being empty means the game has
      // been given nothing yet: "seed 7" after "wait 1" is refused.
      if (!script.commands.empty() || again) {
        return fail(verb +
                    " comes once, before every other command (but the other start lines: "
                    "seed, now, onscreen, prefs, reminders)");
      }
      // The rest of the line, blanks and all, for the lines that carry JSON.
      const std::string rest = line.substr(line.find(verb) + verb.size());
      if (verb == "seed") {
        std::uint64_t seed = 0;
        if (!needs(1) || !ParseDigits(w[1], seed)) {
          return fail("seed takes a whole number, e.g. seed 7");
        }
        script.seed = seed;
      } else if (verb == "now") {
        // A wrong number of words and an unreadable time both leave this empty and share one
        // message.
        script.now = needs(1) ? eng::ParseUtcTime(w[1]) : std::nullopt;
        if (!script.now) {
          return fail("now takes a UTC time such as 2025-03-01T12:00:00Z (years 1970 to 2199)");
        }
      } else if (verb == "onscreen") {
        if (!needs(0)) return fail("onscreen takes nothing");
        script.onScreen = true;
      } else if (verb == "prefs") {
        eng::prefsfile::ParsedText parsed = eng::prefsfile::Parse(rest);
        if (!parsed.Good()) {
          return fail(
              "prefs takes the saved progress as one line of JSON, an object of whole "
              "numbers and texts (" +
              parsed.problem + ")");
        }
        script.prefs = std::move(parsed.values);
      } else {
        // With exceptions off, broken JSON gives a discarded value, which is no object, so one
        // test catches both bad syntax and a wrong type.
        if (!nlohmann::json::parse(rest, nullptr, false).is_object()) {
          return fail("reminders takes the reminders' schedule as one line of JSON, an object");
        }
        // Kept as text, not as the parsed value, which served only as a check.
        script.reminders = rest;
      }
      continue;
    } else if (verb == "wait") {
      if (!needs(1)) return fail("wait takes one value: frames (wait 30) or seconds (wait 1.5s)");
      c.kind = ScriptCommand::Kind::Wait;
      // Digits only, no sign: frames ("30") or seconds ("1.5s"), at most a day of either.
      const std::string& v = w[1];
      // The size test keeps a lone "s" from counting as a number of seconds.
      const bool inSeconds = v.size() > 1 && v.back() == 's';
      const std::string number = inSeconds ? v.substr(0, v.size() - 1) : v;
      double seconds = 0;
      // The first character is tested here because ParseDecimal alone would let a sign or a
      // leading point through: 0.5s is taken, .5s is not. Without the s, 1.5 fails too, as
      // ParseDigits stops at the point.
      const bool read = !number.empty() && number[0] >= '0' && number[0] <= '9' &&
                        (inSeconds ? ParseDecimal(number, seconds) : ParseDigits(number, c.frames));
      if (!read) {
        return fail("wait takes a whole number of frames or seconds ending in s, not " + Quoted(v));
      }
      // Checked before the conversion below, so FramesFor gets at most the limit.
      if (inSeconds ? seconds > eng::Time::kMostSeconds : c.frames > kMostWaitFrames) {
        return fail("wait takes at most a day (86400s or " + std::to_string(kMostWaitFrames) +
                    " frames), not " + Quoted(v));
      }
      // A wait given in frames needs no step here: ParseDigits has already written c.frames.
      if (inSeconds) c.frames = eng::Time::FramesFor(seconds);
    } else if (verb == "key" || verb == "keydown" || verb == "keyup") {
      if (!needs(1)) return fail(verb + " takes one key name");
      c.kind = verb == "key"       ? ScriptCommand::Kind::Key
               : verb == "keydown" ? ScriptCommand::Kind::KeyDown
                                   : ScriptCommand::Kind::KeyUp;
      if (!eng::ParseKeyName(w[1], c.key)) return fail("unknown key " + Quoted(w[1]));
    } else if (verb == "click" || verb == "press" || verb == "release" || verb == "cancel") {
      if (!needs(1)) return fail(verb + " takes one control name");
      c.kind = verb == "click"     ? ScriptCommand::Kind::Click
               : verb == "press"   ? ScriptCommand::Kind::Press
               : verb == "release" ? ScriptCommand::Kind::Release
                                   : ScriptCommand::Kind::Cancel;
      // Stored unchecked. The runner looks the control up when it reaches the command, so a script
      // may name one that appears only later in the game.
      c.text = w[1];
    } else if (verb == "tilt") {
      double g = 0;
      if (!needs(1) || !ParseDecimal(w[1], g)) {
        return fail("tilt takes a number in g, e.g. tilt -0.3");
      }
      c.kind = ScriptCommand::Kind::Tilt;
      // TiltText picks its decimals for just this reading, to a double and then to a float, so a
      // recorded tilt comes back exactly.
      c.value = static_cast<float>(g);
    } else if (verb == "app") {
      if (!needs(1)) return fail("app takes pause, resume, lowmemory or quit");
      if (w[1] == "pause") {
        c.kind = ScriptCommand::Kind::AppPause;
      } else if (w[1] == "resume") {
        c.kind = ScriptCommand::Kind::AppResume;
      } else if (w[1] == "lowmemory") {
        c.kind = ScriptCommand::Kind::AppLowMemory;
      } else if (w[1] == "quit") {
        c.kind = ScriptCommand::Kind::AppQuit;
      } else {
        return fail("app takes pause, resume, lowmemory or quit, not " + Quoted(w[1]));
      }
    } else if (verb == "dump" || verb == "screenshot") {
      if (!needs(1)) return fail(verb + " takes one file name");
      c.kind = verb == "dump" ? ScriptCommand::Kind::Dump : ScriptCommand::Kind::Screenshot;
      c.text = w[1];
    } else if (verb == "resolution") {
      Resolution size;
      if (!needs(1) || !ParseResolution(w[1], size)) {
        return fail("resolution takes WIDTHxHEIGHT in pixels, e.g. resolution 390x844");
      }
      c.kind = ScriptCommand::Kind::Resolution;
      c.width = size.width;
      c.height = size.height;
    } else if (verb == "event") {
      if (args < 1) return fail("event takes a name and KEY=VALUE parameters");
      c.kind = ScriptCommand::Kind::Event;
      c.text = w[1];
      for (std::size_t i = 2; i < w.size(); ++i) {
        // The first '=' splits, so a=b=c gives the key a and the value b=c, and a= gives an empty
        // value; =b is refused for want of a key. Values stay text here, and the runner's LogEvent
        // decides their type.
        const auto eq = w[i].find('=');
        if (eq == std::string::npos || eq == 0) {
          return fail("event parameter " + Quoted(w[i]) + " is not KEY=VALUE");
        }
        c.parameters.emplace_back(w[i].substr(0, eq), w[i].substr(eq + 1));
      }
    } else {
      return fail("unknown command " + Quoted(verb));
    }
    // Start lines never get here, so from the first command appended on, any later start line is
    // an error.
    script.commands.push_back(std::move(c));
  }
  // A text with nothing but blanks and comments is a valid script with no commands.
  return script;
}

std::optional<Script> LoadScript(const std::filesystem::path& file, std::string& error) {
  std::string text, problem;
  switch (eng::durable::ReadRegularFile(file, kMostScriptBytes, text, problem)) {
    // The path becomes the script's name, so parse errors read FILE:LINE. The failures below
    // concern the file as a whole and carry no line number.
    case eng::durable::ReadResult::Ok: return ParseScript(file.string(), text, error);
    case eng::durable::ReadResult::Missing: error = file.string() + ": no such script"; break;
    case eng::durable::ReadResult::Unreadable: error = problem + ": cannot read the script"; break;
    case eng::durable::ReadResult::Unsuitable:
      error = problem + ": not a script (a script is a text file of at most " +
              eng::durable::SizeText(kMostScriptBytes) + ")";
      break;
  }
  return std::nullopt;
}

}  // namespace zx
