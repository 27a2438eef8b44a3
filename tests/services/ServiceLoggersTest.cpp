// The three loggers: what each outside service receives, and the debug log's lines.

#include "platform/ValueErrors.h"
#include "services/analytics/AttributionAnalyticsLogger.h"
#include "services/analytics/BackendAnalyticsLogger.h"
#include "services/analytics/DebugAnalyticsLogger.h"
#include "services/remoteconfig/BackendInitializer.h"
#include "tests/services/ServicesFixture.h"

namespace {

using namespace Vantorel::Analytics;
using plat::EventParameter;
using Json = nlohmann::ordered_json;

class ServiceLoggers : public zxtest::ServicesTest {
 protected:
  // The frames after Initialize let the calls that waited for the backend go through. Tests of the
  // general service open the gate first, or its record stays empty.
  void OpenGate() {
    backend_.Initialize();
    Frames();
  }
  // Fills every field, with values that differ from each other, so that a swapped or dropped field
  // shows in a record.
  static AdImpressionData FullImpression() {
    AdImpressionData d;
    d.AdPlatform = "Mediation";
    d.AdNetwork = "NetA";
    d.AdType = "interstitial";
    d.ImpressionId = "imp-1";
    d.Country = "BR";
    d.AbGroup = "b";
    d.SegmentName = "new";
    d.Placement = "results";
    d.AdUnitName = "unit";
    d.AdUnitId = "u-1";
    d.Precision = "exact";
    d.Currency = "EUR";
    d.Revenue = 0.02;
    d.LifetimeRevenue = 0.5;
    d.ConversionValue = 3;
    return d;
  }

