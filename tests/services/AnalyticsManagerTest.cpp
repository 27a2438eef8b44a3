// The analytics manager: fan-out order, counting, combos reported as events.

#include <memory>
#include <stdexcept>

#include "services/analytics/AnalyticsManager.h"
#include "services/analytics/AttributionAnalyticsLogger.h"
#include "services/analytics/BackendAnalyticsLogger.h"
#include "services/analytics/IAnalyticsLoggerExtensions.h"
#include "services/remoteconfig/BackendInitializer.h"
#include "services/remoteconfig/RemoteConfigManager.h"
#include "tests/services/ServicesFixture.h"

namespace {

using namespace Vantorel::Analytics;
using Vantorel::BackendInitializer;
using Vantorel::RemoteConfig::RemoteConfigManager;

// Records every call it receives as one line; can be told to raise on LogEvent.
class RecordingLogger : public IAnalyticsLogger {
 public:
  // Keeps a reference to the journal, which has to outlive the logger. Loggers may share one
  // journal; the tag in front of each line then shows who wrote it, as in "first:x" and
  // "second:x".
  explicit RecordingLogger(std::vector<std::string>& journal, std::string tag = "")
      : journal_(journal), tag_(std::move(tag)) {}
  void LogEvent(const std::string& name) override {
    if (raise) throw std::runtime_error("logger down");
    journal_.push_back(tag_ + name);
  }
  void LogEvent(const std::string& name, const OptionalParameters& parameters) override {
    if (raise) throw std::runtime_error("logger down");
    // An event sent with parameters gets brackets, as in "e(a=1;)", and an absent map gives "e()".
    // The overload without parameters writes the bare name.
    std::string line = tag_ + name + "(";
    if (parameters) {
      for (const auto& [key, value] : *parameters) line += key + "=" + plat::TextForm(value) + ";";
    }
    journal_.push_back(line + ")");
  }
  void LogInAppPurchase(const plat::Product& product, const OptionalParameters&, bool) override {
    journal_.push_back(tag_ + "purchase " + product.id);
  }
  void LogAdImpression(const AdImpressionData& data) override {
    journal_.push_back(tag_ + "impression " + data.AdNetwork);
  }
  void SetUserId(const std::string& userId) override { journal_.push_back(tag_ + "user " + userId); }
  void SetUserProperty(const std::string& name, const std::string& value) override {
    journal_.push_back(tag_ + "property " + name + "=" + value);
  }
  bool raise = false;

 private:
  std::vector<std::string>& journal_;
  std::string tag_;
};

class Analytics : public zxtest::ServicesTest {
 protected:
  Analytics() {
    backend_.Initialize();
    Frames();
  }

  // Managers made in one test share one count file, so a second one starts like a later launch of
  // the program.
  std::unique_ptr<AnalyticsManager> NewManager() {
    return std::make_unique<AnalyticsManager>(CountFile(), backend_, remoteConfig_);
  }
  std::string CountFile() const { return DataFile(EventComboTracker::kSaveFileName).string(); }

  // The remote configuration comes up with these values (text per key).
  void StartRemoteConfig(const nlohmann::json& values) {
    // The values have to be in place before the fetch starts; the frames then let it finish and
    // its callbacks run.
    WriteRemoteConfig(values);
    remoteConfig_.InitializeAsync();
    Frames(5);
  }
  // ordered_json keeps the combos as written. Plain json would sort its keys, and rules with B
  // ahead of A would reach the conversion as A, B.
  static ComboRules Rules(const std::string& json) {
    return nlohmann::ordered_json::parse(json).get<ComboRules>();
  }

