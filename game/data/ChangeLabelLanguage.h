#pragma once
// Fills the text label on its object from the text table: the row named by SheetID, or by
// the object's own name when SheetID is empty.

#include <string>

#include "engine/core/Component.h"

class ChangeLabelLanguage : public eng::Component {
 public:
  std::string SheetID;     // scene data: the row-id name to show
  bool autoUpdate = true;  // fill the label when created

  ChangeLabelLanguage();
  void OnCreated() override;

  // Fills the label; a name that is no row id is logged by the lookup and the label keeps
  // its text.
  void Change();
};
