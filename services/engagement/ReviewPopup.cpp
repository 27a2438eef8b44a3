/*
 * Switches one interface object on and off and leaves the store's flow to StoreReviewRunner; a
 * reference that resolves to nothing makes these switches do nothing.
 */
#include "services/engagement/ReviewPopup.h"

#include "engine/core/SceneObject.h"
#include "services/engagement/StoreReviewRunner.h"

namespace Vantorel::InAppReview {

void ReviewPopup::OnCreated() {
  if (eng::SceneObject* ui = _popupUI.Get()) ui->SetActive(false);
}

void ReviewPopup::Open() {
  if (eng::SceneObject* ui = _popupUI.Get()) ui->SetActive(true);
  // Set even when no interface was resolved above, and Close leaves it set.
  ShownReviewPopupThisSession = true;
}

void ReviewPopup::Review() {
  StoreReviewRunner::Of(GetEngine()).Start();
  Close();
}

void ReviewPopup::Close() {
  if (eng::SceneObject* ui = _popupUI.Get()) ui->SetActive(false);
}

bool ReviewPopup::IsOpen() const {
  const eng::SceneObject* ui = _popupUI.Get();
  return ui && ui->ActiveInHierarchy();
}

}  // namespace Vantorel::InAppReview
