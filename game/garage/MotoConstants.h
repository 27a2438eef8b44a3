#pragma once
// The names of the player's saved progress keys in the preference store. Each constant
// is named as its value. QB_actualmotocolor and QB_tutorial are prefixes: the bike index
// (in decimal) or the tutorial page name is appended.

#include <string_view>

class MotoConstants {
 public:
  static constexpr std::string_view QB_adv = "QB_adv";
  static constexpr std::string_view QB_coins = "QB_coins";
  static constexpr std::string_view QB_mymotos = "QB_mymotos";
  static constexpr std::string_view QB_colorslambreta = "QB_colorslambreta";
  static constexpr std::string_view QB_colorscross = "QB_colorscross";
  static constexpr std::string_view QB_colorsharley = "QB_colorsharley";
  static constexpr std::string_view QB_colorsraiabuza = "QB_colorsraiabuza";
  static constexpr std::string_view QB_limits = "QB_limits";
  static constexpr std::string_view QB_attributeslambreta = "QB_attributeslambreta";
  static constexpr std::string_view QB_attributescross = "QB_attributescross";
  static constexpr std::string_view QB_attributesharley = "QB_attributesharley";
  static constexpr std::string_view QB_attributesraiabuza = "QB_attributesraiabuza";
  static constexpr std::string_view QB_highscore = "QB_highscore";
  static constexpr std::string_view QB_actualmoto = "QB_actualmoto";
  static constexpr std::string_view QB_actualmotocolor = "QB_actualmotocolor";
  static constexpr std::string_view QB_playagain = "QB_playagain";
  static constexpr std::string_view QB_tutorial = "QB_tutorial";
};
