/*
 * Passes the trigger name on unchanged; without an animator nothing happens.
 */
#include "game/run/ComboLinkUI.h"

#include "engine/anim/Animator.h"

void ComboLinkUI::PlayScoreAnim(std::string_view triggerName) {
  if (eng::Animator* anim = animator.Get()) anim->SetTrigger(triggerName);
}
