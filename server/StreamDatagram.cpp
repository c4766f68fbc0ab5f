#include "server/StreamDatagram.h"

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

}  // namespace Brawler::Server
