#pragma once
// Whether the machine can reach a network: some interface other than loopback is up, running and
// has an address. No request is sent. An override (the --net option, or a test) replaces the
// interfaces' answer at once; without one the interfaces are asked at most twice a second.
#include <optional>

namespace engine {

class NetworkReachability {
 public:
  static bool IsReachable();
  /// What the interfaces say now, ignoring the override and the half-second memory.
  static bool InterfacesReachable();
  static void SetOverride(std::optional<bool> reachable);
  static std::optional<bool> Override();
};

}  // namespace engine
