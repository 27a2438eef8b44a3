#pragma once
// An event with one boolean (an ad became available, or no longer is). Handlers live and
// are raised on the main thread; subscribing or unsubscribing from another thread is handed
// to the main thread and takes effect at its next frame, so no handler list is ever
// touched by two threads.

#include <atomic>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Vantorel::Ads {

class AvailabilityEvent {
 public:
  using Handler = std::function<void(bool)>;
  using SubscriptionId = std::uint64_t;

  // An empty handler is ignored (and gets id 0).
  SubscriptionId Subscribe(Handler handler);
  void Unsubscribe(SubscriptionId id);
  // Calls the handlers in subscription order; one that unsubscribes meanwhile still hears
  // this raise, one that subscribes meanwhile hears the next. Main thread only.
  void Raise(bool value) const;
  std::size_t HandlerCount() const { return handlers_.size(); }

 private:
  void Add(SubscriptionId id, Handler handler);
  void Remove(SubscriptionId id);

  std::vector<std::pair<SubscriptionId, Handler>> handlers_;
  std::vector<SubscriptionId> cancelled_;
  std::atomic<SubscriptionId> nextId_{1};
};

}  // namespace Vantorel::Ads
