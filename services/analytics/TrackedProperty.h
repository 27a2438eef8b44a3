#pragma once
// Properties kept in the event count map under the member's name.

#include <cstdint>

namespace Vantorel::Analytics {

enum class TrackedProperty : std::int32_t {
  LifetimeRevenue = 0,  // the user's ad revenue so far, stored as "LifetimeRevenue"
};

// The name the property is stored under ("LifetimeRevenue").
const char* ToString(TrackedProperty property);

}  // namespace Vantorel::Analytics
