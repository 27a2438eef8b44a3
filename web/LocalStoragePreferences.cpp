/*
 * Passes preference text between the store and the page's local storage through C functions that
 * web/prefs.js provides. A text they return is copied into a std::string and freed here; whether
 * it is content or a problem depends on the flag beside it. For Save, a null return itself means
 * success.
 */
#include "web/LocalStoragePreferences.h"

#include <cstdlib>

extern "C" {
// web/prefs.js: texts cross as WTF-8 with their length (they may hold NULs).
char* zx_storage_load(const char* key, int* found, int* length);
char* zx_storage_save(const char* key, const char* text, int length);
char* zx_storage_keep_aside(const char* key, const char* text, int length, int* kept);
}

namespace web {
namespace {

// Takes a text that web/prefs.js made with malloc.
std::string Take(char* text) {
  if (!text) return {};
  std::string taken(text);
  std::free(text);
  return taken;
}

}  // namespace

std::string LocalStoragePreferences::Describe() const {
  return "the page's local storage \"" + key_ + "\"";
}

bool LocalStoragePreferences::Load(std::optional<std::string>& text, std::string& error) {
  int found = 0, length = 0;
  char* loaded = zx_storage_load(key_.c_str(), &found, &length);
  // Built from the length and not by Take, which would stop at the first NUL.
  std::string result = loaded ? std::string(loaded, static_cast<std::size_t>(length)) : "";
  std::free(loaded);
  // A negative found makes the text the error; zero means nothing is stored, which still succeeds,
  // with text set to nullopt.
  if (found < 0) {
    error = result;
    return false;
  }
  text = found ? std::optional(std::move(result)) : std::nullopt;
  return true;
}

bool LocalStoragePreferences::Save(const std::string& text, std::string& error) {
  char* problem = zx_storage_save(key_.c_str(), text.data(), static_cast<int>(text.size()));
  if (!problem) return true;
  error = Take(problem);
  return false;
}

std::string LocalStoragePreferences::KeepAside(const std::string& text, std::string& error) {
  int kept = 0;
  std::string result =
      Take(zx_storage_keep_aside(key_.c_str(), text.data(), static_cast<int>(text.size()), &kept));
  if (kept) return result;
  error = result;
  return {};
}

}  // namespace web
