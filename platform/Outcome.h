#pragma once
// The result of an asynchronous stand-in operation, handed to its completion callback on
// a later frame: a value, or the error the operation ended with. Get() gives the value or
// raises the error, so the code after the wait reads like the code after a blocking call.

#include <exception>
#include <utility>
#include <variant>

namespace plat {

template <class T>
class Outcome {
 public:
  Outcome(T value) : state_(std::move(value)) {}
  static Outcome Failure(std::exception_ptr error) { return Outcome(std::move(error)); }

  bool Failed() const { return std::holds_alternative<std::exception_ptr>(state_); }
  const T& Get() const {
    if (Failed()) std::rethrow_exception(std::get<std::exception_ptr>(state_));
    return std::get<T>(state_);
  }

 private:
  explicit Outcome(std::exception_ptr error) : state_(std::move(error)) {}
  std::variant<T, std::exception_ptr> state_;
};

template <>
class Outcome<void> {
 public:
  Outcome() = default;
  static Outcome Failure(std::exception_ptr error) {
    Outcome outcome;
    outcome.error_ = std::move(error);
    return outcome;
  }

  bool Failed() const { return static_cast<bool>(error_); }
  void Get() const {
    if (error_) std::rethrow_exception(error_);
  }

 private:
  std::exception_ptr error_;
};

}  // namespace plat
