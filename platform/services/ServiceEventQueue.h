#pragma once
// The one queue through which the outside services hand their events to the game. Services post
// from wherever they notice something (a timer, a finished transfer); the services module drains
// the queue once per frame on the main thread, so an event never runs inside the call that caused
// it. Events posted while the queue is being drained wait for the next frame.
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class ServiceEventQueue {
 public:
  void Post(std::function<void()> event);
  /// Runs the events posted before this call, in posting order; returns how many ran.
  std::size_t Drain();
  std::size_t Pending() const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> events_;
};

}  // namespace engine
