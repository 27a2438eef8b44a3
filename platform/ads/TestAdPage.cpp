#include "platform/ads/TestAdPage.h"

#include <cmath>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "platform/ads/AdMediation.h"
#include "platform/overlay/ServiceOverlay.h"

namespace plat {
namespace {

// The network's own look, unlike the game's: a bright page with a badge.
constexpr glm::vec4 kPage{0.93f, 0.95f, 0.98f, 1.0f};
constexpr glm::vec4 kInk{0.10f, 0.12f, 0.18f, 1.0f};
constexpr glm::vec4 kQuiet{0.38f, 0.42f, 0.50f, 1.0f};
constexpr glm::vec4 kBadge{0.98f, 0.80f, 0.18f, 1.0f};
constexpr glm::vec4 kAction{0.16f, 0.45f, 0.90f, 1.0f};
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kClose{0.20f, 0.22f, 0.28f, 1.0f};

}  // namespace

void TestAdPage::Open(bool rewarded, std::string_view placement, std::string_view appKey) {
  Close();
  using O = ServiceOverlay;
  eng::SceneObject* layer = O::OpenLayer("TestAd", kPage, [] { AdMediation::CloseAd(); });
  if (!layer) return;
  layer_ = layer;
  O::Text(O::Box(*layer, "TestAdBadge", {0.0f, 0.0f}, {110, 50}, {170, 60}, kBadge),
          "TestAdBadgeText", "TEST AD", {0.5f, 0.5f}, {0, 0}, {170, 60}, 32, kInk);
  O::Text(*layer, "TestAdTitle", rewarded ? "A rewarded test ad" : "A test ad", {0.5f, 0.30f},
          {0, 0}, {900, 110}, 84, kInk);
  O::Text(*layer, "TestAdSource", "from the local test network", {0.5f, 0.43f}, {0, 0}, {900, 50},
          34, kQuiet);
  O::Text(*layer, "TestAdKey",
          "placement " + std::string(placement) + ", app key " + std::string(appKey), {0.5f, 0.50f},
          {0, 0}, {900, 40}, 28, kQuiet);
  if (rewarded) {
    countdown_ =
        &O::Text(*layer, "TestAdCountdown", "", {0.5f, 0.62f}, {0, 0}, {900, 70}, 52, kAction);
    ShowSecondsLeft(AdMediation::kRewardSeconds);
  }
  O::Button(*layer, "ClickAd", "Learn more", {0.5f, 0.82f}, {0, 0}, {440, 110}, kAction, kWhite,
            [] { AdMediation::ClickAd(); });
  O::Button(*layer, "CloseAd", "X", {1.0f, 0.0f}, {-80, 80}, {110, 110}, kClose, kWhite,
            [] { AdMediation::CloseAd(); });
}

void TestAdPage::ShowSecondsLeft(double seconds) {
  if (eng::Label* label = countdown_.Get()) {
    label->SetText("Reward in " + std::to_string(static_cast<int>(std::ceil(seconds))) + " s");
  }
}

void TestAdPage::ShowRewardGranted() {
  if (eng::Label* label = countdown_.Get()) label->SetText("Reward granted");
}

void TestAdPage::Close() {
  if (eng::SceneObject* layer = layer_.Get()) ServiceOverlay::CloseLayer(*layer);
  layer_.Reset();
  countdown_.Reset();
}

}  // namespace plat
