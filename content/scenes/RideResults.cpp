// The results popup: score, bonus, highscore and coins of the run, the balance they made
// and a beaten highscore's moment, with play-again and menu.
#include "content/glue/ResultsExtras.h"
#include "content/glue/SceneEvents.h"
#include "content/glue/InterstitialAtGameEnd.h"
#include "content/scenes/GamePlayParts.h"
#include "content/sound/SoundBank.h"
#include "content/ui/Palette.h"
#include "content/ui/UiKit.h"
#include "content/ui/UiSounds.h"
#include "game/run/GameManager.h"
#include "game/run/ResultManager.h"
#include "game/run/UI_Manager.h"
#include "game/sound/AudioSFX.h"
#include "services/ads/AdsManager.h"

namespace content {
namespace {

using namespace content::palette;

// A caption from the text table and, beside it, the label the results write.
eng::Label& ResultRow(eng::SceneObject& box, const char* caption, const char* name, float y) {
  ui::MakeLabelAt(box, caption, caption, {0.0f, 0.0f}, {90, y}, {300, 56}, 36, kInk).alignment =
      eng::TextAlign::MiddleLeft;
  eng::Label& value =
      ui::MakeLabelAt(box, name, {}, {1.0f, 0.0f}, {-90, y}, {300, 56}, 44, kAmber, "0");
  value.alignment = eng::TextAlign::MiddleRight;
  return value;
}

}  // namespace

void BuildResults(eng::Engine& engine, GamePlayRefs& refs) {
  // The manager stays active; its popup shows once, when the crash has played out.
  eng::SceneObject& holder = ui::MakeGroup(*refs.hud, "Results");
  auto& results = holder.AddComponent<ResultManager>();
  refs.resultManager = &results;

  // The box keeps room beneath the four rows for two more.
  const ui::Dialog dialog = ui::MakeDialog(holder, "ResultPopup", {760, 660});
  eng::SceneObject& popup = *dialog.root;
  eng::SceneObject& box = *dialog.box;
  ui::MakeLabelAt(box, "TXT_Results", "TXT_Results", {0.5f, 0.0f}, {0, 24}, {600, 76}, 60, kAmber);
  results.scorelabel = &ResultRow(box, "TXT_Score", "scorelabel", 110);
  results.scorebonusLabel = &ResultRow(box, "TXT_BonusScore", "scorebonusLabel", 170);
  results.highscorelabel = &ResultRow(box, "TXT_MaxScore", "highscorelabel", 230);
  results.coinsLabel = &ResultRow(box, "TXT_Coins", "coinsLabel", 290);
  // The coins held now that the run's are paid, and a beaten highscore's moment.
  auto& extras = popup.AddComponent<ResultsExtras>();
  extras.results = &results;
  extras.balance = &ResultRow(box, "TXT_Balance", "balanceLabel", 350);
  eng::Label& best = ui::MakeLabelAt(box, "TXT_NewBest", "TXT_NewBest", {0.5f, 0.0f}, {0, 412},
                                     {420, 60}, 48, kAmber);
  best.Owner().SetActive(false);
  extras.newBest = &best.Owner();
  extras.fanfare = std::string(SoundBank::kNewBest);

  GamePlayRefs* r = &refs;
  ResultManager* manager = &results;
  auto& again = ui::MakeButton(box, "PlayAgain", "TXT_Play", {0.0f, 1.0f}, {60, -36},
                               {320, ui::kThumb + 24}, kAmber);
  again.onClick.Add([r, manager] {
    sound::Primary();
    manager->PlayAgain();
    r->gameManager->ResetGame();
  });
  auto& menu = ui::MakeButton(box, "Menu", "TXT_Menu", {1.0f, 1.0f}, {-60, -36},
                              {280, ui::kThumb + 24}, kTeal);
  menu.onClick.Add([r] {
    sound::Secondary();
    r->uiManager->Menu();
  });
  // The results keep the back key: it goes back to the menu, as the menu control does (and
  // opens no pause panel beneath).
  ui::AsPopup(popup, menu);
  // The results pay the run's coins as they show.
  popup.AddComponent<OnEnabledEvent>().callbacks.push_back([] {
    if (AudioSFX* sfx = AudioSFX::Instance()) sfx->PlayCoins();
  });
  popup.SetActive(false);
  results.resultpopup = &popup;

  // The end of a game's interstitial, once the results show with nothing over them.
  auto& gameEnd = holder.AddComponent<InterstitialAtGameEnd>();
  gameEnd.results = &popup;
  gameEnd.ads = &holder.AddComponent<Vantorel::Ads::AdsManager>();
  refs.interstitialAtGameEnd = &gameEnd;
  (void)engine;
}

}  // namespace content
