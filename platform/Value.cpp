/*
 * Gives a variant value its text and its kind name, and implements the ordered map as a vector
 * searched from the front. Lookups take time in proportion to the number of entries, in exchange
 * for keeping the order of first setting.
 */
#include "platform/Value.h"

#include <algorithm>

#include "platform/NumberText.h"

namespace plat {
namespace {

// Merges several lambdas into one callable, so that std::visit picks one by overload resolution.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace

std::string TextForm(const Value& value) {
  // The lambdas with an exact type win over the generic last one, which is left with the integer
  // kinds. to_string promotes the 8-bit ones to int, so an int8 of 65 gives "65", not "A".
  return std::visit(
      Overloaded{
          [](std::monostate) { return std::string(); },
          [](bool b) { return std::string(b ? "true" : "false"); },
          [](float f) { return FormatFloat(f); },
          [](double d) { return FormatDouble(d); },
          [](const std::string& text) { return text; },
          [](const OtherObject& object) { return object.text; },
          [](auto integer) { return std::to_string(integer); },
      },
      value.Get());
}

const char* KindName(const Value& value) {
  // Indexed by the position of the alternative in Value::Storage, so index 6 is "int32". The
  // assertion compares only the counts: reordering the variant means reordering this list too.
  static constexpr const char* names[] = {"nothing", "bool",  "int8",   "uint8", "int16",
                                          "uint16",  "int32", "uint32", "int64", "uint64",
                                          "float",   "double", "text",  "object"};
  static_assert(std::size(names) == std::variant_size_v<Value::Storage>);
  return names[value.Get().index()];
}

ValueMap::ValueMap(std::initializer_list<Entry> entries) {
  // Through Set, so a name repeated in the list keeps its first place and takes its last value.
  for (const Entry& entry : entries) Set(entry.first, entry.second);
}

void ValueMap::Set(std::string name, Value value) {
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [&](const Entry& e) { return e.first == name; });
  if (it != entries_.end()) {
    it->second = std::move(value);
  } else {
    entries_.emplace_back(std::move(name), std::move(value));
  }
}

// The pointer leads into the vector, so adding or erasing entries can invalidate it. Null means no
// such name, unlike a pointer to a value that holds nothing.
const Value* ValueMap::Find(std::string_view name) const {
  for (const Entry& entry : entries_) {
    if (entry.first == name) return &entry.second;
  }
  return nullptr;
}

bool ValueMap::Erase(std::string_view name) {
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [&](const Entry& e) { return e.first == name; });
  if (it == entries_.end()) return false;
  entries_.erase(it);
  return true;
}

}  // namespace plat
