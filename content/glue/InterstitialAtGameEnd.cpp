/*
 * Checks each frame whether the results lie uncovered, and reports the game's end to the ads
 * manager the first time they do.
 */
#include "content/glue/InterstitialAtGameEnd.h"

#include "engine/core/SceneObject.h"
#include "services/ads/AdsManager.h"

namespace content {

void InterstitialAtGameEnd::OnFrame() {
  if (done_) return;
  const eng::SceneObject* shown = results.Get();
  if (!shown || !shown->ActiveInHierarchy()) return;
  for (const auto& cover : covers) {
    if (const eng::SceneObject* over = cover.Get(); over && over->ActiveInHierarchy()) return;
  }
  if (holdWhile && holdWhile()) return;
  // Set before the call and never cleared, even when no manager is there.
  done_ = true;
  if (Vantorel::Ads::AdsManager* manager = ads.Get()) manager->OnGameFinish();
}

}  // namespace content
