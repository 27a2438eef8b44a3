#pragma once
// The end of a game's ad: one operation that shows an interstitial through the wrapper.
// The scene binds it to the end of a game (the results, once nothing covers them).

#include "engine/core/Component.h"

namespace Vantorel::Ads {

class AdsManager : public eng::Component {
 public:
  // The wrapper's ShowInterstitial(), when there is a wrapper.
  void OnGameFinish();
};

}  // namespace Vantorel::Ads
