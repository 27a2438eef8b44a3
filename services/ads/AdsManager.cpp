/*
 * Passes the end of a game on to the ad wrapper as a request for an interstitial, and does nothing
 * when the scene has no wrapper.
 */
#include "services/ads/AdsManager.h"

#include "services/ads/AdMediationManager.h"

namespace Vantorel::Ads {

void AdsManager::OnGameFinish() {
  if (AdMediationManager* wrapper = AdMediationManager::Instance(GetEngine())) {
    wrapper->ShowInterstitial();
  }
}

}  // namespace Vantorel::Ads
