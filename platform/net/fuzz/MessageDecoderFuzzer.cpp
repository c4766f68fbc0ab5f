// libFuzzer target: any bytes, decoded as a client's and as the server's message. Decoding
// must never crash, and whatever it accepts must encode again and decode to the same message.

#include <cstddef>
#include <cstdint>
#include <cstdio>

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (engine::NetDirection from : {engine::NetDirection::FromClient, engine::NetDirection::FromServer}) {
    const engine::DecodeResult result = engine::MessageCodec::Decode(data, size, from);
    if (result.Ok()) CheckRoundTrip(*result.message, from);
  }
  return 0;
}
