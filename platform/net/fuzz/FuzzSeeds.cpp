// Writes one encoded message of each kind into a folder, as the fuzzer's starting corpus.

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/net/proto/MessageCodec.h"

using namespace engine;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: net_fuzz_seeds FOLDER\n");
    return 2;
  }
  // These three are named because each is used twice below: on its own, as a client sends it, and
  // inside a relay that adds a sender number. The call's values mix floats, vectors and a negative
  // integer, so the corpus starts with several value types.
  const RpcMsg rpc{1001, "TakeDamageNetwork", RpcTarget::All, {12.5f, NetVector2{1, 2}, NetVector2{}, 3.0f, -1}};
  const InstantiateMsg inst{"Man", {1, 2}, 0, false, {1001, 1002}};
  const StreamMsg stream{{{1002, {NetVector2{0.5f, 0.5f}, true, std::string("x")}}}};
  const std::vector<NetMessage> seeds = {
      HelloMsg{"1.0.3", 10'000},
      JoinRandomRoomMsg{},
      CreateRoomMsg{2, true, true},
      SetRoomFlagsMsg{false, std::nullopt},
      rpc,
      RaiseEventMsg{0, {1, -1}, true},
      inst,
      DestroyMsg{1001},
      LoadLevelMsg{"Arena_1"},
      stream,
      SetTimeoutMsg{30'000},
      OperationFailedMsg{3, OperationError::NoMatchFound, "no open room", 0},
      JoinedRoomMsg{1, 2, 1, 2, false, false, {1, 2}, "Load"},
      PlayerLeftMsg{1, 2},
      AppStatsMsg{2, 1, 1},
      RpcRelay{2, rpc},
      InstantiateRelay{1, inst},
      StreamRelay{1, stream},
  };
  int written = 0;
  for (const NetMessage& message : seeds) {
    const std::vector<std::uint8_t> bytes = MessageCodec::Encode(message);
    // The counter goes up as each name is built, so the 18 seeds become seed-0 to seed-17. The
    // folder must already exist, since ofstream creates none. Binary mode keeps a byte such as
    // 0x0A from being translated on platforms that rewrite line ends.
    std::ofstream out(std::string(argv[1]) + "/seed-" + std::to_string(written++), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  return 0;
}
