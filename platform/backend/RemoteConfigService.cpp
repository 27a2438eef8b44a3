/*
 * Runs a configuration store in three stages: defaults, fetched values waiting for activation, and
 * active values. The asynchronous calls go through Report, which queues the work on the main
 * thread and turns its exceptions into failed outcomes, while AllValues answers at once and
 * throws. A fetch reads the source file, compares its key with the cache's, and takes the values
 * from the cache or by parsing the text. Fetched values do not show up in AllValues until an
 * activation has run.
 */
#include "platform/backend/RemoteConfigService.h"

#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/prefs/DurableFile.h"
#include "platform/ServiceFiles.h"
#include "platform/StandInReset.h"
#include "platform/backend/BackendError.h"

namespace plat {
namespace {

using Json = nlohmann::json;
using Values = std::map<std::string, std::string>;

// An empty `fetched` means nothing waits for activation. A present but empty map is a real result,
// from a missing source file, and activating it clears the active values.
struct ServiceState {
  std::optional<std::filesystem::path> sourceFile;
  std::function<RemoteConfigService::Clock::time_point()> now;
  std::map<RemoteConfigService::Operation, std::exception_ptr> failures;
  Values defaults;
  std::optional<Values> fetched;  // fetched and not yet activated
  Values active;
  int sourceReads = 0;
};

ServiceState& State() {
  static ServiceState state;
  return state;
}

// Back to the start in plat::ResetStandIns().
const StandInReset kReset{&RemoteConfigService::ResetForTests};

std::exception_ptr FailureOf(RemoteConfigService::Operation operation) {
  auto it = State().failures.find(operation);
  return it == State().failures.end() ? nullptr : it->second;
}

std::int64_t NowMilliseconds() {
  const auto now = State().now ? State().now() : eng::Application::Now();
  return std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
}

// An object of key -> text, or a description of what is wrong with it.
std::optional<Values> ReadValues(const Json& json, std::string& problem) {
  if (!json.is_object()) {
    problem = std::string("it holds ") + json.type_name() + ", not an object of key -> text";
    return std::nullopt;
  }
  Values values;
  // One value that is not a text rejects the whole object, so callers get all of the values or
  // none.
  for (const auto& [key, value] : json.items()) {
    if (!value.is_string()) {
      problem = "the value of '" + key + "' is " + value.type_name() + ", not a text";
      return std::nullopt;
    }
    values[key] = value.get<std::string>();
  }
  return values;
}

// The values file as it is now: its text (none when there is no file) and what names it in
// the cache, its path and a hash of its text.
struct Source {
  std::filesystem::path file;
  std::optional<std::string> text;
  Json Key() const {
    // FNV-1a: the same on every machine; a changed file is fetched again.
    std::uint64_t hash = 14695981039346656037ull;
    // The bytes are taken as unsigned: a signed char above 127 would be sign-extended and give
    // another hash on some machines. The product wraps modulo 2^64, which is defined for unsigned
    // integers.
    for (unsigned char c : text.value_or("")) hash = (hash ^ c) * 1099511628211ull;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return {{"path", file.string()}, {"content", text ? hex : "none"}};
  }
};

// Reads the values file or the cache into `text` (none when there is no such file). False,
// with the problem, for a folder, a FIFO (which would hold up the game until a writer came),
// a file past the limit or one the system refuses.
bool ReadValuesFile(const std::filesystem::path& file, std::optional<std::string>& text,
                    std::string& problem) {
  std::string read;
  switch (eng::durable::ReadRegularFile(file, RemoteConfigService::kMostFileBytes, read, problem)) {
    case eng::durable::ReadResult::Ok: text = std::move(read); return true;
    case eng::durable::ReadResult::Missing: text.reset(); return true;
    case eng::durable::ReadResult::Unreadable:
    case eng::durable::ReadResult::Unsuitable: break;
  }
  return false;
}

Source ReadSource(const std::filesystem::path& file) {
  Source source{file, std::nullopt};
  std::string problem;
  if (!ReadValuesFile(file, source.text, problem)) {
    throw BackendError(kRemoteConfigFetchFailed,
                       "could not read the remote configuration file: " + problem);
  }
  return source;
}

// No file gives an empty map, while an empty file is a parse error. A parse exception and a wrong
// shape both end in the same throw, with `problem` telling them apart.
Values ParseSource(const Source& source) {
  if (!source.text) return {};
  std::string problem;
  try {
    if (auto values = ReadValues(Json::parse(*source.text), problem)) return *values;
  } catch (const Json::exception& e) {
    problem = std::string("it is not valid JSON (") + e.what() + ")";
  }
  throw BackendError(
      kRemoteConfigMalformed,
      "the remote configuration file '" + source.file.string() + "' is malformed: " + problem);
}

// The cached values when the last fetch that reached the file is recent enough and read the
// same file as it is now.
std::optional<Values> ReadCache(std::chrono::milliseconds expiration, const Json& sourceKey) {
  const std::filesystem::path file = ServiceFilePath(RemoteConfigService::kCacheFileName);
  if (expiration.count() <= 0) return std::nullopt;
  try {
    std::optional<std::string> text;
    std::string problem;
    if (!ReadValuesFile(file, text, problem)) throw std::runtime_error(problem);
    if (!text) return std::nullopt;
    const Json cache = Json::parse(*text);
    // A cache of another file, or of this one before it changed (or from before caches
    // named their source), is no answer.
    if (!cache.contains("source") || cache.at("source") != sourceKey) return std::nullopt;
    const std::int64_t fetchedAt = cache.at("fetchedAt").get<std::int64_t>();
    const std::int64_t age = NowMilliseconds() - fetchedAt;
    // With an expiration of 1000 ms an age of 999 still answers and 1000 does not. A negative age
    // means the clock now reads earlier than at the write, so the real age is unknown.
    if (age < 0 || age >= expiration.count()) return std::nullopt;
    if (auto values = ReadValues(cache.at("values"), problem)) return values;
    throw std::runtime_error(problem);
  } catch (const std::exception& e) {
    eng::Log::Warning("Ignoring the damaged remote configuration cache '" + file.string() +
                      "': " + e.what());
    // Returning no values sends the fetch on to parse the source, so a damaged cache costs a
    // warning and not the fetch.
    return std::nullopt;
  }
}

void WriteCache(const Values& values, const Json& sourceKey) {
  const std::filesystem::path file = ServiceFilePath(RemoteConfigService::kCacheFileName);
  Json cache = {{"fetchedAt", NowMilliseconds()}, {"source", sourceKey}, {"values", values}};
  // Building the text stays inside the try because dump throws on a path that is not valid UTF-8.
  // A failed write is only logged: the fetch already has its values.
  try {
    ReplaceFileAtomically(file, cache.dump());
  } catch (const std::exception& e) {
    eng::Log::Warning(std::string("Remote configuration cache not written: ") + e.what());
  }
}

// Work and callback run in the same queued task, and the work runs even when `done` is empty. Only
// the work is inside the try, so an exception from `done` is not turned into a second report.
template <class T>
void Report(std::function<void(Outcome<T>)> done, std::function<Outcome<T>()> work) {
  eng::MainThread::Post([done = std::move(done), work = std::move(work)] {
    Outcome<T> outcome = [&]() -> Outcome<T> {
      try {
        return work();
      } catch (...) {
        return Outcome<T>::Failure(std::current_exception());
      }
    }();
    if (done) done(std::move(outcome));
  });
}

}  // namespace

void RemoteConfigService::SetDefaultsAsync(const ValueMap& defaults,
                                           std::function<void(Outcome<void>)> done) {
  Values texts;
  // Converted before queuing, so the caller's map need not outlive this call.
  for (const auto& [key, value] : defaults) texts[key] = TextForm(value);
  Report<void>(std::move(done), [texts = std::move(texts)]() -> Outcome<void> {
    if (auto error = FailureOf(Operation::SetDefaults)) std::rethrow_exception(error);
    State().defaults = texts;
    return {};
  });
}

void RemoteConfigService::FetchAsync(std::chrono::milliseconds cacheExpiration,
                                     std::function<void(Outcome<void>)> done) {
  Report<void>(std::move(done), [cacheExpiration]() -> Outcome<void> {
    // Checked when the queued work runs, so a failure set after the call but before that still
    // applies.
    if (auto error = FailureOf(Operation::Fetch)) std::rethrow_exception(error);
    // The source is read even when the cache will answer, since its key needs the text. An
    // unreadable file therefore fails the fetch despite a fresh cache.
    const Source source = ReadSource(SourceFile());
    const Json sourceKey = source.Key();
    if (auto cached = ReadCache(cacheExpiration, sourceKey)) {
      State().fetched = std::move(*cached);
      return {};
    }
    ++State().sourceReads;
    Values values = ParseSource(source);
    // Written before the values are moved away. A malformed source has thrown by now, leaving the
    // cache and earlier fetched values untouched.
    WriteCache(values, sourceKey);
    State().fetched = std::move(values);
    return {};
  });
}

void RemoteConfigService::ActivateAsync(std::function<void(Outcome<bool>)> done) {
  Report<bool>(std::move(done), []() -> Outcome<bool> {
    if (auto error = FailureOf(Operation::Activate)) std::rethrow_exception(error);
    ServiceState& state = State();
    if (!state.fetched) return false;
    // With active a=1, fetching a=1 again answers false, while a=2 or an empty map answers true.
    // Either way the fetched map replaces the active one whole, so keys it lacks fall back to the
    // defaults.
    const bool changed = *state.fetched != state.active;
    state.active = std::move(*state.fetched);
    state.fetched.reset();
    return changed;
  });
}

std::map<std::string, ConfigValue> RemoteConfigService::AllValues() {
  if (auto error = FailureOf(Operation::AllValues)) std::rethrow_exception(error);
  std::map<std::string, ConfigValue> all;
  // emplace keeps an entry that exists, so the active values must go in first: active a=2 with
  // defaults a=1, b=5 gives a=2, b=5.
  for (const auto& [key, text] : State().active) all.emplace(key, ConfigValue(key, text));
  for (const auto& [key, text] : State().defaults) all.emplace(key, ConfigValue(key, text));
  return all;
}

void RemoteConfigService::SetSourceFile(std::optional<std::filesystem::path> file) {
  State().sourceFile = std::move(file);
}

std::filesystem::path RemoteConfigService::SourceFile() {
  return State().sourceFile ? *State().sourceFile : ServiceFilePath(kFileName);
}

void RemoteConfigService::SetFailure(Operation operation, std::exception_ptr error) {
  if (error) {
    State().failures[operation] = std::move(error);
  } else {
    State().failures.erase(operation);
  }
}

void RemoteConfigService::SetClock(std::function<Clock::time_point()> now) {
  State().now = std::move(now);
}

int RemoteConfigService::SourceReads() { return State().sourceReads; }
void RemoteConfigService::ResetForTests() { State() = ServiceState{}; }

}  // namespace plat
