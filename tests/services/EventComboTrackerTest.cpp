// The event count file and the combo walk.

#include <cmath>
#include <limits>

#include "platform/ValueErrors.h"
#include "services/analytics/EventComboTracker.h"
#include "tests/services/ServicesFixture.h"

namespace {

using Vantorel::Analytics::ComboRules;
using Vantorel::Analytics::EventComboTracker;
using Vantorel::Analytics::EventCountMap;
using Vantorel::Analytics::TrackedProperty;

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
  std::filesystem::remove(CountFile());
  Frames();
  EXPECT_FALSE(std::filesystem::exists(CountFile())) << "the deferred write was made already";
  tracker.IncrementCount("y");  // and the next change schedules a new one
  Frames();
  EXPECT_EQ(ReadFile(CountFile()), R"({"x":1.0,"y":1.0})");
}

TEST_F(ComboTracker, CountsReadBackExactlyAndInTheirOrderAcrossLaunches) {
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
  for (const char* damaged : {"{\"x\": 3", "[1, 2]", "42", "\"text\"", "{\"x\": \"3\"}",
                              "{\"x\": true}", "{\"x\": {\"y\": 1}}", "{\"x\": null}", "",
                              "\xff\xfe{}"}) {
    std::filesystem::remove_all(data_.Path());
    std::filesystem::create_directories(data_.Path());
    log_.Clear();
    WriteFile(CountFile(), damaged);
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
  EventComboTracker tracker((data_ / "blocker" / "counts.data").string());
  tracker.IncrementCount("x");
  Frames();
  EXPECT_TRUE(log_.Contains(eng::LogLevel::Error, "Unhandled error"));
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
  Frames();
  EXPECT_FALSE(std::filesystem::exists(CountFile()));
}

TEST_F(ComboTracker, TheWalkFollowsTheRules) {
  EventComboTracker tracker(EventCountMap{{"x", 2.0}, {"Seen", 1.0}});
  EXPECT_TRUE(Finished(tracker).empty()) << "no rules, no combos";
  tracker.SetKnownCombos(Rules(R"({
      "Empty": {},
      "ZeroOfNever": {"never": 0},
      "Seen": {},
      "TwoX": {"x": 2},
      "ThreeX": {"x": 3},
      "BothNeeded": {"x": 1, "y": 1}
  })"));
  EXPECT_EQ(Finished(tracker), (std::vector<std::string>{"Empty", "ZeroOfNever", "TwoX"}));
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
    tracker.SetKnownCombos(std::nullopt);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(tracker.KnownCombos(), nullptr);
}

TEST(ComboRules, OnlyAnObjectOfObjectsOfNumbersReads) {
  const ComboRules rules = Rules(R"({"B": {"y": 2, "x": 0.5}, "A": {}})");
  ASSERT_EQ(rules.combos.size(), 2u);
  EXPECT_EQ(rules.combos[0].name, "B") << "rule order is the text's order";
  EXPECT_EQ(rules.combos[0].requirements[0].countedName, "y");
  EXPECT_EQ(rules.combos[0].requirements[1].amount, 0.5);
  for (const char* bad : {R"([])", R"("A")", R"({"A": 1})", R"({"A": []})", R"({"A": {"x": "1"}})",
                          R"({"A": {"x": true}})", R"({"A": {"x": null}})", R"({"A": {"x": {}}})"}) {
    EXPECT_THROW(Rules(bad), plat::FormatError) << bad;
  }
}

}  // namespace
