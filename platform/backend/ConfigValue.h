#pragma once
// One value of the remote configuration service: UTF-8 bytes with four views. The views
// that read numbers use the same rules on every machine (see NumberText.h); a view that
// does not fit raises FormatError or OverflowError, with a message naming the key.

#include <cstdint>
#include <string>

namespace plat {

class ConfigValue {
 public:
  ConfigValue(std::string key, std::string bytes)
      : key_(std::move(key)), bytes_(std::move(bytes)) {}

  const std::string& Key() const { return key_; }
  const std::string& Bytes() const { return bytes_; }

  // The bytes as text.
  const std::string& StringValue() const { return bytes_; }
  // Compared without regard to case: 1, true, t, yes, y, on give true; 0, false, f, no, n,
  // off and the empty text give false; anything else is a FormatError.
  bool BooleanValue() const;
  // A signed decimal integer; FormatError for no integer, OverflowError beyond 64 bits.
  std::int64_t LongValue() const;
  // A floating-point number, point as decimal separator; FormatError for no number.
  // Beyond the double range it is infinite.
  double DoubleValue() const;

  bool operator==(const ConfigValue&) const = default;

 private:
  std::string key_;
  std::string bytes_;
};

}  // namespace plat
