#pragma once
// A remote call declared once: its name on the wire, its target and its argument types. Senders
// (NetworkView::Send) and handlers (NetworkRpcs::Add) are typed from the declaration, so both ends
// of a call agree at compile time; a call cannot be sent or handled by a bare name.
//
//   inline constexpr engine::RemoteCall<int, std::string> SetAvatar{"SetAvatar", engine::RpcTarget::AllBuffered};
//   view->Send(SetAvatar, 1, std::string("Man"));
//   rpcs.Add(SetAvatar, this, &AvatarScreen::SetAvatar);  // void SetAvatar(int, std::string[, const RpcInfo&])

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "platform/net/ViewRegistry.h"

namespace engine {

template <class... Args>
struct RemoteCall {
  static_assert((... && std::is_same_v<Args, std::decay_t<Args>>), "a remote call's arguments are plain value types");
  const char* name;
  RpcTarget target;

  static std::vector<NetValueType> Signature() { return {NetArg<Args>::Type...}; }
};

namespace detail {

// The decayed parameter types of a handler, without a trailing `const RpcInfo&`.
template <class... Ps>
struct HandlerParams {
  using All = std::tuple<std::decay_t<Ps>...>;
  static constexpr std::size_t count = sizeof...(Ps);
  static constexpr bool withInfo =
      count > 0 &&
      std::is_same_v<std::tuple_element_t<(count > 0 ? count - 1 : 0), std::tuple<Ps..., void>>, const RpcInfo&>;
  template <std::size_t... I>
  static std::tuple<std::tuple_element_t<I, All>...> Take(std::index_sequence<I...>);
  using Arguments = decltype(Take(std::make_index_sequence < withInfo ? count - 1 : count > {}));
};

template <class M>
struct MemberParams {
  using Arguments = void;  // not a plain call operator
};
template <class R, class C, class... Ps>
struct MemberParams<R (C::*)(Ps...) const> : HandlerParams<Ps...> {};
template <class R, class C, class... Ps>
struct MemberParams<R (C::*)(Ps...)> : HandlerParams<Ps...> {};
// A lambda or function object with one call operator.
template <class F, class = void>
struct CallableParams {
  using Arguments = void;
};
template <class F>
struct CallableParams<F, std::void_t<decltype(&F::operator())>> : MemberParams<decltype(&F::operator())> {};

template <class Handler, class... Args>
inline constexpr bool HandlerFits = std::is_same_v<typename Handler::Arguments, std::tuple<Args...>>;

// A value handed to a send has the argument's own type (a string argument also takes text).
template <class Given, class Arg>
inline constexpr bool SendsAs = std::is_same_v<std::decay_t<Given>, Arg> ||
                                (std::is_same_v<Arg, std::string> && std::is_convertible_v<Given, std::string_view>);

template <class... Args>
struct ArgumentList {
  template <class... Given>
  static constexpr bool Takes() {
    if constexpr (sizeof...(Given) != sizeof...(Args))
      return false;
    else
      return (... && SendsAs<Given, Args>);
  }
};

}  // namespace detail

}  // namespace engine
