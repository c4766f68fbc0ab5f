#pragma once
// The event of an interface control (a button's click, a toggle's change): listeners that are added,
// removed or all replaced at run time. A listener added while the event is being raised is first
// called on the next raise; one removed meanwhile is skipped at once. What a listener throws is
// logged and the other listeners still run.
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace engine {

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;
  using Id = unsigned long;

  Id AddListener(Listener listener) {
    auto e = std::make_shared<Entry>(Entry{++nextId_, std::move(listener)});
    entries_.push_back(e);
    return e->id;
  }
  void RemoveListener(Id id) {
    std::erase_if(entries_, [id](const std::shared_ptr<Entry>& e) {
      if (e->id != id) return false;
      e->removed = true;
      return true;
    });
  }
  void RemoveAllListeners() {
    for (auto& e : entries_) e->removed = true;
    entries_.clear();
  }
  /// Replaces every listener with this one (what a menu does when a button changes its job).
  Id SetListener(Listener listener) {
    RemoveAllListeners();
    return AddListener(std::move(listener));
  }
  size_t listenerCount() const { return entries_.size(); }

  void Invoke(Args... args) const {
    const auto snapshot = entries_;
    for (const auto& e : snapshot) {
      if (e->removed || !e->listener) continue;
      try {
        e->listener(args...);
      } catch (const std::exception& ex) {
        Log::Error(std::string("Listener of an interface event failed: ") + ex.what());
      } catch (...) {
        Log::Error("Listener of an interface event failed: unknown exception");
      }
    }
  }

 private:
  struct Entry {
    Id id;
    Listener listener;
    bool removed = false;
  };
  std::vector<std::shared_ptr<Entry>> entries_;
  Id nextId_ = 0;
};

}  // namespace engine
