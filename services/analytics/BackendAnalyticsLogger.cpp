/*
 * Sends analytics calls to the general analytics service once the backend gate reports itself
 * initialized. While it does not, an operation queues a lambda that builds a new logger on the
 * same gate and repeats the call; otherwise it converts the arguments and calls the service.
 * Conversion therefore happens at sending time, not at queueing time. The gate pointer is the only
 * state, and the gate must outlive both the logger and the calls queued on it.
 */
#include "services/analytics/BackendAnalyticsLogger.h"

#include <limits>
#include <stdexcept>

#include "platform/ValueErrors.h"
#include "services/remoteconfig/BackendInitializer.h"

namespace Vantorel::Analytics {

using plat::GeneralAnalytics;

BackendAnalyticsLogger::BackendAnalyticsLogger() : backend_(&BackendInitializer::Instance()) {}

// Each operation: backend ready, call the service; else queue the same call, with copies
// of the arguments (the caller's may be gone by then), to be made once it is.

void BackendAnalyticsLogger::LogEvent(const std::string& name) {
  if (!backend_->IsInitialized()) {
    // Captures the gate and not `this`, so the logger may be destroyed while the call waits. The
    // repeated call passes the same check again: the gate must report itself initialized before it
    // runs its queue, or the call would just be queued once more.
    backend_->RunOnInitialized(
        [backend = backend_, name] { BackendAnalyticsLogger(*backend).LogEvent(name); });
    return;
  }
  GeneralAnalytics::LogEvent(name);
}

void BackendAnalyticsLogger::LogEvent(const std::string& name,
                                      const OptionalParameters& parameters) {
  if (!backend_->IsInitialized()) {
    // The parameters are stored unconverted, so an unsigned value that is too large throws from
    // the queued action and not to the original caller.
    backend_->RunOnInitialized([backend = backend_, name, parameters] {
      BackendAnalyticsLogger(*backend).LogEvent(name, parameters);
    });
    return;
  }
  GeneralAnalytics::LogEvent(name, ToServiceParameters(parameters));
}

void BackendAnalyticsLogger::LogInAppPurchase(const plat::Product& product,
                                              const OptionalParameters& parameters,
                                              bool isRestore) {
  if (!backend_->IsInitialized()) {
    backend_->RunOnInitialized([backend = backend_, product, parameters, isRestore] {
      BackendAnalyticsLogger(*backend).LogInAppPurchase(product, parameters, isRestore);
    });
    return;
  }
  // With absent parameters the list starts empty and the event carries "product_id" alone. With
  // one parameter "source", the service gets "source" and then "product_id".
  std::vector<plat::EventParameter> serviceParameters = ToServiceParameters(parameters);
  serviceParameters.push_back({"product_id", product.id});
  GeneralAnalytics::LogEvent("iap", serviceParameters);
}

void BackendAnalyticsLogger::LogAdImpression(const AdImpressionData& data) {
  if (!backend_->IsInitialized()) {
    backend_->RunOnInitialized(
        [backend = backend_, data] { BackendAnalyticsLogger(*backend).LogAdImpression(data); });
    return;
  }
  GeneralAnalytics::LogEvent(GeneralAnalytics::kEventAdImpression, AdImpressionParameters(data));
}

void BackendAnalyticsLogger::SetUserId(const std::string& userId) {
  if (!backend_->IsInitialized()) {
    backend_->RunOnInitialized(
        [backend = backend_, userId] { BackendAnalyticsLogger(*backend).SetUserId(userId); });
    return;
  }
  // An empty id is handed on as it stands; unlike the attribution logger, this one has no separate
  // clearing call.
  GeneralAnalytics::SetUserId(userId);
}

void BackendAnalyticsLogger::SetUserProperty(const std::string& name, const std::string& value) {
  if (!backend_->IsInitialized()) {
    backend_->RunOnInitialized([backend = backend_, name, value] {
      BackendAnalyticsLogger(*backend).SetUserProperty(name, value);
    });
    return;
  }
  GeneralAnalytics::SetUserProperty(name, value);
}

std::vector<plat::EventParameter> BackendAnalyticsLogger::ToServiceParameters(
    const OptionalParameters& parameters) {
  std::vector<plat::EventParameter> list;
  if (!parameters) return list;
  list.reserve(parameters->size());
  // An overflow error in one entry leaves the loop and discards the list, so the event is not sent
  // even in part.
  for (const Parameters::Entry& entry : *parameters) list.push_back(ToServiceParameter(entry));
  return list;
}

plat::EventParameter BackendAnalyticsLogger::ToServiceParameter(const Parameters::Entry& entry) {
  const auto& [name, value] = entry;
  const plat::Value::Storage& v = value.Get();
  // Each test matches one exact stored type, so their order among themselves does not matter; only
  // the text form has to stay last, as it takes whatever no test matched.
  if (std::holds_alternative<std::monostate>(v)) return {name, std::string("null")};
  if (const bool* b = std::get_if<bool>(&v)) return {name, std::int64_t{*b ? 1 : 0}};
  if (const auto* i = std::get_if<std::int32_t>(&v)) return {name, std::int64_t{*i}};
  if (const auto* u = std::get_if<std::uint32_t>(&v)) return {name, std::int64_t{*u}};
  if (const auto* l = std::get_if<std::int64_t>(&v)) return {name, *l};
  if (const auto* ul = std::get_if<std::uint64_t>(&v)) {
    // The limit is cast to unsigned so that both sides compare as unsigned: 9223372036854775807
    // still passes and is sent, 9223372036854775808 throws.
    if (*ul > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      throw plat::OverflowError("analytics parameter '" + name + "' (" + std::to_string(*ul) +
                                ") does not fit a 64-bit signed integer");
    }
    return {name, static_cast<std::int64_t>(*ul)};
  }
  // Widening is exact but shows the float's rounding: 0.1f arrives as about 0.10000000149.
  if (const auto* f = std::get_if<float>(&v)) return {name, static_cast<double>(*f)};
  if (const auto* d = std::get_if<double>(&v)) return {name, *d};
  return {name, plat::TextForm(value)};
}

std::vector<plat::EventParameter> BackendAnalyticsLogger::AdImpressionParameters(
    const AdImpressionData& data) {
  std::vector<plat::EventParameter> list;
  // Adds a text parameter unless its value is empty, so the service never gets a blank one through
  // this helper.
  auto text = [&](const char* parameter, const std::string& value) {
    if (!value.empty()) list.push_back({parameter, value});
  };
  text(GeneralAnalytics::kParameterAdPlatform, data.AdPlatform);
  // Currency and value go in as a pair: with no revenue the currency is left out too, since it
  // would qualify nothing.
  if (data.Revenue) {
    list.push_back({GeneralAnalytics::kParameterCurrency, data.Currency});
    list.push_back({GeneralAnalytics::kParameterValue, *data.Revenue});
  }
  text(GeneralAnalytics::kParameterAdFormat, data.AdType);
  text(GeneralAnalytics::kParameterAdSource, data.AdNetwork);
  text(GeneralAnalytics::kParameterAdUnitName, data.AdUnitName);
  // Tests presence, not size: a lifetime revenue of 0.0 is still sent.
  if (data.LifetimeRevenue) list.push_back({"lifetime_revenue", *data.LifetimeRevenue});
  text("ad_impression_id", data.ImpressionId);
  text("country", data.Country);
  text("ab_group", data.AbGroup);
  text("segment_name", data.SegmentName);
  text("placement", data.Placement);
  text("ad_unit_id", data.AdUnitId);
  text("precision", data.Precision);
  return list;
}

}  // namespace Vantorel::Analytics
