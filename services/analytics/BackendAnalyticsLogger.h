#pragma once
// The logger of the cloud backend's general analytics service. Before the backend is
// ready each call waits in the backend gate's queue (with copies of its arguments) and
// reaches the service, in order, when the gate opens; if it never opens, never.

#include <vector>

#include "platform/backend/GeneralAnalytics.h"
#include "services/analytics/IAnalyticsLogger.h"

namespace Vantorel {
class BackendInitializer;
}

namespace Vantorel::Analytics {

class BackendAnalyticsLogger : public IAnalyticsLogger {
 public:
  // The gate it waits on: BackendInitializer::Instance() unless a test gives its own.
  BackendAnalyticsLogger();
  explicit BackendAnalyticsLogger(BackendInitializer& backend) : backend_(&backend) {}

  void LogEvent(const std::string& name) override;
  void LogEvent(const std::string& name, const OptionalParameters& parameters) override;
  // Event "iap" with the parameters followed by "product_id"; the restore flag is not sent.
  void LogInAppPurchase(const plat::Product& product, const OptionalParameters& parameters,
                        bool isRestore) override;
  // The service's ad impression event; see AdImpressionParameters.
  void LogAdImpression(const AdImpressionData& data) override;
  void SetUserId(const std::string& userId) override;
  void SetUserProperty(const std::string& name, const std::string& value) override;

  // One service parameter per entry, in order; empty when `parameters` is absent.
  static std::vector<plat::EventParameter> ToServiceParameters(
      const OptionalParameters& parameters);
  // Nothing: the text "null"; bool: 1 or 0; 32- and 64-bit integers: a 64-bit integer
  // (an unsigned value above the largest signed one is an overflow error naming the
  // parameter); floats: a double; anything else: its text form.
  static plat::EventParameter ToServiceParameter(const Parameters::Entry& entry);
  // The ad impression's parameters in the service's order, each only when present.
  static std::vector<plat::EventParameter> AdImpressionParameters(const AdImpressionData& data);

 private:
  BackendInitializer* backend_;
};

}  // namespace Vantorel::Analytics
