/*
 * Collects callbacks under a mutex and runs them later in batches, outside the lock.
 */
#include "platform/services/ServiceEventQueue.h"

#include <exception>
#include <string>

#include "platform/core/Log.h"

namespace engine {

void ServiceEventQueue::Post(std::function<void()> event) {
  if (!event) return;
  std::lock_guard lock(mutex_);
  events_.push_back(std::move(event));
}

std::size_t ServiceEventQueue::Drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    // Swapping empties the queue in one step, so an event may call Post without deadlocking; what
    // it adds waits for the next Drain.
    batch.swap(events_);
  }
  for (auto& event : batch) {
    // A standard exception costs only its own event; the rest still run.
    try {
      event();
    } catch (const std::exception& e) {
      Log::Error(std::string("A service event failed: ") + e.what());
    }
  }
  return batch.size();
}

std::size_t ServiceEventQueue::Pending() const {
  std::lock_guard lock(mutex_);
  return events_.size();
}

void ServiceEventQueue::Clear() {
  std::lock_guard lock(mutex_);
  events_.clear();
}

}  // namespace engine
