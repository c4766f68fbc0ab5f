#pragma once
// The networked views this client knows, by view id: each view's owner, its remote-call
// handlers by method name and argument types, and its stream writer and reader. A view is
// known from its registration (by its component or by the object factory) until it goes.

#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/net/NetworkCallbackTarget.h"
#include "platform/net/NetworkStream.h"

namespace engine {

// How a handler parameter of type T is read from a call's arguments. An empty position
// gives T's default (an empty vector argument arrives as the zero vector).
template <class T>
struct NetArg;
template <>
struct NetArg<std::int32_t> {
  static constexpr NetValueType Type = NetValueType::Int;
  static std::int32_t From(const NetValue& v) { return v.index() == 1 ? std::get<std::int32_t>(v) : 0; }
};
template <>
struct NetArg<float> {
  static constexpr NetValueType Type = NetValueType::Float;
  static float From(const NetValue& v) { return v.index() == 2 ? std::get<float>(v) : 0.0f; }
};
template <>
struct NetArg<bool> {
  static constexpr NetValueType Type = NetValueType::Bool;
  static bool From(const NetValue& v) { return v.index() == 3 && std::get<bool>(v); }
};
template <>
struct NetArg<std::string> {
  static constexpr NetValueType Type = NetValueType::String;
  static std::string From(const NetValue& v) { return v.index() == 4 ? std::get<std::string>(v) : std::string(); }
};
template <>
struct NetArg<NetVector2> {
  static constexpr NetValueType Type = NetValueType::Vector2;
  static NetVector2 From(const NetValue& v) { return v.index() == 5 ? std::get<NetVector2>(v) : NetVector2{}; }
};
template <>
struct NetArg<Vector2> {
  static constexpr NetValueType Type = NetValueType::Vector2;
  static Vector2 From(const NetValue& v) {
    const NetVector2 n = NetArg<NetVector2>::From(v);
    return {n.x, n.y};
  }
};

inline NetValue ToNetValue(std::int32_t v) { return v; }
inline NetValue ToNetValue(float v) { return v; }
inline NetValue ToNetValue(bool v) { return v; }
inline NetValue ToNetValue(std::string v) { return NetValue(std::move(v)); }
inline NetValue ToNetValue(const char* v) { return NetValue(std::string(v)); }
inline NetValue ToNetValue(NetVector2 v) { return v; }
inline NetValue ToNetValue(Vector2 v) { return NetVector2{v.x, v.y}; }
inline NetValue ToNetValue(std::monostate v) { return v; }

class ViewRegistry {
 public:
  using RpcHandler = std::function<void(const NetValues& args, const RpcInfo& info)>;
  using StreamWriter = std::function<void(NetworkStream& stream)>;
  using StreamReader = std::function<void(NetworkStream& stream, const RpcInfo& info)>;
  using Token = std::uint64_t;

  // False (and nothing changes) when the id is taken or not a view id.
  bool Register(std::int32_t viewId, std::int32_t owner);
  void Unregister(std::int32_t viewId);
  bool Contains(std::int32_t viewId) const { return views_.count(viewId) != 0; }
  // The owner's actor number, 0 for a scene view or room object, -1 for an unknown view.
  std::int32_t OwnerOf(std::int32_t viewId) const;
  std::vector<std::int32_t> ViewIds() const;
  std::size_t Count() const { return views_.size(); }

  // Adds a handler that runs for calls of `method` on the view whose arguments fit
  // `signature` (an empty argument fits any type). 0 when the view is unknown.
  Token AddRpc(std::int32_t viewId, const std::string& method, std::vector<NetValueType> signature, RpcHandler handler);
  // The same for a typed function: void(Args...) or void(Args..., const RpcInfo&).
  template <class F>
  Token AddRpc(std::int32_t viewId, const std::string& method, F&& function);
  template <class C, class... Ps>
  Token AddRpc(std::int32_t viewId, const std::string& method, C* object, void (C::*member)(Ps...));
  void RemoveRpc(Token token);

