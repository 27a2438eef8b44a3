#pragma once
// A list of callbacks that a control fires (click, pointer down, value changed...). Scene
// builders add to it. A callback may add further callbacks to the same event while it
// runs (each is held on its own, so the list can grow without moving the running one);
// those run from the next firing on.

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace eng {

template <class... Args>
class UiEvent {
 public:
  using Callback = std::function<void(Args...)>;

  void Add(Callback callback) {
    handlers_.push_back(std::make_unique<Callback>(std::move(callback)));
  }
  void Clear() { handlers_.clear(); }
  std::size_t Count() const { return handlers_.size(); }

  void Fire(Args... args) const {
    const std::size_t count = handlers_.size();
    for (std::size_t i = 0; i < count && i < handlers_.size(); ++i) {
      if (*handlers_[i]) (*handlers_[i])(args...);
    }
  }

 private:
  std::vector<std::unique_ptr<Callback>> handlers_;
};

}  // namespace eng
