/*
 * Joins the pieces into one message and logs it as an error; both functions return normally,
 * leaving the caller to end its lookup.
 */
#include "game/data/TableErrors.h"

#include <string>

#include "engine/core/Log.h"

void TableErrors::RowIdNotFound(std::string_view idName, std::string_view description) {
  std::string message(idName);
  message += " not found: ";
  message += description;
  eng::Log::Error(message);
}

void TableErrors::NotARowId(std::string_view text) {
  std::string message(text);
  message += " is not a member of the rowIds enumeration.";
  eng::Log::Error(message);
}
