#pragma once
// A value of any kind, as the outside services' client libraries take it in their
// parameter and attribute maps: nothing, a bool, an integer of 8 to 64 bits (signed or
// not), a single or double float, a text, or an object that only has a text form
// (a decimal amount, say). ValueMap keeps names in the order they were first set.

#include <cstdint>
#include <concepts>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace plat {

// An object of a kind the services do not know; only its text form travels.
struct OtherObject {
  std::string text;
  bool operator==(const OtherObject&) const = default;
};

class Value {
 public:
  using Storage = std::variant<std::monostate, bool, std::int8_t, std::uint8_t, std::int16_t,
                               std::uint16_t, std::int32_t, std::uint32_t, std::int64_t,
                               std::uint64_t, float, double, std::string, OtherObject>;

  Value() = default;  // nothing
  Value(std::nullptr_t) {}
  Value(bool value) : storage_(value) {}
  // Any integer type lands on the fixed-width kind of its size and signedness, so `long`
  // and `long long` mean the same here.
  template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>)
  Value(T value) : storage_(Fixed(value)) {}
  Value(float value) : storage_(value) {}
  Value(double value) : storage_(value) {}
  Value(const char* text) : storage_(std::string(text)) {}
  Value(std::string_view text) : storage_(std::string(text)) {}
  Value(std::string text) : storage_(std::move(text)) {}
  Value(OtherObject object) : storage_(std::move(object)) {}

  const Storage& Get() const { return storage_; }
  bool IsNothing() const { return std::holds_alternative<std::monostate>(storage_); }
  bool operator==(const Value&) const = default;

 private:
  template <class T>
  static Storage Fixed(T value) {
    if constexpr (std::is_signed_v<T>) {
      if constexpr (sizeof(T) == 1) return static_cast<std::int8_t>(value);
      else if constexpr (sizeof(T) == 2) return static_cast<std::int16_t>(value);
      else if constexpr (sizeof(T) == 4) return static_cast<std::int32_t>(value);
      else return static_cast<std::int64_t>(value);
    } else {
      if constexpr (sizeof(T) == 1) return static_cast<std::uint8_t>(value);
      else if constexpr (sizeof(T) == 2) return static_cast<std::uint16_t>(value);
      else if constexpr (sizeof(T) == 4) return static_cast<std::uint32_t>(value);
      else return static_cast<std::uint64_t>(value);
    }
  }

  Storage storage_;
};

// The value's own text form: decimal integers, "true"/"false", floats that read back
// exactly (see NumberText.h), texts as they are, nothing as the empty text.
std::string TextForm(const Value& value);
// The kind's name as the stand-ins record it: "nothing", "bool", "int8" ... "uint64",
// "float", "double", "text", "object".
const char* KindName(const Value& value);

// Names to values, in the order the names were first set; setting a name again replaces
// its value in place.
class ValueMap {
 public:
  using Entry = std::pair<std::string, Value>;

  ValueMap() = default;
  ValueMap(std::initializer_list<Entry> entries);

  void Set(std::string name, Value value);
  const Value* Find(std::string_view name) const;
  bool Erase(std::string_view name);

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
  std::vector<Entry>::const_iterator end() const { return entries_.end(); }
  bool operator==(const ValueMap&) const = default;

 private:
  std::vector<Entry> entries_;
};

}  // namespace plat
