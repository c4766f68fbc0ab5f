#pragma once
// A stream relay as ENet would put it on the wire for one peer when it fits one datagram: the
// peer's header without a sent time, then one SEND_UNRELIABLE command with the channel's next
// sequence number. The server writes these straight into its socket batch, sparing ENet's
// packet, command and flush for each recipient; and it takes a client's stream datagram of
// that same shape straight from the socket (Accept), sparing ENet's packet, incoming command
// and event for each one.

#include <enet/enet.h>
#include <enet/protocol.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace Brawler::Server {

struct StreamDatagram {
  enet_uint16 peerId = 0;  // in network order, with the session bits
  ENetProtocolSendUnreliable command{};
  std::span<const std::uint8_t> message;

  // Fills the datagram for `message` on the peer's channel and takes the channel's next
  // unreliable sequence number; false (nothing taken) when ENet must send it: the peer is not
  // connected, the message needs fragments, or the channel's sequence is at its end (ENet
  // then sends the next one reliably, which starts the sequence anew).
  bool Prepare(ENetPeer& peer, std::uint8_t channelId, std::span<const std::uint8_t> bytes);
  // The header, the command and the message, for the socket.
  std::array<ENetBuffer, 3> Buffers();
  // What ENet's flush counts for a packet it sent to the peer.
  static void Count(ENetPeer& peer, ENetHost& host, std::size_t messageBytes, std::size_t sentBytes);

  // A received datagram holding only one SEND_UNRELIABLE command on `channelId` from the peer,
  // which ENet would hand over at once and in order: the peer is connected at `from` in that
  // session, the command follows the channel's sequence with nothing of the peer's waiting
  // before it, and the message is within `maximumMessage`. Then the channel takes its sequence
  // number, the peer counts the datagram as ENet does, and the message is returned; otherwise
  // (empty) nothing changes and the datagram is ENet's to handle, or to drop.
  static std::span<const std::uint8_t> Accept(ENetPeer& peer, const ENetAddress& from, std::uint8_t channelId,
                                              std::span<const std::uint8_t> datagram, std::size_t maximumMessage);
};

}  // namespace Brawler::Server
