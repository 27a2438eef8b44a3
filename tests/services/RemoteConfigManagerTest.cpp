// The remote configuration: start-up steps and their failures, the getters and their
// fallbacks, the stand-in's file and cache.

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string_view>

#include "platform/backend/BackendError.h"
#include "services/analytics/ComboRules.h"
#include "services/remoteconfig/BackendInitializer.h"
#include "services/remoteconfig/RemoteConfigInitializationException.h"
#include "services/remoteconfig/RemoteConfigManager.h"
#include "tests/services/ServicesFixture.h"

namespace {

using Vantorel::RemoteConfig::RemoteConfigInitializationException;
using Vantorel::RemoteConfig::RemoteConfigInitializationStep;
using Vantorel::RemoteConfig::RemoteConfigManager;
using Vantorel::RemoteConfig::RemoteValueError;
using Operation = plat::RemoteConfigService::Operation;

// One manager per test on top of the shared services fixture. Tests that play several launches, or
// several files in a row, build managers of their own and hand them to the Start that takes one.
class RemoteConfig : public zxtest::ServicesTest {
 protected:
  // Runs the start-up sequence to its end; false if it never ended.
  bool Start(RemoteConfigManager& manager) {
    bool completed = false;
    manager.InitializeAsync([&] { completed = true; });
    // Runs frames until the callback has come, ten rounds at most, so a sequence that never ends
    // gives false instead of hanging the test. A true result says only that the sequence ended: it
    // ends after a failed step too, so callers check IsInitialized and the error log separately.
    for (int frame = 0; frame < 10 && !completed; ++frame) Frames();
    return completed;
  }
  bool Start() { return Start(manager_); }

