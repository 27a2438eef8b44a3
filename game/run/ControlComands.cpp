/*
 * Links the saved "control" value, where 0 means touch and anything else tilt, with the indicators
 * of the two options. The first frame sets both lists from the saved value; later choices store
 * the new value and hide the list of the option not chosen.
 */
#include "game/run/ControlComands.h"

#include "engine/core/SceneObject.h"
#include "engine/prefs/Preferences.h"

namespace {

void ShowAll(const std::vector<eng::Ref<eng::SceneObject>>& objects, bool show) {
  for (const auto& object : objects) {
    if (object) object->SetActive(show);
  }
}

}  // namespace

ControlComands::ControlComands() {
  RegisterMethod("ControlTouch", &ControlComands::ControlTouch);
  RegisterMethod("ControlAcell", &ControlComands::ControlAcell);
}

void ControlComands::OnFirstFrame() {
  eng::Preferences& prefs = eng::Preferences::Current();
  if (prefs.HasKey("control")) {
    const bool tilt = prefs.GetInt("control") != 0;
    ShowAll(buttonsacell, tilt);
    ShowAll(buttonstouch, !tilt);
  } else {
    // Without a saved choice touch is the default, and it is written so that later starts find the
    // key.
    prefs.SetInt("control", 0);
    ShowAll(buttonsacell, false);
    ShowAll(buttonstouch, true);
  }
}

void ControlComands::ControlTouch() {
  eng::Preferences::Current().SetInt("control", 0);
  ShowAll(buttonsacell, false);
}

void ControlComands::ControlAcell() {
  eng::Preferences::Current().SetInt("control", 1);
  ShowAll(buttonstouch, false);
}