  BackendInitializer backend_;
  RemoteConfigManager remoteConfig_;
};

TEST_F(Analytics, TheGeneralLoggerComesFirstThenTheAttributionLogger) {
  auto manager = NewManager();
  const auto& loggers = manager->Loggers().RegisteredLoggers();
  ASSERT_EQ(loggers.size(), 2u);
  EXPECT_NE(dynamic_cast<BackendAnalyticsLogger*>(loggers[0].get()), nullptr);
  EXPECT_NE(dynamic_cast<AttributionAnalyticsLogger*>(loggers[1].get()), nullptr);
}

TEST_F(Analytics, AnEventReachesBothServicesAndIsCounted) {
  auto manager = NewManager();
  manager->LogEvent("x");
  manager->LogEvent("x", Parameters{{"n", 1}});
  EXPECT_EQ(GeneralEvents(), (std::vector<std::string>{"x", "x"}));
  EXPECT_EQ(AttributionEvents(), (std::vector<std::string>{"x", "x"}));
  EXPECT_EQ(manager->ComboTracker().GetCount("x"), 2.0);
}

TEST_F(Analytics, AComboIsReportedOnceRightAfterTheEventThatFinishesIt) {
  {
    auto manager = NewManager();
    manager->SetComboRules(Rules(R"({"C": {"x": 2}})"));
    manager->LogEvent("x");
    EXPECT_EQ(GeneralEvents(), (std::vector<std::string>{"x"}));
    manager->LogEvent("x");
    EXPECT_EQ(GeneralEvents(), (std::vector<std::string>{"x", "x", "C"}));
    EXPECT_EQ(AttributionEvents(), (std::vector<std::string>{"x", "x", "C"}));
    EXPECT_EQ(LastLine(plat::GeneralAnalytics::Lines())["parameters"], nlohmann::ordered_json::array());
    manager->LogEvent("x");
    EXPECT_EQ(GeneralEvents(), (std::vector<std::string>{"x", "x", "C", "x"}));
    EXPECT_EQ(manager->ComboTracker().GetCount("C"), 1.0);
    Frames();
  }
  // A later launch: the counts come from the file, and C is never reported again.
  plat::GeneralAnalytics::ResetForTests();
  // The first manager ended with its scope, so this one finds x = 3 and C = 1 in the file. The new
  // x makes 4; the rule is still met, but C has been counted already and is not sent again.
  auto manager = NewManager();
  manager->SetComboRules(Rules(R"({"C": {"x": 2}})"));
  manager->LogEvent("x");
  EXPECT_EQ(GeneralEvents(), (std::vector<std::string>{"x"}));
  EXPECT_EQ(manager->ComboTracker().GetCount("x"), 4.0);
}

TEST_F(Analytics, AComboThatRequiresAnotherFollowsItAtOnce) {
  auto manager = NewManager();
  // Reporting A counts as an event of its own. That count meets B, so a single x leads to three
  // events within one call.
  manager->SetComboRules(Rules(R"({"A": {"x": 1}, "B": {"A": 1}})"));
  manager->LogEvent("x");
  EXPECT_EQ(GeneralEvents(), (std::vector<std::string>{"x", "A", "B"}));
  EXPECT_EQ(AttributionEvents(), (std::vector<std::string>{"x", "A", "B"}));
  // Even when the dependent combo comes first in the rules.
  plat::GeneralAnalytics::ResetForTests();
  auto other = std::make_unique<AnalyticsManager>("", backend_, remoteConfig_);
  other->SetComboRules(Rules(R"({"B": {"A": 1}, "A": {"x": 1}})"));
  other->LogEvent("x");
  EXPECT_EQ(GeneralEvents(), (std::vector<std::string>{"x", "A", "B"}));
}

TEST_F(Analytics, RulesMetBeforeTheyArriveAreReportedAfterTheNextCountedEvent) {
  auto manager = NewManager();
  manager->LogEvent("x");
  manager->LogEvent("x");
  StartRemoteConfig({{AnalyticsManager::EventComboRulesKey, R"({"Twice": {"x": 2}})"}});
  ASSERT_NE(manager->ComboTracker().KnownCombos(), nullptr);
  // Arriving rules are just stored. They are checked when an event is counted, and another event
  // will do: x is already at 2, so "unrelated" brings out Twice.
  EXPECT_EQ(GeneralEvents(), (std::vector<std::string>{"x", "x"})) << "not at arrival";
  manager->LogEvent("unrelated");
  EXPECT_EQ(GeneralEvents(), (std::vector<std::string>{"x", "x", "unrelated", "Twice"}));
}

TEST_F(Analytics, AdImpressionsTrackLifetimeRevenueBeforeCounting) {
  auto manager = NewManager();
  // The rule asks for a tracked property, not an event count. The impression's 0.75 is stored
  // before the event is counted, so the required 0.5 is reached within the same call.
  manager->SetComboRules(Rules(R"({"R": {"LifetimeRevenue": 0.5}})"));
  AdImpressionData data;
  data.AdNetwork = "TestNetwork";
  data.LifetimeRevenue = 0.75;
  manager->LogAdImpression(data);
  EXPECT_EQ(GeneralEvents(), (std::vector<std::string>{plat::GeneralAnalytics::kEventAdImpression, "R"}));
  EXPECT_EQ(manager->ComboTracker().GetPropertyValue(TrackedProperty::LifetimeRevenue), 0.75);
  EXPECT_EQ(manager->ComboTracker().GetCount("ad_impression"), 1.0);
  // An impression without lifetime revenue keeps the last known 0.75 but still counts.
  data.LifetimeRevenue.reset();
  manager->LogAdImpression(data);
  EXPECT_EQ(manager->ComboTracker().GetPropertyValue(TrackedProperty::LifetimeRevenue), 0.75);
  EXPECT_EQ(manager->ComboTracker().GetCount("ad_impression"), 2.0);
}

TEST_F(Analytics, PurchasesCountAsIapAndUserFactsCountNothing) {
  auto manager = NewManager();
  manager->LogInAppPurchase(plat::Product{"coins_100", "", "t-1", 0.99, "USD"}, std::nullopt, false);
  manager->SetUserId("p-1");
  manager->SetUserProperty("skill", "high");
  EXPECT_EQ(manager->ComboTracker().GetCount("iap"), 1.0);
  EXPECT_EQ(manager->ComboTracker().EventCount().size(), 1u);
  EXPECT_EQ(plat::AttributionAnalytics::CustomUserId(), "p-1");
}

TEST_F(Analytics, ALoggerThatRaisesStopsTheFanOutAndTheCount) {
  auto manager = NewManager();
  std::vector<std::string> journal;
  auto failing = std::make_shared<RecordingLogger>(journal, "first:");
  failing->raise = true;
  auto second = std::make_shared<RecordingLogger>(journal, "second:");
  // Walks over a copy, since UnregisterLogger changes the list being walked.
  for (const auto& logger : std::vector(manager->Loggers().RegisteredLoggers())) {
    manager->Loggers().UnregisterLogger(logger);
  }
  manager->Loggers().RegisterLogger(failing);
  manager->Loggers().RegisterLogger(second);
  // A combo with no requirements is met by the first event that is counted, so its absence after
  // the failure shows that the check was never reached.
  manager->SetComboRules(Rules(R"({"Any": {}})"));
  EXPECT_THROW(manager->LogEvent("x"), std::runtime_error);
  // The exception leaves the fan-out at the first logger, so the second gets nothing, and it
  // passes through the manager before the event is counted.
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(manager->ComboTracker().GetCount("x"), 0.0);
  EXPECT_EQ(manager->ComboTracker().GetCount("Any"), 0.0) << "no combo reported either";
  failing->raise = false;
  manager->LogEvent("x");
  EXPECT_EQ(journal, (std::vector<std::string>{"first:x", "second:x", "first:Any", "second:Any"}));
}

TEST_F(Analytics, RegisteringTwiceKeepsOneEntry) {
  AggregatedAnalyticsLogger fanOut;
  std::vector<std::string> journal;
  auto logger = std::make_shared<RecordingLogger>(journal);
  fanOut.RegisterLogger(logger);
  fanOut.RegisterLogger(logger);
  fanOut.LogEvent("x");
  EXPECT_EQ(journal, std::vector<std::string>{"x"});
  // The result tells whether a logger was removed. One call is enough after two registrations, as
  // the second added no entry.
  EXPECT_TRUE(fanOut.UnregisterLogger(logger));
  EXPECT_FALSE(fanOut.UnregisterLogger(logger));
  EXPECT_FALSE(fanOut.UnregisterLogger(std::make_shared<RecordingLogger>(journal)));
}

TEST_F(Analytics, RulesArriveFromTheRemoteConfiguration) {
  auto manager = NewManager();
  StartRemoteConfig({{AnalyticsManager::EventComboRulesKey, R"({"First": {"x": 1}})"}});
  manager->LogEvent("x");
  EXPECT_EQ(GeneralEvents(), (std::vector<std::string>{"x", "First"}));
}

TEST_F(Analytics, AMissingOrNullRulesKeyLeavesNoRulesAndLogsNothing) {
  for (const nlohmann::json& values :
       {nlohmann::json::object(), nlohmann::json{{AnalyticsManager::EventComboRulesKey, "null"}}}) {
    RemoteConfigManager remoteConfig;
    AnalyticsManager manager("", backend_, remoteConfig);
    WriteRemoteConfig(values);
    remoteConfig.InitializeAsync();
    Frames(5);
    // Makes sure the configuration did arrive; without that, missing rules would prove nothing.
    ASSERT_TRUE(remoteConfig.AllValues().has_value());
    EXPECT_EQ(manager.ComboTracker().KnownCombos(), nullptr);
    EXPECT_EQ(log_.Count(eng::LogLevel::Error), 0u);
  }
}

TEST_F(Analytics, MalformedRulesFailTheCallbackStepOnceAndLoseNoCount) {
  // In turn: JSON cut short, a list in place of the combos, a number in place of a combo's
  // requirements, then text and a boolean in place of a required count.
  for (const char* rules : {"{\"A\": ", "[]", "{\"A\": 2}", "{\"A\": {\"x\": \"2\"}}",
                            "{\"A\": {\"x\": false}}"}) {
    std::filesystem::remove(CountFile());
    log_.Clear();
    // Each pass starts again from x = 3 in the file, so finding 3 later shows that the failed
    // rules did not touch the counts.
    WriteFile(CountFile(), R"({"x": 3})");
    RemoteConfigManager remoteConfig;
    AnalyticsManager manager(CountFile(), backend_, remoteConfig);
    bool laterCallbackRan = false;
    // Registered behind the manager's own callback and run in the same step. The manager's
    // exception ends that step, so this one is never reached and one error is logged for the whole
    // step.
    remoteConfig.RunOnInitialized([&] { laterCallbackRan = true; });
    WriteRemoteConfig({{AnalyticsManager::EventComboRulesKey, rules}});
    remoteConfig.InitializeAsync();
    Frames(5);
    EXPECT_EQ(log_.Count(eng::LogLevel::Error), 1u) << rules;
    EXPECT_TRUE(log_.Contains(eng::LogLevel::Error, "step 'InitializedCallback'")) << rules;
    EXPECT_TRUE(log_.Contains(eng::LogLevel::Error, AnalyticsManager::EventComboRulesKey)) << rules;
    EXPECT_FALSE(laterCallbackRan) << rules;
    EXPECT_EQ(manager.ComboTracker().KnownCombos(), nullptr) << rules;
    EXPECT_EQ(manager.ComboTracker().GetCount("x"), 3.0) << rules;
    manager.LogEvent("x");
    EXPECT_EQ(manager.ComboTracker().GetCount("x"), 4.0) << rules;
  }
}

TEST_F(Analytics, AManagerMadeAfterMalformedRulesArrivedFailsTheSameWay) {
  for (const char* rules : {"5", "", "not JSON", "[]", "{\"A\": {\"x\": \"2\"}}"}) {
    log_.Clear();
    plat::RemoteConfigService::ResetForTests();
    RemoteConfigManager remoteConfig;
    remoteConfig.SetCacheExpirationTime(std::chrono::milliseconds(0));
    WriteRemoteConfig({{AnalyticsManager::EventComboRulesKey, rules}});
    remoteConfig.InitializeAsync();
    Frames(5);
    ASSERT_TRUE(remoteConfig.AllValues().has_value()) << rules;
    std::unique_ptr<AnalyticsManager> manager;
    // The configuration is already there, so the manager's callback runs within the constructor.
    // Its error has to be caught and logged under the same step name, not thrown to whoever makes
    // the manager.
    EXPECT_NO_THROW(manager = std::make_unique<AnalyticsManager>("", backend_, remoteConfig))
        << rules;
    ASSERT_TRUE(manager) << rules;
    EXPECT_EQ(log_.Count(eng::LogLevel::Error), 1u) << rules;
    EXPECT_TRUE(log_.Contains(eng::LogLevel::Error, "step 'InitializedCallback'")) << rules;
    EXPECT_TRUE(log_.Contains(eng::LogLevel::Error, AnalyticsManager::EventComboRulesKey)) << rules;
    EXPECT_EQ(manager->ComboTracker().KnownCombos(), nullptr) << rules;
    manager->LogEvent("x");
    EXPECT_EQ(manager->ComboTracker().GetCount("x"), 1.0) << rules;
    // Later actions still run at once.
    bool ran = false;
    // Unlike the later callback in the test above, this one does not share a step with the failed
    // one: initialization is over, so it runs inside RunOnInitialized.
    remoteConfig.RunOnInitialized([&] { ran = true; });
    EXPECT_TRUE(ran) << rules;
  }
}

TEST_F(Analytics, AManagerGoneBeforeTheRulesArriveIsLeftAlone) {
  // The manager is destroyed as soon as it is made. When the rules arrive, nothing may reach back
  // into it; IsInitialized below confirms that the arrival did take place.
  NewManager().reset();
  StartRemoteConfig({{AnalyticsManager::EventComboRulesKey, R"({"A": {}})"}});
  EXPECT_TRUE(remoteConfig_.IsInitialized());
  EXPECT_EQ(log_.Count(eng::LogLevel::Error), 0u);
}

TEST_F(Analytics, TheExtensionsBuildTheParameterMap) {
  std::vector<std::string> journal;
  RecordingLogger logger(journal);
  IAnalyticsLoggerExtensions::LogEvent(logger, "e", "a", 1);
  // The list is read as pairs of key and value. The key 7 becomes text, and the repeated "a"
  // replaces the value 1 in its first position, so the journal shows a=last ahead of b.
  IAnalyticsLoggerExtensions::LogEvent(logger, "e", "a", 1, {"b", true, 7, 2.5, "a", "last"});
  EXPECT_EQ(journal, (std::vector<std::string>{"e(a=1;)", "e(a=last;b=true;7=2.5;)"}));
  try {
    // A single "b" has no value beside it. The error comes before the logger is called, so the
    // journal stays at two lines.
    IAnalyticsLoggerExtensions::LogEvent(logger, "e", "a", 1, {"b"});
    FAIL() << "no error";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Expected an even parameter count");
  }
  EXPECT_EQ(journal.size(), 2u) << "nothing sent";
}

}  // namespace
