#pragma once
// The game's question whether the player would rate it in the store. Opened by the results
// at most once per program run (ShownReviewPopupThisSession outlives scene loads); agreeing
// starts the store's review flow, which runs on, out of the scene (StoreReviewRunner), when
// the popup closes or the scene reloads.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class SceneObject;
}

namespace Vantorel::InAppReview {

class ReviewPopup : public eng::Component {
 public:
  // The popup was opened in this program run.
  static inline bool ShownReviewPopupThisSession = false;

  // Scene data: the popup's interface.
  eng::Ref<eng::SceneObject> _popupUI;

  // Shows the popup and remembers that it was shown in this program run.
  void Open();
  // The agree button: the store review flow starts, and the popup closes.
  void Review();
  // The decline button (and the back key): the popup closes.
  void Close();
  bool IsOpen() const;

  // Hides the popup's interface.
  void OnCreated() override;
};

}  // namespace Vantorel::InAppReview
