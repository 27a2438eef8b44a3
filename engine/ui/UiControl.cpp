/*
 * Gives a control's place on the screen by laying out its owner.
 */
#include "engine/ui/UiControl.h"

#include "engine/ui/UiRect.h"

namespace eng {

PixelRect UiControl::ScreenRect() const { return FrameOf(Owner()).rect; }

}  // namespace eng
