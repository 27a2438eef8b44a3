/*
 * Closes a run: it takes the final score from the HUD's label, updates the highscore, converts the
 * score to coins and fills the popup. A delayed call then counts the finished results sequence.
 * PlayAgain only stores the flag that PlayagainController reads at the next start of the scene.
 */
#include "game/run/ResultManager.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"
#include "game/data/NumberRules.h"
#include "game/garage/GarageNumbers.h"
#include "game/garage/SaveLoadMotoWexlo.h"
#include "game/run/RideTable.h"
#include "game/run/UI_Manager.h"

ResultManager::ResultManager() {
  RegisterMethod("PlayAgain", &ResultManager::PlayAgain);
  RegisterMethod("Delay", &ResultManager::Delay);
}

void ResultManager::EndGame(std::int32_t, std::int32_t _scorebonus) {
  if (reviewHook) reviewHook();
  uiman = GetEngine().FindComponent<UI_Manager>();
  // The review hook has already run by now, so a repeated call still reaches it but pays no second
  // set of coins.
  if (!once) return;
  if (resultpopup) resultpopup->SetActive(true);
  once = false;
  if (eng::Label* label = scorebonusLabel.Get()) label->SetNumber(_scorebonus);

  // The label is the source because UI_Manager's scoretotal holds the distance alone, while the
  // label also includes the banked bonus points.
  const eng::Label* hudScore = uiman ? uiman->score.Get() : nullptr;
  const std::string shown = hudScore ? hudScore->Text() : std::string();
  if (auto value = NumberRules::ReadInteger(shown)) {
    scoretotal = *value;
  } else {
    eng::Log::Warning("results: the score label shows \"" + shown +
                      "\", not a score; the run counts 0");
    scoretotal = 0;
  }
  if (eng::Label* label = scorelabel.Get()) label->SetNumber(scoretotal);

  // Saved before the label below reads it back, so a new record shows at once; an equal score
  // writes nothing.
  if (SaveLoadMotoWexlo::GetHighscore() < scoretotal) SaveLoadMotoWexlo::SetHighscore(scoretotal);
  if (eng::Label* label = highscorelabel.Get()) label->SetNumber(SaveLoadMotoWexlo::GetHighscore());

  const float rate = ridetable::Decimal(ridetable::Row::coin, "MAX SPEED");
  // The fraction is dropped: a rate of 0.25 and a score of 130 give 32.5, so 32 coins. An
  // unreadable rate cell reads as 0 and the run pays nothing.
  const auto coins = static_cast<std::int32_t>(rate * static_cast<float>(scoretotal));
  SaveLoadMotoWexlo::SetPlusCoins(coins);
  if (eng::Label* label = coinsLabel.Get()) label->SetText(garage::GroupedCount(coins));

  Invoke("Delay", kCountDelaySeconds);
}

void ResultManager::PlayAgain() { SaveLoadMotoWexlo::SetPlayagain(1); }

void ResultManager::Delay() { SaveLoadMotoWexlo::SetAdvertisingCount(); }
