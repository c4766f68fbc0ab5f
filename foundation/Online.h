#pragma once

namespace engine {
class NetworkClient;
}

namespace Brawler {

/// Whether the game is connected to the room service, and its client (null offline).
struct Online {
  static engine::NetworkClient* Client();
  static bool IsConnected();
  static bool IsMasterClient();
};

}  // namespace Brawler
