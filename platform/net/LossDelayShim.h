#pragma once
// A seeded loss-and-delay shim on the datagrams an ENet host receives, through ENet's
// intercept hook: each datagram is dropped with a probability or held back for a random
// time and then fed to the host again. For tests of the service over a bad network.

#include <enet/enet.h>

#include <cstdint>
#include <random>
#include <vector>

namespace engine {

struct LossDelaySettings {
  std::uint32_t seed = 1;
  double lossRate = 0.0;  // 0..1, of the datagrams received
  double minDelayMs = 0.0;
  double maxDelayMs = 0.0;
};

class LossDelayShim {
 public:
  explicit LossDelayShim(LossDelaySettings settings);
  ~LossDelayShim();
  LossDelayShim(const LossDelayShim&) = delete;
  LossDelayShim& operator=(const LossDelayShim&) = delete;

  // Starts shaping what `host` receives (one host per shim); false when the re-injection
  // socket cannot be opened.
  bool Attach(ENetHost* host);
  void Detach();
  // Feeds the held datagrams that are due back to the host; call before servicing it.
  void Release();

  std::uint64_t Dropped() const { return dropped_; }
  std::uint64_t Delayed() const { return delayed_; }

 private:
  struct Held {
    std::uint32_t due;  // ENet milliseconds
    ENetAddress from;
    std::vector<std::uint8_t> data;
  };
  static int ENET_CALLBACK Intercept(ENetHost* host, ENetEvent* event);
  int OnDatagram(ENetHost* host);

  LossDelaySettings settings_;
  std::mt19937 random_;
  ENetHost* host_ = nullptr;
  ENetSocket socket_ = ENET_SOCKET_NULL;  // sends held datagrams back to the host
  ENetAddress socketAddress_{};
  ENetAddress hostAddress_{};
  std::vector<Held> held_;
  std::vector<std::uint8_t> released_;  // the datagram ENet is reading right now
  std::uint64_t dropped_ = 0;
  std::uint64_t delayed_ = 0;
};

}  // namespace engine
