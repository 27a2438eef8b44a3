/*
 * Turns JSON into ComboRules, checking the shape at each level before reading it. Both from_json
 * overloads run the same template and differ in member order: ordered_json keeps the order of the
 * text, while plain json sorts members by name, and that order decides which combo is examined
 * first.
 */
#include "services/analytics/ComboRules.h"

#include <nlohmann/json.hpp>

#include "platform/ValueErrors.h"

namespace Vantorel::Analytics {
namespace {

template <class Json>
void ReadRules(const Json& json, ComboRules& rules) {
  if (!json.is_object()) {
    throw plat::FormatError(std::string("the combo rules are ") + json.type_name() +
                            ", not an object of combos");
  }
  if (json.size() > ComboRules::kMostCombos) {
    throw plat::FormatError("the combo rules hold " + std::to_string(json.size()) +
                            " combos, more than the " + std::to_string(ComboRules::kMostCombos) +
                            " they may");
  }
  // Filled aside and moved out at the end, so an error midway leaves the caller's rules untouched.
  ComboRules read;
  for (const auto& [comboName, requirements] : json.items()) {
    if (!requirements.is_object()) {
      throw plat::FormatError("combo '" + comboName + "' is " + requirements.type_name() +
                              ", not an object of requirements");
    }
    // An empty requirements object is accepted; the tracker finds such a combo finished as soon as
    // its own count is not above 0.
    ComboRule combo{comboName, {}};
    for (const auto& [countedName, amount] : requirements.items()) {
      // is_number: true and false are not amounts, although the JSON reader would take them.
      if (!amount.is_number()) {
        throw plat::FormatError("combo '" + comboName + "', requirement '" + countedName + "' is " +
                                amount.type_name() + ", not a number");
      }
      combo.requirements.push_back({countedName, amount.template get<double>()});
    }
    read.combos.push_back(std::move(combo));
  }
  rules = std::move(read);
}

}  // namespace

void from_json(const nlohmann::ordered_json& json, ComboRules& rules) { ReadRules(json, rules); }
void from_json(const nlohmann::json& json, ComboRules& rules) { ReadRules(json, rules); }

}  // namespace Vantorel::Analytics
