#pragma once
// A game-wide event: a static delegate that subscribers add themselves to (usually in OnEnable) and
// remove themselves from (in OnDisable). Raising it calls every subscriber in the order they were
// added; subscribers added or removed while it is being raised take effect from the next raise
// (removed ones are skipped at once).
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using Id = unsigned long;

  /// Adds a handler; keep the id to remove it.
  Id Add(Handler handler) { return AddEntry(std::move(handler), nullptr, {}); }

  /// Adds a member function of an object; remove it with Remove(object, method) or Remove(object).
  template <class T>
  Id Add(T* object, void (T::*method)(Args...)) {
    return AddEntry([object, method](Args... a) { (object->*method)(a...); }, object, KeyOf(method));
  }

  void Remove(Id id) {
    for (auto& e : *entries_)
      if (e->id == id) e->removed = true;
    Compact();
  }
  template <class T>
  void Remove(T* object, void (T::*method)(Args...)) {
    auto key = KeyOf(method);
    for (auto& e : *entries_)
      if (e->owner == object && e->key == key) e->removed = true;
    Compact();
  }
  /// Removes every handler that an object added.
  void RemoveAll(const void* object) {
    for (auto& e : *entries_)
      if (e->owner == object) e->removed = true;
    Compact();
  }
  void Clear() {
    for (auto& e : *entries_) e->removed = true;
    entries_ = std::make_shared<List>();
  }

  void Invoke(Args... args) const {
    auto snapshot = entries_;  // keeps this list alive even if a handler clears the event
    std::vector<std::shared_ptr<Entry>> copy(snapshot->begin(), snapshot->end());
    for (auto& e : copy) {
      if (!e->removed) e->handler(args...);
    }
  }
  void operator()(Args... args) const { Invoke(args...); }

  size_t Count() const {
    size_t n = 0;
    for (auto& e : *entries_) n += e->removed ? 0 : 1;
    return n;
  }
  bool empty() const { return Count() == 0; }

 private:
  using Key = std::array<unsigned char, 2 * sizeof(void*)>;
  struct Entry {
    Id id;
    Handler handler;
    const void* owner;
    Key key;
    bool removed = false;
  };
  using List = std::vector<std::shared_ptr<Entry>>;

  template <class M>
  static Key KeyOf(M method) {
    Key key{};
    std::memcpy(key.data(), &method, std::min(sizeof(method), key.size()));
    return key;
  }
  Id AddEntry(Handler h, const void* owner, Key key) {
    auto e = std::make_shared<Entry>(Entry{++nextId_, std::move(h), owner, key});
    auto fresh = std::make_shared<List>(*entries_);
    fresh->push_back(e);
    entries_ = std::move(fresh);
    return e->id;
  }
  void Compact() {
    auto fresh = std::make_shared<List>();
    for (auto& e : *entries_)
      if (!e->removed) fresh->push_back(e);
    entries_ = std::move(fresh);
  }

  std::shared_ptr<List> entries_ = std::make_shared<List>();
  Id nextId_ = 0;
};

}  // namespace engine
