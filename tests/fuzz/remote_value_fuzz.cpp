// Fuzzes the remote configuration value views and the JSON reading of remote values: any
// text either gives a value or fails with the view's own error, never anything else, and
// numbers that were read print to texts that read back as the same numbers.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/NumberText.h"
#include "platform/ValueErrors.h"
#include "platform/backend/ConfigValue.h"
#include "services/analytics/ComboRules.h"
#include "services/remoteconfig/RemoteConfigManager.h"

namespace {

using Vantorel::RemoteConfig::RemoteConfigManager;
using Vantorel::RemoteConfig::RemoteValueError;

template <class Read>
void Expecting(const Read& read) {
  try {
    read();
  } catch (const plat::FormatError&) {
  } catch (const plat::OverflowError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const plat::ConfigValue value("fuzz", text);

  Expecting([&] { (void)value.BooleanValue(); });
  Expecting([&] {
    const std::int64_t number = value.LongValue();
    if (plat::ConfigValue("fuzz", std::to_string(number)).LongValue() != number) std::abort();
  });
  Expecting([&] {
    const double number = value.DoubleValue();
    if (std::isnan(number)) return;
    double back = 0.0;
    if (plat::ParseDouble(plat::FormatDouble(number), back) != plat::NumberParse::Ok) std::abort();
    if (back != number || std::signbit(back) != std::signbit(number)) std::abort();
    const float narrow = static_cast<float>(number);
    if (!std::isnan(narrow)) {
      if (plat::ParseDouble(plat::FormatFloat(narrow), back) != plat::NumberParse::Ok) std::abort();
      if (static_cast<float>(back) != narrow) std::abort();
    }
  });
  Expecting([&] {
    (void)RemoteConfigManager::ReadJsonValue<std::optional<Vantorel::Analytics::ComboRules>>("fuzz", text);
  });
  Expecting([&] { (void)RemoteConfigManager::ReadJsonValue<std::vector<std::string>>("fuzz", text); });
  return 0;
}
