#pragma once
// What the room-service client's parts share (not for the game).
#include <string>

namespace engine::netclient {

/// The start of the client's log lines.
inline std::string Prefix() { return "Network: "; }

}  // namespace engine::netclient
