/*
 * Copies a table row's text into the Label on the same object, at creation if autoUpdate is set,
 * or on a call to Change.
 */
#include "game/data/ChangeLabelLanguage.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"
#include "game/data/English.h"

ChangeLabelLanguage::ChangeLabelLanguage() {
  RegisterMethod("Change", &ChangeLabelLanguage::Change);
}

void ChangeLabelLanguage::OnCreated() {
  if (autoUpdate) Change();
}

void ChangeLabelLanguage::Change() {
  eng::Label* label = Owner().GetComponent<eng::Label>();
  const std::string& name = SheetID.empty() ? Owner().Name() : SheetID;
  const EnglishRow* row = English::Instance().GetRow(std::string_view(name));
  // The column id must match EnglishRow::kColumnId exactly, or the label would be blanked.
  if (row && label) label->SetText(row->GetStringData("TEXT"));
}
