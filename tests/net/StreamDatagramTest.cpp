#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "server/StreamDatagram.h"

namespace Brawler::Server {
namespace {

struct Peer {
  Peer() {
    peer.state = ENET_PEER_STATE_CONNECTED;
    peer.channels = channels;
    peer.channelCount = 2;
    peer.mtu = 1400;
    peer.outgoingPeerID = 5;
    peer.outgoingSessionID = 2;
    channels[1].outgoingReliableSequenceNumber = 3;
    channels[1].outgoingUnreliableSequenceNumber = 41;
  }
  ENetPeer peer{};
  ENetChannel channels[2]{};
};

std::vector<std::uint8_t> Flatten(StreamDatagram& datagram) {
  std::vector<std::uint8_t> bytes;
  for (const ENetBuffer& buffer : datagram.Buffers()) {
    const auto* data = static_cast<const std::uint8_t*>(buffer.data);
    bytes.insert(bytes.end(), data, data + buffer.dataLength);
  }
  return bytes;
}

TEST(StreamDatagramTest, TheDatagramIsEnetsOwnForAnUnreliablePacket) {
  Peer p;
  const std::vector<std::uint8_t> message(100, 7);
  StreamDatagram datagram;
  ASSERT_TRUE(datagram.Prepare(p.peer, 1, message));
  const std::vector<std::uint8_t> bytes = Flatten(datagram);
  ASSERT_EQ(bytes.size(), 2 + sizeof(ENetProtocolSendUnreliable) + message.size());
  const std::vector<std::uint8_t> head(bytes.begin(), bytes.begin() + 10);
  // Peer 5 in session 2, no sent time; SEND_UNRELIABLE on channel 1 after reliable 3, unreliable
  // 42 (the next), 100 bytes.
  EXPECT_EQ(head,
            (std::vector<std::uint8_t>{0x20, 0x05, ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE, 1, 0, 3, 0, 42, 0, 100}));
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 10, bytes.end()), message);
  EXPECT_EQ(p.channels[1].outgoingUnreliableSequenceNumber, 42);
}

TEST(StreamDatagramTest, WhatOnlyEnetCanSendIsLeftToIt) {
  struct Case {
    const char* what;
    void (*change)(Peer&);
    std::size_t bytes;
  };
  const Case cases[] = {
      {"a peer not connected", [](Peer& p) { p.peer.state = ENET_PEER_STATE_DISCONNECT_LATER; }, 100},
      {"a channel the peer lacks", [](Peer& p) { p.peer.channelCount = 1; }, 100},
      {"a message ENet would fragment", [](Peer&) {}, 1400 - 4 - sizeof(ENetProtocolSendFragment) + 1},
      // ENet sends the next one reliably, which starts the sequence anew; one more
      // unreliable number would wrap and the peer would drop everything after it.
      {"the end of the sequence", [](Peer& p) { p.channels[1].outgoingUnreliableSequenceNumber = 0xFFFF; }, 100},
  };
  for (const Case& c : cases) {
    Peer p;
    c.change(p);
    const enet_uint16 before = p.channels[1].outgoingUnreliableSequenceNumber;
    const std::vector<std::uint8_t> message(c.bytes, 1);
    StreamDatagram datagram;
    EXPECT_FALSE(datagram.Prepare(p.peer, 1, message)) << c.what;
    EXPECT_EQ(p.channels[1].outgoingUnreliableSequenceNumber, before) << c.what;
  }
  // The largest that fits goes.
  Peer p;
  const std::vector<std::uint8_t> largest(1400 - 4 - sizeof(ENetProtocolSendFragment), 1);
  StreamDatagram datagram;
  EXPECT_TRUE(datagram.Prepare(p.peer, 1, largest));
}

}  // namespace
}  // namespace Brawler::Server
