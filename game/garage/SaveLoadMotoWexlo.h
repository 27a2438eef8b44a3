#pragma once
// The player's saved progress: coins, highscore, owned bikes and colours, attribute points,
// equipped bike and colour, tutorial pages seen, and the run flow's flag and counter.
//
// Keeps nothing itself: every read asks eng::Preferences::Current() and every write hands
// the value to it at once, so what one screen writes the next one reads. Lists are texts of
// decimal integers joined by ", " ("0, 3, 1"), read back at every call.
// Bike indices are 0 to 3 (lambreta, cross, harley, hayabuza).
//
// A stored value of the wrong type or form is repaired when it is read (see DamagedValues.h:
// logged once naming the key, kept aside, replaced): a number written as text reads as that
// number (other texts as 0); an owned-bikes list that does not read, or holds no bike, becomes
// bike 0 and the equipped bike, and one with bikes that do not exist or come twice loses
// those; a colours list likewise becomes colour 0 and the bike's shown colour; an attribute
// list that is not four whole numbers becomes the bike's starting points, and points beyond
// 0 to the bike's limits are brought within them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class SaveLoadMotoWexlo {
 public:
  SaveLoadMotoWexlo() = delete;

  static constexpr int kMotoCount = 4;
  static constexpr std::string_view kLimitsMarker = "ATRIBUTOS LIMITADO";

  // Coins. The balance is not clamped at zero (callers check it before spending); a sum
  // beyond the 32-bit range stops at its end instead of wrapping round.
  static std::int32_t GetCoins();
  static void SetPlusCoins(std::int32_t coins);
  static void SetMinusCoins(std::int32_t coins);

  static std::int32_t GetHighscore();
  // Writes unconditionally; the caller compares first.
  static void SetHighscore(std::int32_t highscore);

  // Finished results sequences.
  static std::int32_t GetAdvertisingCount();
  static void SetAdvertisingCount();  // one more (1 when absent)

  // Owned bikes, in the order bought.
  static std::string GetMyMotosString();
  static void SetMyMotos(std::string_view myMotos);
  // Null (logged) when the list is absent.
  static std::optional<std::vector<std::int32_t>> GetMyMotos();

  // Owned colours of one bike. Null, or nothing written, for a bike outside 0 to 3.
  static std::optional<std::string> GetMotoColors(std::int32_t index);
  static void SetMyColors(std::int32_t index, std::string_view myColors);
  // Null (logged) when the list is absent.
  static std::optional<std::vector<std::int32_t>> GetMyColors(std::int32_t index);

  // Attribute points of one bike: [max speed, acceleration, handling, braking]. Null, or
  // nothing written, for a bike outside 0 to 3; null (logged) when the list is absent.
  static void SetAttributes(std::int32_t index, std::string_view attributes);
  static std::optional<std::vector<std::int32_t>> GetAttributes(std::int32_t index);
  // Marks the attribute lists as seeded.
  static void SetLimits();

  // The equipped bike (0 when never set).
  static std::int32_t GetActualMoto();
  static void SetActualMoto(std::int32_t index);
  // The colour shown on a bike (0 when never set).
  static std::int32_t GetActualMotoColor(std::int32_t indexMoto);
  static void SetActualMotoColor(std::int32_t indexMoto, std::int32_t color);

  // True only when the flag is present and holds exactly 1.
  static bool GetPlayagain();
  static void SetPlayagain(std::int32_t value);

  // Whether the tutorial page of that name has been shown; marks it shown.
  static bool GetTutorial(std::string_view page);
  static void SetTutorial(std::string_view page);

  // First-launch seeding. Each rule tests its own key first, so running it again is harmless.
  // If no bike is owned yet: bike 0 is owned, and colour 0 of `shownMoto`.
  static void SeedMotos(std::int32_t shownMoto);
  // Every bike without a colours list owns colour 0.
  static void SeedColors();
  // Unless already seeded: each bike's attribute list = its starting points from the
  // balancing table, then the lists are marked as seeded.
  static void SeedAttributes();
  // All three, as the game scene runs them when it starts (bike 0 shown).
  static void SeedFirstLaunch();

  // The list format: pieces split at every comma, each read by the integer rule. Null when
  // `text` is not such a list ("", "0,", "1.5", "0;3").
  static std::optional<std::vector<std::int32_t>> ReadListText(std::string_view text);

 private:
  static std::optional<std::string_view> ColorsKey(std::int32_t index);
  static std::optional<std::string_view> AttributesKey(std::int32_t index);
  static std::optional<std::vector<std::int32_t>> ReadList(std::string_view key);
  // An integer key as it is read: absent gives `absent`, a value of the wrong type is
  // repaired.
  static std::int32_t ReadInt(std::string_view key, std::int32_t absent = 0);
  // Repair the list keys' values of the wrong type or form (nothing when absent or sound).
  static void CheckMyMotos();
  static void CheckColors(std::int32_t index);
  static void CheckAttributes(std::int32_t index);
};
