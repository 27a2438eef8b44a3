// Fuzzes the analytics count file's reader: any bytes either read as counts or fail with
// the reader's own error, and counts that were read write back to a text that reads as
// exactly the same counts, in the same order.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/ValueErrors.h"
#include "services/analytics/CountFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace Vantorel::Analytics;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::optional<EventCountMap> counts;
  try {
    counts = ReadCountFile(text, "fuzz.data");
  } catch (const plat::FormatError&) {
    return 0;  // the one failure a damaged file may cause
  }
  if (!counts) return 0;
  std::vector<std::string> skipped;
  const std::string written = WriteCountFile(*counts, &skipped);
  if (!skipped.empty()) std::abort();  // JSON numbers are always finite
  const std::optional<EventCountMap> reread = ReadCountFile(written, "fuzz.data");
  if (!reread || !(*reread == *counts)) std::abort();
  return 0;
}
