#pragma once

namespace engine {
class NetworkClient;
}

namespace Brawler {

/// Whether the game is connected to the room service, and its client (null offline).
struct Online {
  static engine::NetworkClient* Client();
  static bool IsConnected();
  /// In a room of the room service: only there are scenes loaded and objects created for both
  /// players. Connected to the master server alone, the game acts as it does offline.
  static bool InRoom();
  static bool IsMasterClient();
};

}  // namespace Brawler
