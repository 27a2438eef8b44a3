// The results popup: score, bonus, highscore and coins of the run, the balance they made
// and a beaten highscore's moment, with play-again and menu; over it, once per program run,
// the question whether the player would rate the game; and the end of a game's interstitial
// once nothing covers the results.
#include "content/glue/InterstitialAtGameEnd.h"
#include "content/glue/ResultsExtras.h"
#include "content/glue/SceneEvents.h"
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
#include "services/engagement/InAppReviewManager.h"
#include "services/engagement/ReviewPopup.h"
#include "services/engagement/StoreReviewRunner.h"

namespace content {
namespace {

using namespace content::palette;

// A caption from the text table and, beside it, the label the results write.
eng::Label& ResultRow(eng::SceneObject& box, const char* caption, const char* name, float y) {
  ui::MakeLabelAt(box, caption,
                  {.rowId = caption,
                   .anchor = {0.0f, 0.0f},
                   .offset = {90, y},
                   .size = {300, 56},
                   .fontSize = 36})
      .alignment = eng::TextAlign::MiddleLeft;
  eng::Label& value = ui::MakeLabelAt(box, name,
                                      {.text = "0",
                                       .anchor = {1.0f, 0.0f},
                                       .offset = {-90, y},
                                       .size = {300, 56},
                                       .fontSize = 44,
                                       .colour = kAmber,
                                       .alignment = eng::TextAlign::MiddleRight});
  return value;
}

using Vantorel::InAppReview::InAppReviewManager;
using Vantorel::InAppReview::ReviewPopup;
using Vantorel::InAppReview::StoreReviewRunner;

// The review popup, over the results: a question and yes or no. While open it takes every
// pointer (its backdrop covers the results) and the back key, which declines.
ReviewPopup& BuildReviewPopup(eng::SceneObject& holder) {
  auto& popup = holder.AddComponent<ReviewPopup>();
  const ui::Dialog dialog = ui::MakeDialog(holder, "ReviewPopup", {.size = {820, 480}});
  eng::SceneObject& scrim = *dialog.root;
  eng::SceneObject& box = *dialog.box;
  ui::MakeLabelAt(box, "TXT_ReviewTitle",
                  {.rowId = "TXT_ReviewTitle",
                   .anchor = {0.5f, 0.0f},
                   .offset = {0, 75},
                   .size = {760, 70},
                   .fontSize = 50,
                   .colour = kAmber});
  ui::MakeLabelAt(box, "TXT_ReviewQuestion",
                  {.rowId = "TXT_ReviewQuestion",
                   .anchor = {0.5f, 0.0f},
                   .offset = {0, 180},
                   .size = {740, 100}});
  ReviewPopup* review = &popup;
  ui::MakeButton(box, "Review",
                 {.rowId = "TXT_Yes",
                  .anchor = {0.5f, 1.0f},
                  .offset = {-145, -75},
                  .size = {250, 100},
                  .colour = kAmber})
      .onClick.Add([review] {
        sound::Primary();
        review->Review();
      });
  auto& decline = ui::MakeButton(
      box, "CloseReviewPopup",
      {.rowId = "TXT_No", .anchor = {0.5f, 1.0f}, .offset = {145, -75}, .size = {250, 100}});
  decline.onClick.Add([review] {
    sound::Secondary();
    review->Close();
  });
  ui::AsPopup(scrim, decline);  // the back key declines
  popup._popupUI = &scrim;
  return popup;
}

}  // namespace

void BuildResults(eng::Engine& engine, GamePlayRefs& refs) {
  // The manager stays active; its popup shows once, when the crash has played out.
  eng::SceneObject& holder = ui::MakeGroup(*refs.hud, "Results");
  auto& results = holder.AddComponent<ResultManager>();
  refs.resultManager = &results;

  // The box keeps room beneath the four rows for two more.
  const ui::Dialog dialog = ui::MakeDialog(holder, "ResultPopup", {.size = {760, 660}});
  eng::SceneObject& popup = *dialog.root;
  eng::SceneObject& box = *dialog.box;
  ui::MakeLabelAt(box, "TXT_Results",
                  {.rowId = "TXT_Results",
                   .anchor = {0.5f, 0.0f},
                   .offset = {0, 24},
                   .size = {600, 76},
                   .fontSize = 60,
                   .colour = kAmber});
  results.scorelabel = &ResultRow(box, "TXT_Score", "scorelabel", 110);
  results.scorebonusLabel = &ResultRow(box, "TXT_BonusScore", "scorebonusLabel", 170);
  results.highscorelabel = &ResultRow(box, "TXT_MaxScore", "highscorelabel", 230);
  results.coinsLabel = &ResultRow(box, "TXT_Coins", "coinsLabel", 290);
  // The coins held now that the run's are paid, and a beaten highscore's moment.
  auto& extras = popup.AddComponent<ResultsExtras>();
  extras.results = &results;
  extras.balance = &ResultRow(box, "TXT_Balance", "balanceLabel", 350);
  eng::Label& best = ui::MakeLabelAt(box, "TXT_NewBest",
                                     {.rowId = "TXT_NewBest",
                                      .anchor = {0.5f, 0.0f},
                                      .offset = {0, 412},
                                      .size = {420, 60},
                                      .fontSize = 48,
                                      .colour = kAmber});
  best.Owner().SetActive(false);
  extras.newBest = &best.Owner();
  extras.fanfare = std::string(SoundBank::kNewBest);

  const eng::Ref<GameManager> game = refs.gameManager;
  const eng::Ref<UI_Manager> flow = refs.uiManager;
  ResultManager* manager = &results;
  auto& again = ui::MakeButton(box, "PlayAgain",
                               {.rowId = "TXT_Play",
                                .anchor = {0.0f, 1.0f},
                                .offset = {60, -36},
                                .size = {320, ui::kThumb + 24},
                                .colour = kAmber});
  again.onClick.Add([game, manager] {
    sound::Primary();
    manager->PlayAgain();
    if (GameManager* flowOfRuns = game.Get()) flowOfRuns->ResetGame();
  });
  auto& menu = ui::MakeButton(box, "Menu",
                              {.rowId = "TXT_Menu",
                               .anchor = {1.0f, 1.0f},
                               .offset = {-60, -36},
                               .size = {280, ui::kThumb + 24},
                               .colour = kTeal});
  menu.onClick.Add([flow] {
    sound::Secondary();
    if (UI_Manager* ui = flow.Get()) ui->Menu();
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

  // The results' review hook: a player who has not reviewed is asked after the first run of
  // every program run.
  ReviewPopup& review = BuildReviewPopup(holder);
  results.reviewHook = [ref = eng::Ref<ReviewPopup>(review)] {
    ReviewPopup* question = ref.Get();
    if (question && !InAppReviewManager::PlayerReviewedApp() &&
        !ReviewPopup::ShownReviewPopupThisSession) {
      question->Open();
    }
  };

  // The end of a game's interstitial, once the results show with nothing over them: not
  // while the review popup is open or the store's review flow it started runs.
  auto& gameEnd = holder.AddComponent<InterstitialAtGameEnd>();
  gameEnd.results = &popup;
  gameEnd.covers.push_back(review._popupUI);
  gameEnd.holdWhile = [&engine] { return StoreReviewRunner::FlowUnderWay(engine); };
  gameEnd.ads = &holder.AddComponent<Vantorel::Ads::AdsManager>();
  refs.interstitialAtGameEnd = &gameEnd;
}

}  // namespace content
