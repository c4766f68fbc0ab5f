#pragma once
// The other device of the online tests: a process of its own with a whole engine, driven by
// commands on standard input and answering on standard output, one line each.
//
//   argument: the room server's loopback port
//   prints   "joined <actor>" once in the room, "log <text>" for each of its log lines
//   spawn X Y        -> "spawned <view id>"        its own fighter in the room
//   start            -> "started"                  the round starts for every fighter here
//   play <script>    -> "playing" / "error <why>"  an input script (JSON on the rest of the line)
//   report <view id> -> "report <view id> key=value ..."  that fighter as seen here
//   forge <view id>  -> "forged <0|1>"             sends "TakeDamageNetwork" on that view, as a cheat would
//   health <view id> <value> -> "health <0|1>"     sets that fighter's health here
//   quit             -> leaves the room and ends
// It ends by itself when its input closes or after a minute.
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include "tests/fighters/online/OnlineDevice.h"

namespace Brawler::Testing {

/// A peer's own commands beyond the common ones: the answer line, or none when the command is not
/// one of them (the rest of the command line is in `in`).
using PeerCommand =
    std::function<std::optional<std::string>(OnlineDevice& device, const std::string& command, std::istringstream& in)>;

/// The peer's whole run: connects, joins the room, then answers commands until "quit", the end of its
/// input or a minute.
int RunPeer(int argc, char** argv, const PeerCommand& more = nullptr);

}  // namespace Brawler::Testing
