#pragma once
// The test-ad page: what the test network puts on the screen while an ad shows. Full
// screen over the game (ServiceOverlay), with the controls `ClickAd` (the ad itself) and
// `CloseAd`; a rewarded ad also shows its countdown. The back key closes it, as on a phone.

#include <string_view>

#include "engine/core/Object.h"

namespace eng {
class Label;
class SceneObject;
}  // namespace eng

namespace plat {

class TestAdPage {
 public:
  // Opens the page where the overlay has an engine (otherwise the page stays empty).
  void Open(bool rewarded, std::string_view placement, std::string_view appKey);
  // The countdown's text, on a rewarded ad's page.
  void ShowSecondsLeft(double seconds);
  void ShowRewardGranted();
  void Close();

 private:
  eng::Ref<eng::SceneObject> layer_;
  eng::Ref<eng::Label> countdown_;
};

}  // namespace plat
