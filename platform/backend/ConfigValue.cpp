/*
 * Reads the stored text of a remote value as a boolean, an integer or a number, parsing it afresh
 * on each call. Text that does not fit raises an error whose message Describe builds from the key
 * and a shortened quote.
 */
#include "platform/backend/ConfigValue.h"

#include "platform/NumberText.h"
#include "platform/ValueErrors.h"

namespace plat {
namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    // Done by hand for A to Z, so the result does not depend on the locale and other UTF-8 bytes
    // stay as they are.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// The key and a bounded quote of the text, for error messages.
std::string Describe(const std::string& key, const std::string& text) {
  constexpr std::size_t kQuoted = 60;
  std::string quoted = text.size() > kQuoted ? text.substr(0, kQuoted) + "..." : text;
  for (char& c : quoted) {
    // Control characters become spaces to keep the message on one line. Without the cast, bytes
    // from 0x80 up would be negative where char is signed, and would be blanked too.
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  }
  return "remote value '" + key + "' (\"" + quoted + "\")";
}

}  // namespace

bool ConfigValue::BooleanValue() const {
  // Only ASCII letters matter; anything else makes the text fit neither list.
  const std::string lower = Lower(bytes_);
  for (const char* word : {"1", "true", "t", "yes", "y", "on"}) {
    if (lower == word) return true;
  }
  for (const char* word : {"0", "false", "f", "no", "n", "off", ""}) {
    if (lower == word) return false;
  }
  throw FormatError(Describe(key_, bytes_) + " is not a boolean");
}

std::int64_t ConfigValue::LongValue() const {
  std::int64_t value = 0;
  switch (ParseInt64(bytes_, value)) {
    case NumberParse::Ok: return value;
    case NumberParse::OutOfRange:
      throw OverflowError(Describe(key_, bytes_) + " is outside the 64-bit integer range");
    case NumberParse::NotANumber: break;
  }
  throw FormatError(Describe(key_, bytes_) + " is not an integer");
}

double ConfigValue::DoubleValue() const {
  double value = 0.0;
  if (ParseDouble(bytes_, value) != NumberParse::Ok) {
    throw FormatError(Describe(key_, bytes_) + " is not a number");
  }
  return value;
}

}  // namespace plat
