#pragma once
// Combo rules, as the remote configuration delivers them under "AnalyticsEventComboRules":
// one JSON object whose members are combos, each an object of requirements, each a number
// (the least count of that name, or for a tracked property its least value):
//
//   { "Regular": { "session_start": 5 }, "Whale": { "Regular": 1, "LifetimeRevenue": 0.5 } }
//
// Combos are examined in member order, and the requirements of one combo in theirs.

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Vantorel::Analytics {

struct ComboRequirement {
  std::string countedName;  // an event name, a combo name or a tracked property
  double amount = 0.0;      // the least count or value that meets it
  bool operator==(const ComboRequirement&) const = default;
};

struct ComboRule {
  std::string name;
  std::vector<ComboRequirement> requirements;
  bool operator==(const ComboRule&) const = default;
};

struct ComboRules {
  // More combos than any real set of rules holds is taken for a damaged value.
  static constexpr std::size_t kMostCombos = 10000;
  std::vector<ComboRule> combos;
  bool operator==(const ComboRules&) const = default;
};

// Reads the rules from JSON; anything but an object of at most kMostCombos objects of
// numbers is a plat::FormatError saying which combo or requirement is wrong.
void from_json(const nlohmann::ordered_json& json, ComboRules& rules);
void from_json(const nlohmann::json& json, ComboRules& rules);

}  // namespace Vantorel::Analytics
