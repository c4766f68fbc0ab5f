#pragma once
// The state of one streamed view for one update: its owner writes values in order, every
// other member reads them back in the same order.

#include <cstddef>
#include <string>
#include <utility>

#include "platform/core/Math.h"
#include "platform/net/proto/NetValue.h"

namespace engine {

class NetworkStream {
 public:
  // A stream to write into.
  NetworkStream() : writing_(true) {}
  // A stream to read from.
  explicit NetworkStream(NetValues values) : writing_(false), values_(std::move(values)) {}

  bool IsWriting() const { return writing_; }
  bool IsReading() const { return !writing_; }

  void SendNext(std::int32_t value) { values_.emplace_back(value); }
  void SendNext(float value) { values_.emplace_back(value); }
  void SendNext(bool value) { values_.emplace_back(value); }
  void SendNext(std::string value) { values_.emplace_back(std::move(value)); }
  void SendNext(Vector2 value) { values_.emplace_back(NetVector2{value.x, value.y}); }

  // The next value as T; the type's default when the stream ran out or holds another type
  // (a peer of another build), so a reader never fails on foreign data.
  template <class T>
  T ReceiveNext();

  bool HasMore() const { return next_ < values_.size(); }
  const NetValues& Values() const { return values_; }
  NetValues TakeValues() { return std::move(values_); }

 private:
  bool writing_;
  NetValues values_;
  std::size_t next_ = 0;
};

template <class T>
T NetworkStream::ReceiveNext() {
  if (next_ >= values_.size()) return T{};
  const NetValue& value = values_[next_++];
  if constexpr (std::is_same_v<T, Vector2>) {
    const auto* v = std::get_if<NetVector2>(&value);
    return v ? Vector2{v->x, v->y} : Vector2{};
  } else if constexpr (std::is_same_v<T, int>) {
    const auto* v = std::get_if<std::int32_t>(&value);
    return v ? *v : 0;
  } else {
    const auto* v = std::get_if<T>(&value);
    return v ? *v : T{};
  }
}

}  // namespace engine
