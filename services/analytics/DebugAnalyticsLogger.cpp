/*
 * Formats analytics calls as text and writes them to the engine's log at information level. The
 * operations test kActive before building their text and then hand it to Log, which tests it
 * again, so that a direct call of that public method is silent in a release build too. No state is
 * kept between calls.
 */
#include "services/analytics/DebugAnalyticsLogger.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "platform/NumberText.h"

namespace Vantorel::Analytics {
namespace {

// Known at compile time; testing it ahead of the formatting spares a release build the cost of
// building strings nobody reads.
constexpr bool kActive = eng::Application::IsDebugBuild();

// Appends to `text` in place, with a comma after the last line too: "Country" and "FR" give "
// Country = FR,".
void AddLine(std::string& text, std::string_view name, std::string_view value) {
  text.append("  ").append(name).append(" = ").append(value).append(",\n");
}

// An absent number becomes empty text, which keeps it distinct from a given 0.
std::string Optional(const std::optional<double>& value) {
  return value ? plat::FormatDouble(*value) : std::string();
}

}  // namespace

void DebugAnalyticsLogger::Log(std::string_view message) {
  if (!kActive) return;
  eng::Log::Info(std::string("[DebugAnalyticsLogger] ").append(message));
}

void DebugAnalyticsLogger::LogEvent(const std::string& name) {
  if (kActive) Log("Event '" + name + "'");
}

void DebugAnalyticsLogger::LogEvent(const std::string& name, const OptionalParameters& parameters) {
  if (kActive) {
    std::string text = "Event '" + name + "' {\n";
    // Absent and empty parameters print alike, as a pair of braces with nothing between.
    if (parameters) {
      for (const auto& [key, value] : *parameters) AddLine(text, key, plat::TextForm(value));
    }
    text += "}";
    Log(text);
  }
}

void DebugAnalyticsLogger::LogInAppPurchase(const plat::Product& product,
                                            const OptionalParameters& parameters, bool isRestore) {
  if (kActive) {
    // Only the number of parameters is shown, with absent ones counted as 0: "InAppPurchase 'gems'
    // (restored) with 2 parameter(s)".
    Log("InAppPurchase '" + product.id + "'" + (isRestore ? " (restored)" : "") + " with " +
        std::to_string(parameters ? parameters->size() : 0) + " parameter(s)");
  }
}

void DebugAnalyticsLogger::LogAdImpression(const AdImpressionData& data) {
  if (kActive) {
    std::string text = "AdImpression {\n";
    // Empty fields are printed as well, so a value that was not filled in is visible in the log.
    AddLine(text, "AdPlatform", data.AdPlatform);
    AddLine(text, "AdNetwork", data.AdNetwork);
    AddLine(text, "AdType", data.AdType);
    AddLine(text, "ImpressionId", data.ImpressionId);
    AddLine(text, "Country", data.Country);
    AddLine(text, "AbGroup", data.AbGroup);
    AddLine(text, "SegmentName", data.SegmentName);
    AddLine(text, "Placement", data.Placement);
    AddLine(text, "AdUnitName", data.AdUnitName);
    AddLine(text, "AdUnitId", data.AdUnitId);
    AddLine(text, "Precision", data.Precision);
    AddLine(text, "Currency", data.Currency);
    AddLine(text, "Revenue", Optional(data.Revenue));
    AddLine(text, "LifetimeRevenue", Optional(data.LifetimeRevenue));
    AddLine(text, "ConversionValue",
            data.ConversionValue ? std::to_string(*data.ConversionValue) : std::string());
    text += "}";
    Log(text);
  }
}

void DebugAnalyticsLogger::SetUserId(const std::string& userId) {
  if (kActive) Log("SetUserId '" + userId + "'");
}

void DebugAnalyticsLogger::SetUserProperty(const std::string& name, const std::string& value) {
  if (kActive) Log("SetUserProperty '" + name + "' = '" + value + "'");
}

}  // namespace Vantorel::Analytics
