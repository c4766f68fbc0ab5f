/*
 * Drops or delays the datagrams an ENet host receives, using a seeded random generator. ENet calls
 * Intercept for a received datagram, and OnDatagram then loses it, holds it or lets it through.
 * Release sends the held ones that are due from a private loopback socket back to the host's own
 * port, where OnDatagram recognises that socket's address and restores the original sender. Attach
 * must come first, and Release has to be called regularly or held datagrams stay put.
 */
#include "platform/net/LossDelayShim.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace engine {

namespace {

// ENet's intercept callback carries no user pointer, so attached shims are found by host.
// Only this file sees the table; the game never touches it.
std::unordered_map<ENetHost*, LossDelayShim*>& AttachedShims() {
  static std::unordered_map<ENetHost*, LossDelayShim*> shims;
  return shims;
}

// A released datagram is sent back prefixed with its original sender.
constexpr std::size_t HeaderBytes = 6;

}  // namespace

LossDelayShim::LossDelayShim(LossDelaySettings settings) : settings_(settings), random_(settings.seed) {}

LossDelayShim::~LossDelayShim() { Detach(); }

// Any earlier attachment is undone first. Binding to port 0 lets the system choose a port, which
// is read back so that OnDatagram can recognise it. On failure the host is left without the hook.
bool LossDelayShim::Attach(ENetHost* host) {
  Detach();
  socket_ = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
  if (socket_ == ENET_SOCKET_NULL) return false;
  ENetAddress loopback{};
  enet_address_set_host_ip(&loopback, "127.0.0.1");
  loopback.port = 0;
  if (enet_socket_bind(socket_, &loopback) != 0 || enet_socket_get_address(socket_, &socketAddress_) != 0 ||
      enet_socket_get_address(host->socket, &hostAddress_) != 0) {
    enet_socket_destroy(socket_);
    socket_ = ENET_SOCKET_NULL;
    return false;
  }
  hostAddress_.host = loopback.host;  // the host listens on every address; loopback reaches it
  host_ = host;
  host->intercept = &LossDelayShim::Intercept;
  AttachedShims()[host] = this;
  return true;
}

// Harmless when nothing is attached. Datagrams still held are discarded, and the host must still
// exist because its hook is cleared here.
void LossDelayShim::Detach() {
  if (host_ != nullptr) {
    host_->intercept = nullptr;
    AttachedShims().erase(host_);
    host_ = nullptr;
  }
  if (socket_ != ENET_SOCKET_NULL) {
    enet_socket_destroy(socket_);
    socket_ = ENET_SOCKET_NULL;
  }
  held_.clear();
}

void LossDelayShim::Release() {
  if (host_ == nullptr) return;
  const std::uint32_t now = enet_time_get();
  std::vector<std::uint8_t> datagram;
  // Moves those not yet due to the front. The signed difference survives the 32-bit clock
  // wrapping: due 5 and now 4294967290 give 11, so that datagram still waits.
  auto due = std::stable_partition(held_.begin(), held_.end(),
                                   [now](const Held& h) { return static_cast<std::int32_t>(h.due - now) > 0; });
  // Earliest due goes first, and equal times keep their order of arrival.
  std::stable_sort(due, held_.end(),
                   [](const Held& a, const Held& b) { return static_cast<std::int32_t>(a.due - b.due) < 0; });
  for (auto it = due; it != held_.end(); ++it) {
    datagram.resize(HeaderBytes + it->data.size());
    std::memcpy(datagram.data(), &it->from.host, 4);
    std::memcpy(datagram.data() + 4, &it->from.port, 2);
    std::memcpy(datagram.data() + HeaderBytes, it->data.data(), it->data.size());
    ENetBuffer buffer{datagram.data(), datagram.size()};
    enet_socket_send(socket_, &hostAddress_, &buffer, 1);
  }
  held_.erase(due, held_.end());
}

// Returning 0 lets ENet process the datagram; 1 tells it the datagram has been dealt with.
int ENET_CALLBACK LossDelayShim::Intercept(ENetHost* host, ENetEvent*) {
  const auto found = AttachedShims().find(host);
  return found == AttachedShims().end() ? 0 : found->second->OnDatagram(host);
}

int LossDelayShim::OnDatagram(ENetHost* host) {
  const ENetAddress& from = host->receivedAddress;
  if (from.host == socketAddress_.host && from.port == socketAddress_.port) {
    // One of ours coming back: restore its sender and let ENet read it.
    if (host->receivedDataLength < HeaderBytes) return 1;
    // ENet goes on reading after this returns, so the bytes live in a member, not a local. A
    // returning datagram skips the loss and delay draws below.
    released_.assign(host->receivedData, host->receivedData + host->receivedDataLength);
    std::memcpy(&host->receivedAddress.host, released_.data(), 4);
    std::memcpy(&host->receivedAddress.port, released_.data() + 4, 2);
    host->receivedData = released_.data() + HeaderBytes;
    host->receivedDataLength = released_.size() - HeaderBytes;
    return 0;
  }
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  // The draw is at least 0 and below 1, so a rate of 0 drops nothing and a rate of 1 drops
  // everything.
  if (unit(random_) < settings_.lossRate) {
    ++dropped_;
    return 1;
  }
  // With limits of 50 and 150 ms, a draw of 0.25 gives 75 ms. Delays under a millisecond pass
  // straight through.
  const double delay = settings_.minDelayMs + unit(random_) * (settings_.maxDelayMs - settings_.minDelayMs);
  if (delay < 1.0) return 0;
  ++delayed_;
  held_.push_back(Held{enet_time_get() + static_cast<std::uint32_t>(delay), from,
                       std::vector<std::uint8_t>(host->receivedData, host->receivedData + host->receivedDataLength)});
  return 1;
}

}  // namespace engine