  // Must stay above general_: members are built in the order they are declared, and that logger is
  // given the backend when it is built. The attribution logger takes none and does not wait for
  // one.
  Vantorel::BackendInitializer backend_;
  BackendAnalyticsLogger general_{backend_};
  AttributionAnalyticsLogger attribution_;
};

TEST_F(ServiceLoggers, ParametersConvertToTheGeneralServicesThreeKinds) {
  // The service knows whole numbers, doubles and texts. So true goes as 1, 0.5f as the double 0.5,
  // which is exact in both kinds, and a null as the text "null".
  const Parameters parameters{{"count", std::int32_t{3}}, {"ok", true}, {"ratio", 0.5f}, {"label", nullptr}};
  EXPECT_EQ(BackendAnalyticsLogger::ToServiceParameters(parameters),
            (std::vector<EventParameter>{{"count", std::int64_t{3}}, {"ok", std::int64_t{1}},
                                         {"ratio", 0.5}, {"label", std::string("null")}}));
}

TEST_F(ServiceLoggers, EveryKindOfValueHasItsConversion) {
  // The narrow kinds, int8 and uint16, go as texts and not as numbers. The uint64 case is the
  // largest that still fits a signed 64-bit number.
  const std::vector<std::pair<plat::Value, std::variant<std::int64_t, double, std::string>>> cases = {
      {false, std::int64_t{0}},
      {std::uint32_t{4000000000u}, std::int64_t{4000000000}},
      {std::int64_t{-5}, std::int64_t{-5}},
      {std::uint64_t{9223372036854775807u}, std::int64_t{9223372036854775807}},
      {1.25, 1.25},
      {std::int8_t{-8}, std::string("-8")},
      {std::uint16_t{65535}, std::string("65535")},
      {"text", std::string("text")},
      {plat::OtherObject{"12.50"}, std::string("12.50")},
  };
  for (const auto& [value, expected] : cases) {
    const EventParameter parameter = BackendAnalyticsLogger::ToServiceParameter({"p", value});
    EXPECT_EQ(parameter.value, expected) << plat::KindName(value);
  }
  try {
    // 2^63 is one more than int64 holds. It raises an error naming the parameter, where a plain
    // cast would have sent a negative number.
    BackendAnalyticsLogger::ToServiceParameter({"huge", std::uint64_t{9223372036854775808u}});
    FAIL() << "no error";
  } catch (const std::overflow_error& e) {
    EXPECT_NE(std::string(e.what()).find("'huge'"), std::string::npos);
  }
}

TEST_F(ServiceLoggers, TheGeneralServiceRecordsTypesAsSent) {
  OpenGate();
  general_.LogEvent("e", Parameters{{"count", 3}, {"ratio", 0.5}, {"label", "x"}});
  general_.LogEvent("bare", std::nullopt);
  // Compared as raw text, so the order of the fields and the written form of the numbers are fixed
  // as well.
  EXPECT_EQ(plat::GeneralAnalytics::Lines()[0],
            R"({"call":"event","name":"e","parameters":[{"name":"count","type":"int64","value":3},)"
            R"({"name":"ratio","type":"double","value":0.5},{"name":"label","type":"text","value":"x"}]})");
  // An event without parameters still records an empty list, so a reader can rely on the field
  // being there.
  EXPECT_EQ(LastLine(plat::GeneralAnalytics::Lines())["parameters"], Json::array());
  // The file holds the same lines as the memory, each ended by a line break, the last one
  // included.
  EXPECT_EQ(ReadFile(DataFile(plat::GeneralAnalytics::kFileName)),
            plat::GeneralAnalytics::Lines()[0] + "\n" + plat::GeneralAnalytics::Lines()[1] + "\n");
}

TEST_F(ServiceLoggers, PurchasesSendTheProductIdAfterTheParameters) {
  OpenGate();
  const plat::Product product{"bike_harley", "store.harley", "t-9", 1.99, "USD"};
  // The purchase is marked as restored. The general record has just the screen and the product id,
  // so the mark is not among its parameters; the attribution record carries it as isRestore.
  general_.LogInAppPurchase(product, Parameters{{"screen", "garage"}}, true);
  attribution_.LogInAppPurchase(product, Parameters{{"screen", "garage"}}, true);
  const Json general = LastLine(plat::GeneralAnalytics::Lines());
  EXPECT_EQ(general["name"], "iap");
  EXPECT_EQ(general["parameters"].size(), 2u);
  EXPECT_EQ(general["parameters"][1], Json({{"name", "product_id"}, {"type", "text"}, {"value", "bike_harley"}}));
  const Json attribution = LastLine(plat::AttributionAnalytics::Lines());
  EXPECT_EQ(attribution["call"], "purchase");
  EXPECT_EQ(attribution["product"]["id"], "bike_harley");
  EXPECT_EQ(attribution["isRestore"], true);
  EXPECT_EQ(attribution["attributes"][0]["value"], "garage");
}

TEST_F(ServiceLoggers, AdImpressionParametersInTheServicesOrder) {
  OpenGate();
  general_.LogAdImpression(FullImpression());
  const Json record = LastLine(plat::GeneralAnalytics::Lines());
  EXPECT_EQ(record["name"], plat::GeneralAnalytics::kEventAdImpression);
  std::vector<std::string> names;
  for (const auto& p : record["parameters"]) names.push_back(p["name"]);
  // These are 14 names for 15 filled fields: the conversion value is not sent to this service.
  EXPECT_EQ(names, (std::vector<std::string>{
                       "ad_platform", "currency", "value", "ad_format", "ad_source", "ad_unit_name",
                       "lifetime_revenue", "ad_impression_id", "country", "ab_group",
                       "segment_name", "placement", "ad_unit_id", "precision"}));
  // Index 2 is "value" in the list above; the revenue stays a number.
  EXPECT_EQ(record["parameters"][2]["value"], 0.02);
}

TEST_F(ServiceLoggers, AnImpressionWithoutRevenue) {
  OpenGate();
  AdImpressionData data;
  data.AdPlatform = "Mediation";
  // A currency is given but no revenue. The general service then gets neither, since the two go
  // together, while the attribution record keeps the currency and reports a revenue of 0.
  data.Currency = "BRL";
  general_.LogAdImpression(data);
  attribution_.LogAdImpression(data);
  const Json general = LastLine(plat::GeneralAnalytics::Lines());
  ASSERT_EQ(general["parameters"].size(), 1u) << "neither currency nor value";
  EXPECT_EQ(general["parameters"][0]["name"], "ad_platform");
  const Json attribution = LastLine(plat::AttributionAnalytics::Lines());
  EXPECT_EQ(attribution, Json({{"call", "ad_revenue"}, {"platform", "Mediation"},
                               {"currency", "BRL"}, {"revenue", 0.0}}));
}

TEST_F(ServiceLoggers, TheAttributionRecordDefaultsTheCurrencyAndSkipsWhatItDoesNotTake) {
  AdImpressionData data = FullImpression();
  // An empty currency is replaced by USD in the attribution record; the EUR of the full impression
  // would have been kept.
  data.Currency.clear();
  data.Revenue = 0.01;
  const plat::AdRevenue revenue = AttributionAnalyticsLogger::ToAdRevenue(data);
  EXPECT_EQ(revenue.currency, "USD");
  EXPECT_EQ(revenue.revenue, 0.01);
  EXPECT_EQ(revenue.placementName, "results");
  EXPECT_EQ(revenue.networkName, "NetA");
  attribution_.LogAdImpression(data);
  // The raw line is searched, so neither the names nor the values of the left-out fields may turn
  // up anywhere in it.
  const std::string line = plat::AttributionAnalytics::Lines().back();
  for (const char* absent : {"BR", "segment", "ab_group", "lifetime"}) {
    EXPECT_EQ(line.find(absent), std::string::npos) << absent;
  }
}

TEST_F(ServiceLoggers, EmptyUserFactsClearAtTheAttributionServiceAndPassUnchangedElsewhere) {
  OpenGate();
  // The property is not an event of its own here: it is held as a global property and sent along
  // with the event logged next.
  attribution_.SetUserProperty("skill", "high");
  attribution_.SetUserId("p-1");
  attribution_.LogEvent("e");
  EXPECT_EQ(LastLine(plat::AttributionAnalytics::Lines())["globalProperties"], Json({{"skill", "high"}}));
  // For this service an empty text means removal: the property leaves the map and the user id
  // becomes nullopt. The general service below records the empty text as it is.
  attribution_.SetUserProperty("skill", "");
  attribution_.SetUserId("");
  EXPECT_TRUE(plat::AttributionAnalytics::GlobalProperties().empty());
  EXPECT_EQ(plat::AttributionAnalytics::CustomUserId(), std::nullopt);
  general_.SetUserProperty("skill", "");
  general_.SetUserId("");
  EXPECT_EQ(LastLine(plat::GeneralAnalytics::Lines()), Json({{"call", "set_user_id"}, {"userId", ""}}));
  EXPECT_EQ(nlohmann::json::parse(plat::GeneralAnalytics::Lines()[0]),
            nlohmann::json({{"call", "set_user_property"}, {"name", "skill"}, {"value", ""}}));
}

TEST_F(ServiceLoggers, CallsBeforeTheBackendIsReadyWaitAndKeepTheirOrderAndArguments) {
  {
    // The map lives only in this block and is gone before the gate opens, so a waiting call must
    // hold its own copy.
    Parameters parameters{{"n", 1}};
    general_.LogEvent("first", parameters);
    attribution_.LogEvent("first", parameters);
    parameters.Set("n", 2);  // the caller's map changes, or goes, after the call
    general_.LogEvent("second");
    attribution_.LogEvent("second");
    general_.SetUserId("p-1");
  }
  EXPECT_TRUE(plat::GeneralAnalytics::Lines().empty());
  // The attribution logger has sent both events already, while nothing has reached the general
  // service.
  EXPECT_EQ(AttributionEvents(), (std::vector<std::string>{"first", "second"}));
  OpenGate();
  EXPECT_EQ(GeneralEvents(), (std::vector<std::string>{"first", "second"}));
  // Still 1, the value at the time of the call, although the map was set to 2 before the gate
  // opened.
  EXPECT_EQ(nlohmann::json::parse(plat::GeneralAnalytics::Lines()[0])["parameters"][0]["value"], 1);
  EXPECT_EQ(LastLine(plat::GeneralAnalytics::Lines())["call"], "set_user_id");
}

TEST_F(ServiceLoggers, TheDebugLoggerWritesReadableLinesInDevelopmentBuildsOnly) {
  DebugAnalyticsLogger debug;
  debug.LogEvent("e", Parameters{{"count", 3}, {"none", nullptr}, {"ratio", 0.5}});
  AdImpressionData data;
  data.AdNetwork = "NetA";
  data.Revenue = 0.25;
  debug.LogAdImpression(data);
  debug.SetUserId("p-1");
  // Other builds must log nothing at all, and the checks on the lines below would not apply to
  // them.
  if (!eng::Application::IsDebugBuild()) {
    EXPECT_TRUE(log_.Entries().empty());
    return;
  }
  ASSERT_EQ(log_.Count(eng::LogLevel::Info), 3u);
  // A null is written as nothing after the equals sign, where the general service sends the text
  // "null".
  EXPECT_EQ(log_.Entries()[0].message,
            "[DebugAnalyticsLogger] Event 'e' {\n  count = 3,\n  none = ,\n  ratio = 0.5,\n}");
  // Every field gets a line, set or not. Currency shows USD though the test never sets it, while
  // an unset LifetimeRevenue stays blank rather than 0.
  EXPECT_EQ(log_.Entries()[1].message,
            "[DebugAnalyticsLogger] AdImpression {\n  AdPlatform = ,\n  AdNetwork = NetA,\n"
            "  AdType = ,\n  ImpressionId = ,\n  Country = ,\n  AbGroup = ,\n  SegmentName = ,\n"
            "  Placement = ,\n  AdUnitName = ,\n  AdUnitId = ,\n  Precision = ,\n"
            "  Currency = USD,\n  Revenue = 0.25,\n  LifetimeRevenue = ,\n  ConversionValue = ,\n}");
}

}  // namespace
