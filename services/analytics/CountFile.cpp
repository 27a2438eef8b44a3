#include "services/analytics/CountFile.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/ValueErrors.h"

namespace Vantorel::Analytics {

namespace {

using Json = nlohmann::json;

// Reads the members straight into the map as the parser meets them, in file order: a
// document of every name would cost a second copy, and an ordered one a search per name.
class CountReader final : public nlohmann::json_sax<Json> {
 public:
  explicit CountReader(const std::string& fileName) : fileName_(fileName) {}

  std::optional<EventCountMap> counts;  // none: the file held the JSON null
  std::string problem;                  // why the text is no count file

  bool null() override { return Value("null"); }
  bool boolean(bool) override { return Value("boolean"); }
  bool number_integer(number_integer_t value) override {
    return Number(static_cast<double>(value));
  }
  bool number_unsigned(number_unsigned_t value) override {
    return Number(static_cast<double>(value));
  }
  bool number_float(number_float_t value, const string_t&) override { return Number(value); }
  bool string(string_t&) override { return Value("string"); }
  bool binary(binary_t&) override { return Value("binary"); }
  bool start_object(std::size_t) override {
    if (depth_++ == 0) {
      counts.emplace();
      return true;
    }
    return Value("object");
  }
  bool key(string_t& name) override {
    name_ = std::move(name);
    return true;
  }
  bool end_object() override {
    --depth_;
    return true;
  }
  bool start_array(std::size_t) override { return Value("array"); }
  bool end_array() override { return true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    problem = "the count file '" + fileName_ + "' is not valid JSON: " + e.what();
    return false;
  }

 private:
  bool Number(double value) {
    if (depth_ == 0) return Value("number");
    counts->Set(name_, value);
    return true;
  }
  // Anything but a number under a name, or anything but an object (or null) as the whole.
  bool Value(const char* type) {
    if (depth_ == 0) {
      if (std::string_view(type) == "null") return true;
      problem = "the count file '" + fileName_ + "' holds " + type +
                ", not an object of names to numbers";
    } else {
      problem = "the count file '" + fileName_ + "' holds " + type + " under '" + name_ +
                "', not a number";
    }
    return false;
  }

  const std::string& fileName_;
  int depth_ = 0;
  std::string name_;
};

}  // namespace

std::optional<EventCountMap> ReadCountFile(std::string_view text, const std::string& fileName) {
  CountReader reader(fileName);
  if (!Json::sax_parse(text.begin(), text.end(), &reader)) throw plat::FormatError(reader.problem);
  return std::move(reader.counts);
}

std::string WriteCountFile(const EventCountMap& counts, std::vector<std::string>* skipped) {
  // Member by member: the names are distinct already, and a document of them would look
  // each one up as it goes in.
  std::string text = "{";
  for (const auto& [name, value] : counts) {
    if (!std::isfinite(value)) {
      if (skipped) skipped->push_back(name);
      continue;
    }
    if (text.size() > 1) text += ',';
    text += Json(name).dump(-1, ' ', false, Json::error_handler_t::replace);
    text += ':';
    // The dump of a double is locale-independent and reads back as the same double.
    text += Json(value).dump();
  }
  return text + "}";
}

}  // namespace Vantorel::Analytics
