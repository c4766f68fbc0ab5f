#include "server/StreamDatagram.h"

#include <cstddef>

namespace Brawler::Server {

bool StreamDatagram::Prepare(ENetPeer& peer, std::uint8_t channelId, std::span<const std::uint8_t> bytes) {
  // ENet sends a packet larger than this in fragments.
  const std::size_t fits = peer.mtu - sizeof(ENetProtocolHeader) - sizeof(ENetProtocolSendFragment);
  if (peer.state != ENET_PEER_STATE_CONNECTED || peer.channels == nullptr || channelId >= peer.channelCount ||
      peer.mtu < sizeof(ENetProtocolHeader) + sizeof(ENetProtocolSendFragment) || bytes.size() > fits) {
    return false;
  }
  ENetChannel& channel = peer.channels[channelId];
  if (channel.outgoingUnreliableSequenceNumber >= 0xFFFF) return false;
  ++channel.outgoingUnreliableSequenceNumber;
  enet_uint16 id = peer.outgoingPeerID;
  if (id < ENET_PROTOCOL_MAXIMUM_PEER_ID) {
    id = static_cast<enet_uint16>(id | (peer.outgoingSessionID << ENET_PROTOCOL_HEADER_SESSION_SHIFT));
  }
  peerId = ENET_HOST_TO_NET_16(id);
  command = {};
  command.header.command = ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE;
  command.header.channelID = channelId;
  command.header.reliableSequenceNumber = ENET_HOST_TO_NET_16(channel.outgoingReliableSequenceNumber);
  command.unreliableSequenceNumber = ENET_HOST_TO_NET_16(channel.outgoingUnreliableSequenceNumber);
  command.dataLength = ENET_HOST_TO_NET_16(static_cast<enet_uint16>(bytes.size()));
  message = bytes;
  return true;
}

std::array<ENetBuffer, 3> StreamDatagram::Buffers() {
  return {ENetBuffer{&peerId, sizeof peerId}, ENetBuffer{&command, sizeof command},
          ENetBuffer{const_cast<std::uint8_t*>(message.data()), message.size()}};
}

void StreamDatagram::Count(ENetPeer& peer, ENetHost& host, std::size_t messageBytes, std::size_t sentBytes) {
  peer.outgoingDataTotal += static_cast<enet_uint32>(sizeof(ENetProtocolSendUnreliable) + messageBytes);
  ++peer.packetsSent;
  peer.lastSendTime = host.serviceTime;
  host.totalSentData += static_cast<enet_uint32>(sentBytes);
  ++host.totalSentPackets;
}

std::span<const std::uint8_t> StreamDatagram::Accept(ENetPeer& peer, const ENetAddress& from, std::uint8_t channelId,
                                                     std::span<const std::uint8_t> datagram,
                                                     std::size_t maximumMessage) {
  constexpr std::size_t head = sizeof(enet_uint16) + sizeof(ENetProtocolSendUnreliable);
  if (datagram.size() < head || peer.state != ENET_PEER_STATE_CONNECTED || peer.channels == nullptr ||
      channelId >= peer.channelCount || from.host != peer.address.host || from.port != peer.address.port) {
    return {};
  }
  const auto read16 = [&](std::size_t at) { return static_cast<enet_uint16>((datagram[at] << 8) | datagram[at + 1]); };
  // No sent time (nothing to acknowledge), no compression, and the peer's session.
  const enet_uint16 peerBits = read16(0);
  if ((peerBits & ENET_PROTOCOL_HEADER_FLAG_MASK) != 0) return {};
  const auto session =
      static_cast<enet_uint8>((peerBits & ENET_PROTOCOL_HEADER_SESSION_MASK) >> ENET_PROTOCOL_HEADER_SESSION_SHIFT);
  if (peer.outgoingPeerID < ENET_PROTOCOL_MAXIMUM_PEER_ID && session != peer.incomingSessionID) return {};
  // One unreliable command, flags clear (not unsequenced, no acknowledgement asked), filling the rest.
  const std::size_t at = sizeof(enet_uint16);
  if (datagram[at] != ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE || datagram[at + 1] != channelId) return {};
  const enet_uint16 reliableSequence = read16(at + offsetof(ENetProtocolCommandHeader, reliableSequenceNumber));
  const enet_uint16 sequence = read16(at + offsetof(ENetProtocolSendUnreliable, unreliableSequenceNumber));
  const std::size_t length = read16(at + offsetof(ENetProtocolSendUnreliable, dataLength));
  if (length == 0 || length != datagram.size() - head || length > maximumMessage) return {};
  // ENet would hand it over at once only when nothing of the peer's waits: no packet yet to be
  // handed over (this one would go after it), no unreliable one held on the channel, and the
  // channel's reliable messages up to the one this follows received.
  ENetChannel& channel = peer.channels[channelId];
  if (reliableSequence != channel.incomingReliableSequenceNumber ||
      sequence <= channel.incomingUnreliableSequenceNumber || !enet_list_empty(&channel.incomingUnreliableCommands) ||
      !enet_list_empty(&peer.dispatchedCommands) || (peer.flags & ENET_PEER_FLAG_NEEDS_DISPATCH) != 0) {
    return {};
  }
  channel.incomingUnreliableSequenceNumber = sequence;
  peer.incomingDataTotal += static_cast<enet_uint32>(datagram.size());
  return datagram.subspan(head);
}

}  // namespace Brawler::Server
