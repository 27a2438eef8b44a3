/*
 * Builds the full-screen page for a test ad out of ServiceOverlay elements and keeps references to
 * its layer and its countdown label. The buttons do not change the page themselves: they call
 * AdMediation::CloseAd and AdMediation::ClickAd, so the service decides what follows. Open comes
 * first; ShowSecondsLeft and ShowRewardGranted then rewrite the countdown text, and Close takes
 * the layer down and empties both references.
 */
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
  // Takes down a page that is still open, so a second Open replaces it, and empties countdown_ so
  // that a plain ad does not keep a rewarded ad's label.
  Close();
  using O = ServiceOverlay;
  eng::SceneObject* layer = O::OpenLayer("TestAd", kPage, [] { AdMediation::CloseAd(); });
  // Both references are empty at this point, so without a layer the other methods do nothing.
  if (!layer) return;
  layer_ = layer;
  O::Text(
      O::Box(*layer, "TestAdBadge",
             {.anchor = {0.0f, 0.0f}, .offset = {110, 50}, .size = {170, 60}, .colour = kBadge}),
      "TestAdBadgeText", {.text = "TEST AD", .size = {170, 60}, .fontSize = 32, .colour = kInk});
  O::Text(*layer, "TestAdTitle",
          {.text = rewarded ? "A rewarded test ad" : "A test ad",
           .anchor = {0.5f, 0.30f},
           .size = {900, 110},
           .fontSize = 84,
           .colour = kInk});
  O::Text(*layer, "TestAdSource",
          {.text = "from the local test network",
           .anchor = {0.5f, 0.43f},
           .size = {900, 50},
           .fontSize = 34,
           .colour = kQuiet});
  O::Text(*layer, "TestAdKey",
          {.text = "placement " + std::string(placement) + ", app key " + std::string(appKey),
           .anchor = {0.5f, 0.50f},
           .size = {900, 40},
           .fontSize = 28,
           .colour = kQuiet});
  if (rewarded) {
    countdown_ =
        &O::Text(*layer, "TestAdCountdown",
                 {.anchor = {0.5f, 0.62f}, .size = {900, 70}, .fontSize = 52, .colour = kAction});
    // The label is created without text, so it is filled at once: the page opens with "Reward in 5
    // s".
    ShowSecondsLeft(AdMediation::kRewardSeconds);
  }
  O::Button(*layer, "ClickAd",
            {.caption = "Learn more",
             .anchor = {0.5f, 0.82f},
             .size = {440, 110},
             .colour = kAction,
             .captionColour = kWhite},
            [] { AdMediation::ClickAd(); });
  O::Button(*layer, "CloseAd",
            {.caption = "X",
             .anchor = {1.0f, 0.0f},
             .offset = {-80, 80},
             .size = {110, 110},
             .colour = kClose,
             .captionColour = kWhite},
            [] { AdMediation::CloseAd(); });
}

void TestAdPage::ShowSecondsLeft(double seconds) {
  if (eng::Label* label = countdown_.Get()) {
    // Rounded up, so 0 appears only once the time has run out: 4.2 shows 5 and 0.3 shows 1.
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
