#pragma once
// A panel: an image that is the background of a group of UI objects. As a raycast target
// (the default) it keeps pointers from reaching anything drawn beneath it.

#include "engine/ui/Image.h"

namespace eng {

class Panel : public Image {};

}  // namespace eng