  RemoteConfigManager manager_;
};

TEST_F(RemoteConfig, BeforeAnySnapshotEverythingFallsBackToTheCallersDefault) {
  // Each variable starts with something other than its kind's empty value. The tuple below can
  // then tell that a failed TryGet writes 0, false or an empty container, and does not leave the
  // old content in place.
  bool b = true;
  std::int32_t i = 7;
  std::int64_t l = 7;
  float f = 7;
  double d = 7;
  std::string s = "x";
  std::vector<std::string> list{"x"};
  EXPECT_FALSE(manager_.TryGetBool("k", b));
  EXPECT_FALSE(manager_.TryGetInt("k", i));
  EXPECT_FALSE(manager_.TryGetLong("k", l));
  EXPECT_FALSE(manager_.TryGetFloat("k", f));
  EXPECT_FALSE(manager_.TryGetDouble("k", d));
  EXPECT_FALSE(manager_.TryGetString("k", s));
  EXPECT_FALSE(manager_.TryGet("k", list));
  EXPECT_EQ(std::make_tuple(b, i, l, f, d, s, list.size()),
            std::make_tuple(false, 0, std::int64_t{0}, 0.0f, 0.0, std::string(), std::size_t{0}));
  // The getters that take a default hand it back for an absent key, where the TryGet forms above
  // reset their output to the empty value.
  EXPECT_EQ(manager_.GetInt("k", 5), 5);
  EXPECT_EQ(manager_.GetLong("k", -5), -5);
  EXPECT_EQ(manager_.GetString("k", "fallback"), "fallback");
  EXPECT_EQ(manager_.Get<std::vector<std::string>>("k", {"a"}), std::vector<std::string>{"a"});
  EXPECT_EQ(manager_.GetConfig("k"), nullptr);
  EXPECT_EQ(manager_.CacheExpirationTime(), plat::RemoteConfigService::kDefaultCacheExpiration);
}

TEST_F(RemoteConfig, ValuesFromTheFileAnswerThroughTheirViews) {
  // Every value in the file is a text, the numbers and the list included. The getter that is
  // called decides how the text is read, so one key may be fine for one getter and an error for
  // another.
  WriteRemoteConfig({{"big", "2147483648"},
                     {"wraps", "4294967297"},
                     {"yes", "YES"},
                     {"empty", ""},
                     {"maybe", "maybe"},
                     {"huge", "1e39"},
                     {"null", "null"},
                     {"times", "[\"6h\", \"2d\"]"},
                     {"long", "-9000000000"},
                     {"ratio", "0.25"}});
  ASSERT_TRUE(Start());
  ASSERT_TRUE(manager_.IsInitialized());
  ASSERT_TRUE(manager_.AllValues().has_value());
  EXPECT_EQ(log_.Count(eng::LogLevel::Error), 0u);

  // GetInt reads 64 bits and keeps the low 32 without an error. 2147483648 is 2^31 and comes out
  // as -2^31; 4294967297 is 2^32 + 1 and comes out as 1.
  EXPECT_EQ(manager_.GetInt("big", 0), -2147483648);
  EXPECT_EQ(manager_.GetInt("wraps", 0), 1);
  EXPECT_EQ(manager_.GetLong("long", 0), -9000000000);
  EXPECT_TRUE(manager_.GetBool("yes", false));
  // A key that is present never yields the caller's default: the empty text reads as false
  // although true was passed, and a word that is no boolean throws.
  EXPECT_FALSE(manager_.GetBool("empty", true));
  EXPECT_THROW(manager_.GetBool("maybe", false), plat::FormatError);
  // The largest float is about 3.4e38, so 1e39 becomes infinity there, while a double holds it.
  EXPECT_TRUE(std::isinf(manager_.GetFloat("huge", 0.0f)));
  EXPECT_EQ(manager_.GetDouble("huge", 0.0), 1e39);
  EXPECT_EQ(manager_.GetDouble("ratio", 0.0), 0.25);

  // Starts as "x" so that the empty result proves a write. A present but empty text counts as
  // found; only the absent key below gets the fallback.
  std::string text = "x";
  EXPECT_TRUE(manager_.TryGetString("empty", text));
  EXPECT_EQ(text, "");
  EXPECT_EQ(manager_.GetString("missing", "fallback"), "fallback");

  EXPECT_EQ(manager_.Get<std::vector<std::string>>("times", {}),
            (std::vector<std::string>{"6h", "2d"}));
  // A JSON null is T's empty value, not the caller's default.
  EXPECT_EQ(manager_.Get<std::vector<std::string>>("null", {"default"}),
            std::vector<std::string>{});
  // For an optional, the empty value is nullopt. The default passed in holds a list, so nullopt
  // can only come from the JSON null.
  EXPECT_EQ(manager_.Get<std::optional<std::vector<std::string>>>("null", {{"default"}}),
            std::nullopt);
}

TEST_F(RemoteConfig, ValuesThatDoNotReadAsTheAskedKindRaiseErrorsNamingTheKey) {
  // Each text fails in its own way: a word for a number, a text where a rule wants another kind,
  // an unclosed list, an object where a list is asked for, and 20 digits that exceed 64 bits.
  WriteRemoteConfig({{"count", "three"},
                     {"rules", "{\"A\": {\"x\": \"2\"}}"},
                     {"broken", "[1, 2"},
                     {"list", "{\"a\": 1}"},
                     {"far", "99999999999999999999"}});
  // The start succeeds, because the file itself is a proper object of texts. What is wrong inside
  // a text shows only when a getter reads it.
  ASSERT_TRUE(Start());
  // Turns a throw into its message. A call that does not throw gives "(no error)", which holds
  // none of the searched parts, so the checks below fail instead of passing by accident.
  auto messageOf = [](const auto& call) -> std::string {
    try {
      call();
    } catch (const std::exception& e) {
      return e.what();
    }
    return "(no error)";
  };
  EXPECT_NE(messageOf([&] { manager_.GetInt("count", 0); }).find("'count'"), std::string::npos);
  EXPECT_THROW(manager_.GetLong("far", 0), plat::OverflowError);
  // The 64-bit read comes first, so a number beyond it throws from GetInt as well. Only numbers
  // that fit 64 bits but not 32 are cut down, as "big" and "wraps" are in the test above.
  EXPECT_THROW(manager_.GetInt("far", 0), plat::OverflowError);
  for (const char* key : {"rules", "broken"}) {
    EXPECT_THROW(manager_.Get<Vantorel::Analytics::ComboRules>(key, {}), RemoteValueError) << key;
  }
  EXPECT_THROW(manager_.Get<std::vector<std::string>>("list", {}), RemoteValueError);
  const std::string message =
      messageOf([&] { manager_.Get<Vantorel::Analytics::ComboRules>("rules", {}); });
  // The message has to lead from the outside in: first the remote key, then the place inside its
  // JSON that could not be read.
  EXPECT_NE(message.find("remote value 'rules'"), std::string::npos) << message;
  EXPECT_NE(message.find("requirement 'x'"), std::string::npos) << message;
}

TEST_F(RemoteConfig, QueuedActionsRunAfterTheSnapshotAndLaterOnesAtOnce) {
  WriteRemoteConfig({{"k", "v"}});
  std::string order;
  // The check sits inside the action, so it shows that the snapshot was already readable when the
  // action ran, not merely by the time the start had ended.
  manager_.RunOnInitialized([&] {
    EXPECT_EQ(manager_.GetString("k", ""), "v");
    order += 'A';
  });
  manager_.RunOnInitialized([&] { order += 'B'; });
  EXPECT_EQ(manager_.QueuedCount(), 2u);
  ASSERT_TRUE(Start());
  EXPECT_EQ(order, "AB");
  EXPECT_EQ(manager_.QueuedCount(), 0u);
  // No frame runs between this call and the check on the order, so the action must run inside the
  // call itself.
  manager_.RunOnInitialized([&] {
    EXPECT_EQ(manager_.GetString("k", ""), "v");
    order += 'C';
  });
  EXPECT_EQ(order, "ABC");
}

TEST_F(RemoteConfig, TheStartWaitsForTheBackendGate) {
  Vantorel::BackendInitializer backend;
  // Nothing here calls InitializeAsync: RuntimeInitialize ties the manager's start to the backend,
  // and the fetch follows once the backend is initialized.
  RemoteConfigManager::RuntimeInitialize(backend, manager_);
  Frames(5);
  EXPECT_FALSE(manager_.IsInitialized()) << "no fetch before the backend is ready";
  backend.Initialize();
  Frames(5);
  EXPECT_TRUE(manager_.IsInitialized());
  EXPECT_TRUE(manager_.AllValues().has_value());
}

TEST_F(RemoteConfig, AMissingFileMeansNoValuesAndNoError) {
  ASSERT_TRUE(Start());
  EXPECT_TRUE(manager_.IsInitialized());
  // The snapshot exists and is empty. That differs from the state before a start, where AllValues
  // holds no snapshot at all.
  EXPECT_TRUE(manager_.AllValues()->empty());
  EXPECT_EQ(log_.Count(eng::LogLevel::Error), 0u);
}

// Each step can fail; each failure is logged once, as that step, and never passed on.
struct StepFailure {
  // Used twice: as the suffix of the test's name and as the step name expected in the log line, so
  // it must match the text the exception writes for the step.
  const char* name;
  RemoteConfigInitializationStep step;
  bool initialized;  // IsInitialized afterwards
};

class RemoteConfigStepFailure : public RemoteConfig,
                                public ::testing::WithParamInterface<StepFailure> {};

TEST_P(RemoteConfigStepFailure, IsLoggedOnceAsThatStepAndLeavesTheQueue) {
  const StepFailure& failure = GetParam();
  const auto error =
      std::make_exception_ptr(plat::BackendError(plat::kRemoteConfigInternal, "boom"));
  WriteRemoteConfig({{"k", "v"}});
  // Set before the start so that the getter check near the end has a local value to find even when
  // no snapshot was taken.
  manager_.SetDefaultValues(plat::ValueMap{{"fallback", 5}});
  std::string order;
  switch (failure.step) {
    case RemoteConfigInitializationStep::SetDefaults:
      plat::RemoteConfigService::SetFailure(Operation::SetDefaults, error);
      break;
    case RemoteConfigInitializationStep::Fetch:
      plat::RemoteConfigService::SetFailure(Operation::Fetch, error);
      break;
    case RemoteConfigInitializationStep::Activate:
      plat::RemoteConfigService::SetFailure(Operation::Activate, error);
      break;
    case RemoteConfigInitializationStep::CacheAllValues:
      plat::RemoteConfigService::SetFailure(Operation::AllValues, error);
      break;
    case RemoteConfigInitializationStep::InitializedCallback:
      // One action stands before the throwing one and 'Q' is queued behind it, so the later check
      // on 'Q' shows that a throw stops the rest of the queue.
      manager_.RunOnInitialized([&] { order += 'A'; });
      manager_.RunOnInitialized(
          [] { throw plat::BackendError(plat::kRemoteConfigInternal, "boom"); });
      break;
  }
  manager_.RunOnInitialized([&] { order += 'Q'; });

  ASSERT_TRUE(Start()) << "the sequence ends, also when a step fails";
  EXPECT_EQ(log_.Count(eng::LogLevel::Error), 1u);
  // The 3 is how kRemoteConfigInternal is printed, the code every failure here carries. For the
  // fetch the line reads: Failed to initialize: step 'Fetch'; Cloud backend error code: 3.
  const std::string expected =
      std::string("Failed to initialize: step '") + failure.name + "'; Cloud backend error code: 3";
  EXPECT_TRUE(log_.Contains(eng::LogLevel::Error, expected)) << expected;
  EXPECT_TRUE(log_.Contains(eng::LogLevel::Error, "boom"));
  EXPECT_EQ(manager_.IsInitialized(), failure.initialized);
  EXPECT_EQ(order.find('Q'), std::string::npos) << "queued actions after the failure never run";
  EXPECT_GE(manager_.QueuedCount(), 1u) << "the queue is not emptied";
  // A failure in CacheAllValues leaves the manager initialized but without a snapshot, so
  // IsInitialized alone does not promise that AllValues holds anything.
  if (failure.step != RemoteConfigInitializationStep::InitializedCallback) {
    EXPECT_FALSE(manager_.AllValues().has_value());
  }
  // Getters answer from the local defaults.
  EXPECT_EQ(manager_.GetInt("fallback", 0), 5);

  manager_.RunOnInitialized([&] { order += 'L'; });
  // An initialized manager runs new actions at once even though older ones are still stuck in its
  // queue. After a failed SetDefaults, Fetch or Activate, the new action does not run.
  const bool runsAtOnce = failure.initialized;
  EXPECT_EQ(order.find('L') != std::string::npos, runsAtOnce);
}

// The function at the end names each test after its step. GoogleTest takes only letters, digits
// and underscores there, so a new entry's name must keep to those.
INSTANTIATE_TEST_SUITE_P(
    EachStep, RemoteConfigStepFailure,
    ::testing::Values(
        StepFailure{"SetDefaults", RemoteConfigInitializationStep::SetDefaults, false},
        StepFailure{"Fetch", RemoteConfigInitializationStep::Fetch, false},
        StepFailure{"Activate", RemoteConfigInitializationStep::Activate, false},
        StepFailure{"CacheAllValues", RemoteConfigInitializationStep::CacheAllValues, true},
        StepFailure{"InitializedCallback", RemoteConfigInitializationStep::InitializedCallback,
                    true}),
    [](const ::testing::TestParamInfo<StepFailure>& step) { return std::string(step.param.name); });

TEST_F(RemoteConfig, AMalformedFileIsAFetchErrorNamingTheFile) {
  // The file must be one JSON object whose values are all texts. In turn these are no JSON, a
  // list, a number as a value, a null as a value and a bare text. The null is refused here,
  // whereas the text "null" is a proper value that getters can read.
  for (const char* text : {"{not json", "[\"a\"]", "{\"k\": 3}", "{\"k\": null}", "\"text\""}) {
    RemoteConfigManager manager;
    // Cleared for each text, so that the count of one error belongs to this round alone.
    log_.Clear();
    WriteFile(DataFile(plat::RemoteConfigService::kFileName), text);
    ASSERT_TRUE(Start(manager));
    EXPECT_EQ(log_.Count(eng::LogLevel::Error), 1u) << text;
    // Unusable content carries code 2. A file refused for its kind or its size carries code 1, as
    // the test further down expects.
    EXPECT_TRUE(log_.Contains(eng::LogLevel::Error,
                              "Failed to initialize: step 'Fetch'; Cloud backend error code: 2"))
        << text;
    EXPECT_TRUE(log_.Contains(eng::LogLevel::Error, plat::RemoteConfigService::kFileName)) << text;
    EXPECT_FALSE(manager.IsInitialized()) << text;
  }
}

// What may stand where the service expects a file of its own: it must never hold up the
// fetch (a FIFO with no writer) nor be read past the limit.
struct NotAValuesFile {
  // Labels the failure trace, and CanMake compares it to find the FIFO case, so the two spellings
  // must stay the same.
  const char* name;
  // Puts the thing at the given path. The path must be free, since mkfifo fails on an existing
  // entry; callers clear it first.
  std::function<void(const std::filesystem::path&)> make;
};
// Shared by two tests: as the values file each case fails the fetch, as the cache file each one is
// merely passed over.
const NotAValuesFile kNotValuesFiles[] = {
    {"a folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }},
    {"a FIFO", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
    {"one byte past the limit",
     [](const std::filesystem::path& p) {
       // Good values all the same: the size alone refuses it.
       const std::string head = "{\"k\": \"", tail = "\"}";
       // The head has 7 bytes and the tail 2, so the filling is the limit + 1 - 9 bytes and the
       // whole file is exactly one byte too long. Binary mode keeps the byte count exact on every
       // platform.
       std::ofstream(p, std::ios::binary)
           << head
           << std::string(plat::RemoteConfigService::kMostFileBytes + 1 - head.size() - tail.size(),
                          'x')
           << tail;
     }},
};

// Whether the case can be made where the tests run: node's file system has no FIFOs.
bool CanMake(const NotAValuesFile& c) {
#ifdef __EMSCRIPTEN__
  // The string_view makes this a comparison of the characters; two plain char pointers would
  // compare addresses.
  return std::string_view(c.name) != "a FIFO";
#else
  (void)c;
  return true;
#endif
}

TEST_F(RemoteConfig, AValuesFileThatIsNoRegularFileWithinTheLimitFailsTheFetch) {
  for (const NotAValuesFile& c : kNotValuesFiles) {
    SCOPED_TRACE(c.name);
    if (!CanMake(c)) continue;
    const auto file = DataFile(plat::RemoteConfigService::kFileName);
    // The case before left a folder, a FIFO or a large file at this path. remove_all copes with
    // each of them, and with nothing being there.
    std::filesystem::remove_all(file);
    c.make(file);
    RemoteConfigManager manager;
    log_.Clear();
    ASSERT_TRUE(Start(manager));
    EXPECT_EQ(log_.Count(eng::LogLevel::Error), 1u);
    EXPECT_TRUE(log_.Contains(eng::LogLevel::Error,
                              "Failed to initialize: step 'Fetch'; Cloud backend error code: 1"));
    EXPECT_TRUE(log_.Contains(eng::LogLevel::Error, plat::RemoteConfigService::kFileName));
    EXPECT_FALSE(manager.IsInitialized());
  }
}

TEST_F(RemoteConfig, ACacheThatIsNoRegularFileWithinTheLimitIsNoCache) {
  for (const NotAValuesFile& c : kNotValuesFiles) {
    SCOPED_TRACE(c.name);
    if (!CanMake(c)) continue;
    // Also starts the count of source reads anew, so the 1 expected below is this round's own
    // read.
    plat::RemoteConfigService::ResetForTests();
    // The values file is good in every round; only the cache is spoilt. A bad cache must cost no
    // more than one read of the source.
    WriteRemoteConfig({{"k", "from the file"}});
    const auto cache = DataFile(plat::RemoteConfigService::kCacheFileName);
    std::filesystem::remove_all(cache);
    c.make(cache);
    RemoteConfigManager manager;
    ASSERT_TRUE(Start(manager));
    EXPECT_EQ(manager.GetString("k", ""), "from the file");
    EXPECT_EQ(plat::RemoteConfigService::SourceReads(), 1);
  }
}

TEST_F(RemoteConfig, TheMessageNamesOnlyTheStepForErrorsOfOtherTypes) {
  // Only a backend error adds its code to the message. For a plain runtime_error neither a code
  // nor its text "no network" appears; the cause stays reachable through InnerException.
  const auto inner = std::make_exception_ptr(std::runtime_error("no network"));
  EXPECT_EQ(RemoteConfigInitializationException::CreateMessage(
                RemoteConfigInitializationStep::Fetch, inner),
            "Failed to initialize: step 'Fetch'");
  const RemoteConfigInitializationException e(RemoteConfigInitializationStep::Activate, inner);
  EXPECT_STREQ(e.what(), "Failed to initialize: step 'Activate'");
  EXPECT_EQ(e.InnerException(), inner);
  // A step outside the named ones is written as its number, and a null inner error is accepted.
  EXPECT_EQ(RemoteConfigInitializationException::CreateMessage(
                static_cast<RemoteConfigInitializationStep>(9), nullptr),
            "Failed to initialize: step '9'");
}

TEST_F(RemoteConfig, FetchHonoursTheCacheExpirationForTheSameFile) {
  using namespace std::chrono;
  // A fixed moment that the test moves by hand, so the result does not depend on the real time.
  auto now = system_clock::time_point(hours(1000000));
  // Plays a restart of the program: the service's state in memory goes, while the cache file stays
  // on disk for the next launch to answer from. The clock reads now by reference, so later
  // additions to it take effect without setting the clock again.
  auto newLaunch = [&] {
    plat::RemoteConfigService::ResetForTests();
    plat::RemoteConfigService::SetClock([&] { return now; });
  };
  newLaunch();
  WriteRemoteConfig({{"k", "first"}});
  {
    RemoteConfigManager launch1;
    ASSERT_TRUE(Start(launch1));
    EXPECT_EQ(launch1.GetString("k", ""), "first");
  }
  // 11 hours is still inside the default expiration of 12.
  now += hours(11);
  newLaunch();
  {
    RemoteConfigManager launch2;
    ASSERT_TRUE(Start(launch2));
    EXPECT_EQ(launch2.GetString("k", ""), "first");
    EXPECT_EQ(plat::RemoteConfigService::SourceReads(), 0) << "within 12 hours the cache answers";
  }
  {
    RemoteConfigManager launch3;
    // No reset lies between launch2 and launch3, so the count goes on from 0. The cache is 11
    // hours old, which is past the one hour set here.
    launch3.SetCacheExpirationTime(hours(1));
    ASSERT_TRUE(Start(launch3));
    EXPECT_EQ(plat::RemoteConfigService::SourceReads(), 1) << "a shorter expiration fetches anew";
  }
  // The time has not moved since launch3 fetched, so the cache is fresh and only the changed file
  // can bring the new value.
  WriteRemoteConfig({{"k", "second"}});
  newLaunch();
  {
    RemoteConfigManager launch4;
    ASSERT_TRUE(Start(launch4));
    EXPECT_EQ(launch4.GetString("k", ""), "second") << "a changed file is fetched at once";
  }
  // The file stays as launch4 read it, so the one read counted below is due to age alone: 13 hours
  // against 12.
  now += hours(13);
  newLaunch();
  {
    RemoteConfigManager launch5;
    ASSERT_TRUE(Start(launch5));
    EXPECT_EQ(plat::RemoteConfigService::SourceReads(), 1) << "13 hours on, fetched again";
  }
}

TEST_F(RemoteConfig, TheCacheAnswersOnlyForTheFileItWasFilledFrom) {
  const auto other = data_ / "other.json";
  WriteFile(other, R"({"k": "other"})");
  ASSERT_TRUE(Start());  // no file: nothing, and that is cached
  EXPECT_EQ(manager_.GetString("k", "none"), "none");
  // The first round points the service at another file, the second back at its usual place, where
  // there is still no file. Each time the cache was filled from the other source and must not
  // answer, however fresh it is.
  for (const auto& [file, expected] :
       std::vector<std::pair<std::optional<std::filesystem::path>, std::string>>{
           {other, "other"}, {std::nullopt, "none"}}) {
    plat::RemoteConfigService::ResetForTests();
    plat::RemoteConfigService::SetSourceFile(file);
    RemoteConfigManager launch;
    ASSERT_TRUE(Start(launch));
    EXPECT_EQ(launch.GetString("k", "none"), expected);
    // Looking for a file that is not there counts as a read too, as the second round shows.
    EXPECT_EQ(plat::RemoteConfigService::SourceReads(), 1);
  }
  // A file appearing where there was none is read at once.
  plat::RemoteConfigService::ResetForTests();
  WriteRemoteConfig({{"k", "new"}});
  RemoteConfigManager launch;
  ASSERT_TRUE(Start(launch));
  EXPECT_EQ(launch.GetString("k", "none"), "new");
}

TEST_F(RemoteConfig, ASourceFileElsewhereCanBeGiven) {
  const auto file = data_ / "scenario-values.json";
  WriteFile(file, R"({"inAppReview_MaxShowCount": "4"})");
  plat::RemoteConfigService::SetSourceFile(file);
  ASSERT_TRUE(Start());
  // Also pins the constant's spelling: it must equal the key written in the file above, or the
  // getter would return 0.
  EXPECT_EQ(manager_.GetInt(RemoteConfigManager::kInAppReviewMaxShowCount, 0), 4);
}

TEST_F(RemoteConfig, LocalDefaultsAnswerForMissingKeysConvertedToTheAskedKind) {
  // Defaults keep the kind they were given and are converted when asked for. No start has run yet,
  // so the getters answer from these alone until the file is written below.
  manager_.SetDefaultValues(plat::ValueMap{{"flag", "on"},
                                           {"count", 2.5},
                                           {"odd", 3.5},
                                           {"tooBig", std::uint64_t{1} << 40},
                                           {"text", 12},
                                           {"ratio", "0.5"}});
  EXPECT_TRUE(manager_.GetBool("flag", false));
  EXPECT_EQ(manager_.GetInt("count", 0), 2) << "halves round to even";
  EXPECT_EQ(manager_.GetInt("odd", 0), 4);
  // 2^40 does not fit 32 bits and throws here. A remote text of that size would be cut to its low
  // 32 bits instead, so the two sources follow different rules.
  EXPECT_THROW(manager_.GetInt("tooBig", 0), plat::OverflowError);
  EXPECT_EQ(manager_.GetLong("tooBig", 0), std::int64_t{1} << 40);
  EXPECT_EQ(manager_.GetString("text", ""), "12");
  EXPECT_EQ(manager_.GetDouble("ratio", 0), 0.5);
  WriteRemoteConfig({{"flag", "off"}});
  ASSERT_TRUE(Start());
  // Both the local default "on" and the caller's true say yes, so false can only come from the
  // snapshot.
  EXPECT_FALSE(manager_.GetBool("flag", true)) << "the snapshot comes before the defaults";
  // The service took the defaults in as texts: the snapshot holds them as records now.
  ASSERT_NE(manager_.GetConfig("count"), nullptr);
  EXPECT_EQ(manager_.GetConfig("count")->StringValue(), "2.5");
  EXPECT_EQ(manager_.GetDouble("count", 0), 2.5);
}

}  // namespace