  // Runs every fitting handler of the call; returns how many ran.
  int Invoke(std::int32_t viewId, const std::string& method, const NetValues& args, const RpcInfo& info) const;

  void SetStream(std::int32_t viewId, StreamWriter writer, StreamReader reader);
  bool HasStreamWriter(std::int32_t viewId) const;
  // Writes the view's state; false when it has no writer.
  bool Write(std::int32_t viewId, NetworkStream& stream) const;
  bool Read(std::int32_t viewId, NetworkStream& stream, const RpcInfo& info) const;

 private:
  struct Handler {
    Token token;
    std::vector<NetValueType> signature;
    RpcHandler run;
  };
  struct View {
    std::int32_t owner = 0;
    std::unordered_map<std::string, std::vector<Handler>> rpcs;
    StreamWriter writer;
    StreamReader reader;
  };

  template <class... Ps>
  struct Shape {
    static constexpr std::size_t count = sizeof...(Ps);
    static constexpr bool withInfo =
        count > 0 &&
        std::is_same_v<std::tuple_element_t<(count > 0 ? count - 1 : 0), std::tuple<Ps..., void>>, const RpcInfo&>;
    static constexpr std::size_t argCount = withInfo ? count - 1 : count;
    template <std::size_t I>
    using Arg = std::decay_t<std::tuple_element_t<I, std::tuple<Ps...>>>;
  };
  template <class... Ps, class F, std::size_t... I>
  Token AddTyped(std::int32_t viewId, const std::string& method, F function, std::index_sequence<I...>);
  template <class F, class R, class C, class... Ps>
  Token AddCallable(std::int32_t viewId, const std::string& method, F&& function, R (C::*)(Ps...) const) {
    return AddTyped<Ps...>(viewId, method, std::forward<F>(function),
                           std::make_index_sequence<Shape<Ps...>::argCount>{});
  }
  template <class F, class R, class C, class... Ps>
  Token AddCallable(std::int32_t viewId, const std::string& method, F&& function, R (C::*)(Ps...)) {
    return AddTyped<Ps...>(viewId, method, std::forward<F>(function),
                           std::make_index_sequence<Shape<Ps...>::argCount>{});
  }

  std::unordered_map<std::int32_t, View> views_;
  std::unordered_map<Token, std::pair<std::int32_t, std::string>> tokens_;
  Token nextToken_ = 1;
};

template <class... Ps, class F, std::size_t... I>
ViewRegistry::Token ViewRegistry::AddTyped(std::int32_t viewId, const std::string& method, F function,
                                           std::index_sequence<I...>) {
  using S = Shape<Ps...>;
  std::vector<NetValueType> signature{NetArg<typename S::template Arg<I>>::Type...};
  RpcHandler run = [function = std::move(function)](const NetValues& args, const RpcInfo& info) mutable {
    if constexpr (S::withInfo) {
      function(NetArg<typename S::template Arg<I>>::From(args[I])..., info);
    } else {
      (void)args;
      (void)info;
      function(NetArg<typename S::template Arg<I>>::From(args[I])...);
    }
  };
  return AddRpc(viewId, method, std::move(signature), std::move(run));
}

template <class F>
ViewRegistry::Token ViewRegistry::AddRpc(std::int32_t viewId, const std::string& method, F&& function) {
  using Callable = std::decay_t<F>;
  return AddCallable(viewId, method, Callable(std::forward<F>(function)), &Callable::operator());
}

template <class C, class... Ps>
ViewRegistry::Token ViewRegistry::AddRpc(std::int32_t viewId, const std::string& method, C* object,
                                         void (C::*member)(Ps...)) {
  auto call = [object, member](Ps... args) { (object->*member)(std::forward<Ps>(args)...); };
  return AddTyped<Ps...>(viewId, method, std::move(call), std::make_index_sequence<Shape<Ps...>::argCount>{});
}

}  // namespace engine
