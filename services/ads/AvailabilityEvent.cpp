/*
 * Keeps a list of handlers that only the main thread changes, and posts calls from other threads
 * to it. Ids are handed out at once on the calling thread, so an id can be cancelled before its
 * handler has been added; Add and Remove settle that case through cancelled_.
 */
#include "services/ads/AvailabilityEvent.h"

#include <algorithm>

#include "engine/core/MainThread.h"

namespace Vantorel::Ads {

AvailabilityEvent::SubscriptionId AvailabilityEvent::Subscribe(Handler handler) {
  if (!handler) return 0;
  // The counter is atomic and starts at 1, so ids are unique across threads and 0 stays free to
  // mean no subscription.
  const SubscriptionId id = nextId_++;
  if (eng::MainThread::IsMainThread()) {
    Add(id, std::move(handler));
  } else {
    eng::MainThread::PostFromAnyThread(
        [this, id, handler = std::move(handler)]() mutable { Add(id, std::move(handler)); });
  }
  return id;
}

void AvailabilityEvent::Unsubscribe(SubscriptionId id) {
  if (eng::MainThread::IsMainThread()) {
    Remove(id);
  } else {
    eng::MainThread::PostFromAnyThread([this, id] { Remove(id); });
  }
}

void AvailabilityEvent::Raise(bool value) const {
  const auto handlers = handlers_;  // handlers may subscribe or unsubscribe while raised
  for (const auto& [id, handler] : handlers) handler(value);
}

void AvailabilityEvent::Add(SubscriptionId id, Handler handler) {
  // Unsubscribed before the handed-over subscription arrived.
  const auto early = std::find(cancelled_.begin(), cancelled_.end(), id);
  // For example, a worker gets id 5 and the main thread unsubscribes 5 first: Remove notes it, and
  // the posted Add drops the handler here.
  if (early != cancelled_.end()) {
    cancelled_.erase(early);
    return;
  }
  handlers_.emplace_back(id, std::move(handler));
}

void AvailabilityEvent::Remove(SubscriptionId id) {
  const auto it = std::find_if(handlers_.begin(), handlers_.end(),
                               [id](const auto& entry) { return entry.first == id; });
  if (it != handlers_.end()) {
    handlers_.erase(it);
  } else if (id != 0 && id < nextId_) {
    cancelled_.push_back(id);  // its subscription is still on its way to the main thread
  }
}

}  // namespace Vantorel::Ads
