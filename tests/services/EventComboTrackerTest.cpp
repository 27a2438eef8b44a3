// The event count file and the combo walk.

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>

#include "platform/ValueErrors.h"
#include "services/analytics/EventComboTracker.h"
#include "tests/services/ServicesFixture.h"

namespace {

using Vantorel::Analytics::ComboRules;
using Vantorel::Analytics::EventComboTracker;
using Vantorel::Analytics::EventCountMap;
using Vantorel::Analytics::TrackedProperty;

// Parsed as ordered JSON because the order of the rules matters: a walk yields combos in the order
// of the text. Bad shapes raise plat::FormatError from the conversion.
ComboRules Rules(const std::string& json) {
  return nlohmann::ordered_json::parse(json).get<ComboRules>();
}

std::vector<std::string> Finished(const EventComboTracker& tracker) {
  std::vector<std::string> names;
  for (const std::string& name : tracker.GetFinishedCombos()) names.push_back(name);
  return names;
}

class ComboTracker : public zxtest::ServicesTest {
 protected:
  std::string CountFile() const { return DataFile(EventComboTracker::kSaveFileName).string(); }
};

TEST_F(ComboTracker, AFirstLaunchCreatesTheFileAfterTheFrame) {
  EventComboTracker tracker(CountFile());
  EXPECT_TRUE(tracker.EventCount().empty());
  tracker.IncrementCount("x");
  EXPECT_FALSE(std::filesystem::exists(CountFile())) << "written after the chain of calls";
  Frames();
  EXPECT_EQ(ReadFile(CountFile()), R"({"x":1.0})");
  EXPECT_FALSE(tracker.IsSaveScheduled());
}

TEST_F(ComboTracker, ManyChangesInOneChainMakeOneWriteWithAllOfThem) {
  EventComboTracker tracker(CountFile());
  tracker.IncrementCount("a");
  tracker.IncrementCount("b");
  tracker.IncrementCount("a");
  // The revenue lives in the same map as the counts, under its own name, and takes its place in
  // the file by when it was first set.
  tracker.SetPropertyValue(TrackedProperty::LifetimeRevenue, 0.25);
  EXPECT_EQ(eng::MainThread::Pending(), 1u) << "one deferred write";
  Frames();
  EXPECT_EQ(ReadFile(CountFile()), R"({"a":2.0,"b":1.0,"LifetimeRevenue":0.25})");
  tracker.IncrementCount("c");  // a new chain: a new write
  EXPECT_EQ(eng::MainThread::Pending(), 1u);
}

TEST_F(ComboTracker, APendingWriteCanBeMadeAtOnceAndIsNotMadeTwice) {
  EventComboTracker tracker(CountFile());
  tracker.FlushPendingSave();
  EXPECT_FALSE(std::filesystem::exists(CountFile())) << "nothing pending, nothing written";
  tracker.IncrementCount("x");
  tracker.FlushPendingSave();
  EXPECT_EQ(ReadFile(CountFile()), R"({"x":1.0})");
  EXPECT_FALSE(tracker.IsSaveScheduled());
  // With the file removed, a second write by the deferred call would show itself by bringing it
  // back.
  std::filesystem::remove(CountFile());
  Frames();
  EXPECT_FALSE(std::filesystem::exists(CountFile())) << "the deferred write was made already";
  tracker.IncrementCount("y");  // and the next change schedules a new one
  Frames();
  EXPECT_EQ(ReadFile(CountFile()), R"({"x":1.0,"y":1.0})");
}

TEST_F(ComboTracker, CountsReadBackExactlyAndInTheirOrderAcrossLaunches) {
  // Values that a shortened decimal form would spoil: a third, for example, needs 16 digits to
  // read back as the same double. 9007199254740993 is no double itself. It is rounded to
  // 9007199254740992, and that is what must come back.
  const double tricky[] = {0.1, 1.0 / 3.0, 1e-300, 9007199254740993.0, 123456.789e10};
  {
    EventComboTracker tracker(CountFile());
    tracker.IncrementCount("zeta");
    for (std::size_t i = 0; i < std::size(tricky); ++i) {
      tracker.SetPropertyValue(TrackedProperty::LifetimeRevenue, tricky[i]);
      tracker.SaveImmediate();
      EventComboTracker reread(CountFile());
      EXPECT_EQ(reread.GetPropertyValue(TrackedProperty::LifetimeRevenue), tricky[i]);
    }
  }
  // Integer and exponent forms are accepted and written back with a fraction: 2 becomes 2.0, and
  // 1.5e0 plus one becomes 2.5. The order of the file stays, a new name goes last, and the zero
  // keeps its sign.
  WriteFile(CountFile(), R"({"b": 2, "a": 1.5e0, "c": -0.0})");
  EventComboTracker tracker(CountFile());
  tracker.IncrementCount("new");
  tracker.IncrementCount("a");
  tracker.SaveImmediate();
  EXPECT_EQ(ReadFile(CountFile()), R"({"b":2.0,"a":2.5,"c":-0.0,"new":1.0})");
}

TEST_F(ComboTracker, AFileHoldingNullStartsEmptyWithoutAnError) {
  WriteFile(CountFile(), "null");
  EventComboTracker tracker(CountFile());
  EXPECT_TRUE(tracker.EventCount().empty());
  EXPECT_EQ(log_.Count(eng::LogLevel::Error), 0u);
}

TEST_F(ComboTracker, ADamagedFileIsLoggedOnceKeptAsideAndLosesNoCount) {
  // Covers text cut short, a wrong outermost type, values that are no numbers, an empty file and
  // bytes that are not UTF-8. A single wrong value condemns the whole file.
  for (const char* damaged : {"{\"x\": 3", "[1, 2]", "42", "\"text\"", "{\"x\": \"3\"}",
                              "{\"x\": true}", "{\"x\": {\"y\": 1}}", "{\"x\": null}", "",
                              "\xff\xfe{}"}) {
    // A new folder for each case, as a leftover ".damaged" file would push the next one to the
    // name ".damaged-2".
    std::filesystem::remove_all(data_.Path());
    std::filesystem::create_directories(data_.Path());
    log_.Clear();
    WriteFile(CountFile(), damaged);
    // Built with counts but no path, so that Load meets a map that is already filled. A failed
    // read must leave it alone.
    EventComboTracker tracker(EventCountMap{{"kept", 4.0}});
    tracker.SetSaveFilePath(CountFile());
    tracker.Load();
    EXPECT_EQ(log_.Count(eng::LogLevel::Error), 1u) << damaged;
    EXPECT_TRUE(log_.Contains(eng::LogLevel::Error, EventComboTracker::kSaveFileName)) << damaged;
    EXPECT_EQ(tracker.GetCount("kept"), 4.0) << "the counts in memory stay: " << damaged;
    EXPECT_EQ(ReadFile(CountFile() + ".damaged"), damaged) << "kept aside";

    tracker.IncrementCount("kept");
    Frames();
    EXPECT_EQ(ReadFile(CountFile()), R"({"kept":5.0})") << damaged;
    EXPECT_EQ(ReadFile(CountFile() + ".damaged"), damaged) << "the save replaced only the file";
  }
}

// What is no count file of ours is kept aside like a damaged one, and never read whole (a
// FIFO would hang the start, /dev/zero would never end).
TEST_F(ComboTracker, WhatIsNoRegularFileOrTooLargeIsKeptAside) {
  namespace fs = std::filesystem;
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
  };
  const Case cases[] = {
      {"a folder", [](const fs::path& f) { fs::create_directory(f); }},
      {"a FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }},
      {"a link to /dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }},
      {"past the limit", [this](const fs::path& f) {
         // Valid JSON padded with spaces to 8 bytes past the limit, so that nothing but its size
         // can get it refused.
         WriteFile(f, "{\"x\": 1" + std::string(EventComboTracker::kMostFileBytes, ' ') + "}");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
#ifdef __EMSCRIPTEN__
    if (std::string_view(c.name) != "past the limit") continue;  // no such files under node
#endif
    // remove_all deletes a link itself and does not follow it, so the case with /dev/zero is
    // cleared away without touching the device.
    fs::remove_all(data_.Path());
    fs::create_directories(data_.Path());
    log_.Clear();
    c.make(CountFile());
    EventComboTracker tracker(CountFile());
    EXPECT_TRUE(tracker.EventCount().empty());
    EXPECT_EQ(log_.Count(eng::LogLevel::Error), 1u);
    EXPECT_TRUE(fs::exists(fs::symlink_status(CountFile() + ".damaged")));
    tracker.IncrementCount("x");
    Frames();
    EXPECT_EQ(ReadFile(CountFile()), R"({"x":1.0})");
  }
}

// A link planted under a temporary name, pointing out of the folder, is never written
// through: the writer makes a fresh file of its own.
TEST_F(ComboTracker, AWriteNeverGoesThroughALinkPlantedUnderATemporaryName) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "the browser's files live in memory, where nobody plants links";
#endif
  namespace fs = std::filesystem;
  zxtest::TempDir elsewhere;
  WriteFile(elsewhere / "victim", "not yours");
  // Takes the plain ".tmp" name. The loop below adds 60 numbered names with this process's id, so
  // a writer that simply opened one of these would end up in the victim file.
  fs::create_symlink(elsewhere / "victim", CountFile() + ".tmp");
  const std::string pid = std::to_string(::getpid());
  for (int n = 1; n <= 60; ++n) {
    fs::create_symlink(elsewhere / "victim", CountFile() + ".tmp-" + pid + "-" + std::to_string(n));
  }
  EventComboTracker tracker(CountFile());
  tracker.IncrementCount("x");
  Frames();
  EXPECT_EQ(ReadFile(CountFile()), R"({"x":1.0})");
  EXPECT_EQ(ReadFile(elsewhere / "victim"), "not yours");
  // Had a planted link been moved into place, the count file would now be a link itself.
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(CountFile())));
}

TEST_F(ComboTracker, ASecondDamagedFileDoesNotReplaceTheFirstOneKeptAside) {
  WriteFile(CountFile(), "first");
  EventComboTracker(CountFile()).Load();
  WriteFile(CountFile(), "second");
  EventComboTracker tracker(CountFile());
  EXPECT_EQ(ReadFile(CountFile() + ".damaged"), "first");
  EXPECT_EQ(ReadFile(CountFile() + ".damaged-2"), "second");
}

TEST_F(ComboTracker, AFailedWriteIsLoggedAndTheNextChangeTriesAgain) {
  WriteFile(DataFile("blocker"), "a file where a folder should be");
  // The parent of this path is a regular file, so no folder can be made there and the write has to
  // fail.
  EventComboTracker tracker((data_ / "blocker" / "counts.data").string());
  tracker.IncrementCount("x");
  Frames();
  EXPECT_TRUE(log_.Contains(eng::LogLevel::Error, "Unhandled error"));
  // A flag left set after the failure would make later changes believe that a write is on its way,
  // and nothing would be saved again.
  EXPECT_FALSE(tracker.IsSaveScheduled());
  EXPECT_EQ(tracker.GetCount("x"), 1.0);
  tracker.SetSaveFilePath(CountFile());
  tracker.IncrementCount("x");
  Frames();
  EXPECT_EQ(ReadFile(CountFile()), R"({"x":2.0})");
}

TEST_F(ComboTracker, ANumberJsonCannotHoldIsLeftOutSoTheFileStaysReadable) {
  EventComboTracker tracker(CountFile());
  tracker.IncrementCount("x");
  // JSON has no form for NaN. The entry is skipped with a warning that names it, and the others
  // are still written.
  tracker.SetPropertyValue(TrackedProperty::LifetimeRevenue, std::numeric_limits<double>::quiet_NaN());
  Frames();
  EXPECT_TRUE(log_.Contains(eng::LogLevel::Warning, "LifetimeRevenue"));
  EXPECT_EQ(ReadFile(CountFile()), R"({"x":1.0})");
}

TEST_F(ComboTracker, WithoutAPathNothingIsEverWritten) {
  EventComboTracker tracker;
  tracker.IncrementCount("x");
  tracker.SaveImmediate();
  EXPECT_EQ(eng::MainThread::Pending(), 0u);
  EXPECT_EQ(tracker.GetCount("x"), 1.0);
}

TEST_F(ComboTracker, ATrackerGoneBeforeItsWriteLeavesNothingDangling) {
  {
    EventComboTracker tracker(CountFile());
    tracker.IncrementCount("x");
  }
  // This frame is when the deferred write was due, and it must not touch the tracker that is gone.
  // The count is lost with the tracker, since FlushPendingSave was not called before.
  Frames();
  EXPECT_FALSE(std::filesystem::exists(CountFile()));
}

TEST_F(ComboTracker, TheWalkFollowsTheRules) {
  EventComboTracker tracker(EventCountMap{{"x", 2.0}, {"Seen", 1.0}});
  EXPECT_TRUE(Finished(tracker).empty()) << "no rules, no combos";
  // A combo is finished when its own count is still 0 and each required count is at least the
  // amount. So x at 2 satisfies TwoX but not ThreeX, a name never counted is 0 and satisfies 0,
  // BothNeeded lacks y, and Seen is left out because it was counted before, although it requires
  // nothing.
  tracker.SetKnownCombos(Rules(R"({
      "Empty": {},
      "ZeroOfNever": {"never": 0},
      "Seen": {},
      "TwoX": {"x": 2},
      "ThreeX": {"x": 3},
      "BothNeeded": {"x": 1, "y": 1}
  })"));
  EXPECT_EQ(Finished(tracker), (std::vector<std::string>{"Empty", "ZeroOfNever", "TwoX"}));
  // Marking raises the combo's own count, which is what keeps it out of later walks.
  tracker.MarkComboAsFinished("Empty");
  EXPECT_EQ(Finished(tracker), (std::vector<std::string>{"ZeroOfNever", "TwoX"}));
}

TEST_F(ComboTracker, LifetimeRevenueThresholdIsInclusive) {
  EventComboTracker tracker;
  tracker.SetKnownCombos(Rules(R"({"Payer": {"LifetimeRevenue": 0.5}})"));
  tracker.SetPropertyValue(TrackedProperty::LifetimeRevenue, 0.49);
  EXPECT_TRUE(Finished(tracker).empty());
  tracker.SetPropertyValue(TrackedProperty::LifetimeRevenue, 0.5);
  EXPECT_EQ(Finished(tracker), std::vector<std::string>{"Payer"});
  tracker.SetPropertyValue(TrackedProperty::LifetimeRevenue, 0.1);
  EXPECT_EQ(tracker.GetPropertyValue(TrackedProperty::LifetimeRevenue), 0.1) << "replaced, not added";
}

TEST_F(ComboTracker, TheWalkSeesCountsChangedWhileItRuns) {
  EventComboTracker tracker;
  // B needs A's count and C needs B's, so a list worked out beforehand would hold A alone. The
  // walk tests a rule when it gets there, after the loop body has marked the combo before it.
  tracker.SetKnownCombos(Rules(R"({"A": {}, "B": {"A": 1}, "C": {"B": 1}})"));
  std::vector<std::string> seen;
  for (const std::string& name : tracker.GetFinishedCombos()) {
    seen.push_back(name);
    tracker.MarkComboAsFinished(name);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(ComboTracker, NewRulesDuringAWalkDoNotDisturbIt) {
  EventComboTracker tracker;
  tracker.SetKnownCombos(Rules(R"({"A": {}, "B": {}})"));
  std::vector<std::string> seen;
  for (const std::string& name : tracker.GetFinishedCombos()) {
    seen.push_back(name);
    // The rules are taken away in the middle of the loop. The walk must keep its own hold on them,
    // or the next step would read rules that no longer exist.
    tracker.SetKnownCombos(std::nullopt);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(tracker.KnownCombos(), nullptr);
}

// --- Reporting finished combos -------------------------------------------------------

// The order the game reports combos in, as the plain way finds it: after each count, a walk
// of the rules that reports (and counts) each finished combo, each report walking again.
void ReportNested(EventComboTracker& tracker, std::vector<std::string>& reported) {
  for (const std::string& combo : tracker.GetFinishedCombos()) {
    const std::string name = combo;
    reported.push_back(name);
    // Counted before the recursion: a combo whose own count is still 0 would be found again by the
    // inner walk, without end. As a combo is reported once, the depth stays within the number of
    // combos.
    tracker.IncrementCount(name);
    ReportNested(tracker, reported);
  }
}

void Report(EventComboTracker& tracker, std::vector<std::string>& reported) {
  // The callback counts the combo, which may finish others. The nested call does nothing, so the
  // outer call has to pick these up before it returns.
  tracker.ReportFinishedCombos([&](const std::string& combo) {
    reported.push_back(combo);
    tracker.IncrementCount(combo);
    Report(tracker, reported);  // as the manager's count re-enters: returns at once
  });
}

// Random rules over a few event names and each other's names, random events: both ways
// report the same combos in the same order.
TEST_F(ComboTracker, ReportingFindsWhatAWalkAfterEveryReportWouldInItsOrder) {
  // A fixed seed, so that a failing round comes back on the next run.
  std::mt19937 random(20240611);
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const int combos = 1 + static_cast<int>(random() % 12);
    ComboRules rules;
    // Names begin with a char, not "c": g++ 12 misreads a literal before a string (-Wrestrict).
    for (int c = 0; c < combos; ++c) {
      Vantorel::Analytics::ComboRule rule{'c' + std::to_string(c), {}};
      // Up to 3 requirements with amounts from 0 to 2. The mix includes rules that can never
      // finish, such as one that needs its own name at 1, or another combo at 2, since a combo is
      // counted once.
      for (int r = static_cast<int>(random() % 4); r > 0; --r) {
        const bool onCombo = random() % 2;
        const std::string name = onCombo ? 'c' + std::to_string(random() % combos)
                                         : 'e' + std::to_string(random() % 3);
        rule.requirements.push_back({name, static_cast<double>(random() % 3)});
      }
      rules.combos.push_back(rule);
    }
    EventComboTracker nested, reporting;
    nested.SetKnownCombos(rules);
    reporting.SetKnownCombos(rules);
    std::vector<std::string> expected, got;
    for (int event = 0; event < 8; ++event) {
      const std::string name = 'e' + std::to_string(random() % 3);
      nested.IncrementCount(name);
      ReportNested(nested, expected);
      reporting.IncrementCount(name);
      Report(reporting, got);
    }
    EXPECT_EQ(got, expected);
    EXPECT_EQ(reporting.EventCount(), nested.EventCount());
    eng::MainThread::Clear();
  }
}

TEST_F(ComboTracker, AChainOfThousandsOfCombosIsReportedLinkByLink) {
  // Each link needs the one before it, and link0 needs "start". As the last link is listed first,
  // a single pass finds just link0, and its report finishes link1 one place earlier in the list.
  // Walking again inside each report would nest 3000 deep.
  constexpr int kLinks = 3000;
  ComboRules rules;
  // Listed last link first: each report finishes a combo that the walk has passed already.
  for (int c = kLinks - 1; c >= 0; --c) {
    const std::string before = c == 0 ? "start" : "link" + std::to_string(c - 1);
    rules.combos.push_back({"link" + std::to_string(c), {{before, 1.0}}});
  }
  EventComboTracker tracker;
  tracker.SetKnownCombos(rules);
  tracker.IncrementCount("start");
  std::vector<std::string> reported;
  Report(tracker, reported);
  ASSERT_EQ(reported.size(), static_cast<std::size_t>(kLinks));
  for (int c = 0; c < kLinks; ++c) EXPECT_EQ(reported[c], "link" + std::to_string(c));
  // Reported once per installation: a later count finds nothing more.
  tracker.IncrementCount("start");
  reported.clear();
  // "start" now stands at 2 and still meets link0's requirement, but the links have counts of 1
  // themselves and are passed over.
  Report(tracker, reported);
  EXPECT_TRUE(reported.empty());
}

TEST(ComboRules, OnlyAnObjectOfObjectsOfNumbersReads) {
  const ComboRules rules = Rules(R"({"B": {"y": 2, "x": 0.5}, "A": {}})");
  ASSERT_EQ(rules.combos.size(), 2u);
  EXPECT_EQ(rules.combos[0].name, "B") << "rule order is the text's order";
  EXPECT_EQ(rules.combos[0].requirements[0].countedName, "y");
  EXPECT_EQ(rules.combos[0].requirements[1].amount, 0.5);
  // No value is converted: "1", true and null are refused as amounts, though a rule with an empty
  // body is fine.
  for (const char* bad : {R"([])", R"("A")", R"({"A": 1})", R"({"A": []})", R"({"A": {"x": "1"}})",
                          R"({"A": {"x": true}})", R"({"A": {"x": null}})", R"({"A": {"x": {}}})"}) {
    EXPECT_THROW(Rules(bad), plat::FormatError) << bad;
  }
}

TEST(ComboRules, MoreCombosThanAnyRealRulesHoldAreRefused) {
  auto manyCombos = [](std::size_t count) {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    // 'c', not "c", before the number: g++ 12 misreads a literal there (-Wrestrict).
    // Added at the end unlooked-for: the names are distinct, and looking costs a square.
    auto& members = json.get_ref<nlohmann::ordered_json::object_t&>();
    for (std::size_t i = 0; i < count; ++i) {
      members.emplace_back('c' + std::to_string(i), nlohmann::ordered_json::object());
    }
    return json;
  };
  EXPECT_EQ(manyCombos(ComboRules::kMostCombos).get<ComboRules>().combos.size(),
            ComboRules::kMostCombos);
  EXPECT_THROW(manyCombos(ComboRules::kMostCombos + 1).get<ComboRules>(), plat::FormatError);
}

}  // namespace
