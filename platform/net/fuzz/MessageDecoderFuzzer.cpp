// libFuzzer target: any bytes, decoded as a client's and as the server's message. Decoding
// must never crash, and whatever it accepts must encode again and decode to the same message.
// What the server relays without decoding again (a stamped message, a scanned stream) must
// decode to the accepted message stamped with its sender.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/net/proto/MessageCodec.h"

namespace {

void CheckRoundTrip(const engine::NetMessage& message, engine::NetDirection from) {
  std::string error;
  const std::vector<std::uint8_t> again = engine::MessageCodec::Encode(message, &error);
  if (again.empty()) {
    std::fprintf(stderr, "accepted message does not encode again: %s\n", error.c_str());
    __builtin_trap();
  }
  const engine::DecodeResult second = engine::MessageCodec::Decode(again.data(), again.size(), from);
  if (!second.Ok() || !(*second.message == message)) {
    std::fprintf(stderr, "round trip changed the message: %s\n", second.detail.c_str());
    __builtin_trap();
  }
}

// The relay the server makes of an accepted client message, without decoding it again,
// must decode to that message stamped with the sender.
template <class Relay, class Body>
void CheckStamp(const std::uint8_t* data, std::size_t size, const Body& body) {
  constexpr std::int32_t sender = 7;
  const std::vector<std::uint8_t> relay = engine::MessageCodec::StampRelay(data, size, sender);
  const std::size_t cap = engine::IsStreamKind(Relay::Kind) ? engine::NetProtocol::MaxStreamMessageBytes
                                                            : engine::NetProtocol::MaxMessageBytes;
  if (relay.empty()) {
    if (size + 8 > cap) return;  // the relay would pass the cap
    std::fprintf(stderr, "an accepted message got no relay\n");
    __builtin_trap();
  }
  const engine::DecodeResult decoded =
      engine::MessageCodec::Decode(relay.data(), relay.size(), engine::NetDirection::FromServer);
  if (!decoded.Ok() || !(*decoded.message == engine::NetMessage{Relay{sender, body}})) {
    std::fprintf(stderr, "the stamped relay is not the message: %s\n", decoded.detail.c_str());
    __builtin_trap();
  }
}

void CheckRelays(const std::uint8_t* data, std::size_t size, const engine::DecodeResult& asClient) {
  std::vector<engine::StreamEntrySpan> entries;
  const bool scanned = engine::MessageCodec::ScanStream(data, size, entries);
  const auto* stream = asClient.Ok() ? std::get_if<engine::StreamMsg>(&*asClient.message) : nullptr;
  if (scanned != (stream != nullptr)) {
    std::fprintf(stderr, "the stream scan and the decoder disagree\n");
    __builtin_trap();
  }
  if (stream != nullptr) {
    std::vector<std::uint8_t> relay;
    const bool fits = engine::MessageCodec::StreamRelayOf(data, entries, 7, relay);
    const engine::DecodeResult decoded =
        engine::MessageCodec::Decode(relay.data(), relay.size(), engine::NetDirection::FromServer);
    if (fits && (!decoded.Ok() || !(*decoded.message == engine::NetMessage{engine::StreamRelay{7, *stream}}))) {
      std::fprintf(stderr, "the stream relay is not the stream\n");
      __builtin_trap();
    }
  }
  if (!asClient.Ok()) return;
  std::visit(
      [&](const auto& m) {
        using M = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<M, engine::RpcMsg>)
          CheckStamp<engine::RpcRelay>(data, size, m);
        else if constexpr (std::is_same_v<M, engine::RaiseEventMsg>)
          CheckStamp<engine::EventRelay>(data, size, m);
        else if constexpr (std::is_same_v<M, engine::InstantiateMsg>)
          CheckStamp<engine::InstantiateRelay>(data, size, m);
        else if constexpr (std::is_same_v<M, engine::DestroyMsg>)
          CheckStamp<engine::DestroyRelay>(data, size, m);
        else if constexpr (std::is_same_v<M, engine::LoadLevelMsg>)
          CheckStamp<engine::LoadLevelRelay>(data, size, m);
        else if constexpr (std::is_same_v<M, engine::StreamMsg>)
          CheckStamp<engine::StreamRelay>(data, size, m);
      },
      *asClient.message);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (engine::NetDirection from : {engine::NetDirection::FromClient, engine::NetDirection::FromServer}) {
    const engine::DecodeResult result = engine::MessageCodec::Decode(data, size, from);
    if (result.Ok()) CheckRoundTrip(*result.message, from);
    if (from == engine::NetDirection::FromClient) CheckRelays(data, size, result);
  }
  return 0;
}
