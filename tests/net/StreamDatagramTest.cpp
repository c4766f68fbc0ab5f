/*
 * Checks the shortcut that writes and reads ENet's unreliable datagrams without going through ENet
 * itself. The peers are ENet structures filled in by hand, with no host or socket: Peer holds the
 * state for sending and Receiver the state for receiving. Prepare and Accept work on the same
 * channel sequence numbers that ENet uses, so when they take a message they must advance the
 * numbers as ENet would. When they decline one they must change nothing, because ENet then handles
 * it from that same state.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "server/StreamDatagram.h"

namespace Brawler::Server {
namespace {

// A connected peer with two channels; each side's fixture sets what it reads.
struct Connection {
  Connection() {
    peer.state = ENET_PEER_STATE_CONNECTED;
    // The peer points into this very object, so a copy would still use the channels of the
    // original; the fixtures are therefore constructed in place and never copied.
    peer.channels = channels;
    peer.channelCount = 2;
  }
  // Zeroed, so a field that no fixture sets is 0 or null.
  ENetPeer peer{};
  ENetChannel channels[2]{};
};

struct Peer : Connection {
  Peer() {
    peer.mtu = 1400;
    peer.outgoingPeerID = 5;
    peer.outgoingSessionID = 2;
    channels[1].outgoingReliableSequenceNumber = 3;
    channels[1].outgoingUnreliableSequenceNumber = 41;
  }
};

// Joins the separate buffers of a datagram into the one run of bytes that would go on the wire.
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
  // Two bytes of header, since no sent time follows it, then 8 of command and 100 of payload, 110
  // in all.
  ASSERT_EQ(bytes.size(), 2 + sizeof(ENetProtocolSendUnreliable) + message.size());
  const std::vector<std::uint8_t> head(bytes.begin(), bytes.begin() + 10);
  // Peer 5 in session 2, no sent time; SEND_UNRELIABLE on channel 1 after reliable 3, unreliable
  // 42 (the next), 100 bytes.
  EXPECT_EQ(head,
            (std::vector<std::uint8_t>{0x20, 0x05, ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE, 1, 0, 3, 0, 42, 0, 100}));
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 10, bytes.end()), message);
  // Preparing the datagram uses up the number: the channel moves from 41 to 42, the value written
  // in the header.
  EXPECT_EQ(p.channels[1].outgoingUnreliableSequenceNumber, 42);
}

TEST(StreamDatagramTest, WhatOnlyEnetCanSendIsLeftToIt) {
  struct Case {
    const char* what;
    void (*change)(Peer&);
    std::size_t bytes;
  };
  // The size limit follows ENet's own rule for fragmenting: the MTU less the full 4-byte header
  // and the 24 bytes of a fragment command. That is 1400 - 4 - 24 = 1372, so 1373 bytes is the
  // smallest message to be declined.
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
    // Read after the change, because the last case sets this number itself.
    const enet_uint16 before = p.channels[1].outgoingUnreliableSequenceNumber;
    const std::vector<std::uint8_t> message(c.bytes, 1);
    StreamDatagram datagram;
    EXPECT_FALSE(datagram.Prepare(p.peer, 1, message)) << c.what;
    // A declined message must not consume a number, since ENet will number it when it sends it.
    EXPECT_EQ(p.channels[1].outgoingUnreliableSequenceNumber, before) << c.what;
  }
  // The largest that fits goes.
  Peer p;
  const std::vector<std::uint8_t> largest(1400 - 4 - sizeof(ENetProtocolSendFragment), 1);
  StreamDatagram datagram;
  EXPECT_TRUE(datagram.Prepare(p.peer, 1, largest));
}

// The server's side of a client's connection: peer 5 in session 2 from 127.0.0.1:4000, channel
// 1 at reliable 3 and unreliable 41 received.
struct Receiver : Connection {
  // Sets up the state that a plain ClientDatagram fits exactly: same session, same address, and
  // sequence number 42 right after 41.
  Receiver() {
    peer.outgoingPeerID = 9;
    peer.incomingSessionID = 2;
    enet_address_set_host_ip(&peer.address, "127.0.0.1");
    peer.address.port = 4000;
    // The sender's address starts equal to the peer's; cases alter this copy to imitate a datagram
    // from elsewhere.
    from = peer.address;
    // A zeroed ENet list is not an empty one. An empty list's sentinel points to itself, so each
    // list has to be cleared before anything examines it.
    enet_list_clear(&peer.dispatchedCommands);
    for (ENetChannel& channel : channels) {
      enet_list_clear(&channel.incomingReliableCommands);
      enet_list_clear(&channel.incomingUnreliableCommands);
    }
    channels[1].incomingReliableSequenceNumber = 3;
    channels[1].incomingUnreliableSequenceNumber = 41;
  }
  // Always uses channel 1 and a cap of 1000 bytes. The result points into the datagram passed in,
  // so it is valid only as long as that vector is.
  std::span<const std::uint8_t> Accept(const std::vector<std::uint8_t>& datagram) {
    return StreamDatagram::Accept(peer, from, 1, datagram, 1000);
  }
  ENetAddress from{};
};

// What a client's ENet sends for an unreliable packet that fits one datagram: header bits,
// the command, its channel, reliable and unreliable sequence numbers, length, bytes.
std::vector<std::uint8_t> ClientDatagram(std::size_t bytes = 20, std::uint16_t sequence = 42) {
  // Multi-byte fields are in network order, high byte first: the defaults give 0, 42 for the
  // sequence and 0, 20 for the length. Cases edit bytes by position, so index 5 is the low byte of
  // the reliable number and index 7 that of the unreliable one.
  std::vector<std::uint8_t> datagram = {0x20,
                                        0x05,
                                        ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE,
                                        1,
                                        0,
                                        3,
                                        static_cast<std::uint8_t>(sequence >> 8),
                                        static_cast<std::uint8_t>(sequence),
                                        static_cast<std::uint8_t>(bytes >> 8),
                                        static_cast<std::uint8_t>(bytes)};
  datagram.resize(datagram.size() + bytes, 7);
  return datagram;
}

TEST(StreamDatagramTest, AClientsStreamDatagramIsTakenAsEnetWouldHandItOver) {
  Receiver r;
  const std::vector<std::uint8_t> datagram = ClientDatagram();
  const std::span<const std::uint8_t> message = r.Accept(datagram);
  ASSERT_EQ(message.size(), 20u);
  // The message is a view into the datagram just past its 10 header bytes, not a copy.
  EXPECT_EQ(message.data(), datagram.data() + 10);
  EXPECT_EQ(r.channels[1].incomingUnreliableSequenceNumber, 42);
  // Counts the whole datagram, headers included: 10 + 20 = 30 bytes.
  EXPECT_EQ(r.peer.incomingDataTotal, datagram.size());
  // The next one follows; a gap in the sequence (a lost datagram) is no matter.
  EXPECT_FALSE(r.Accept(ClientDatagram(20, 45)).empty());
  EXPECT_EQ(r.channels[1].incomingUnreliableSequenceNumber, 45);
}

TEST(StreamDatagramTest, AnyOtherDatagramIsLeftToEnet) {
  // One node serves both cases that need a non-empty list. Inserting it overwrites its links, so
  // what an earlier receiver left in them does not matter.
  ENetListNode held{};
  struct Case {
    const char* what;
    // A std::function rather than a plain function pointer, because two of the cases capture the
    // held node.
    std::function<void(Receiver&, std::vector<std::uint8_t>&)> change;
  };
  // Every row departs in one respect from a datagram that Accept would take. In the first byte,
  // 0x80 marks a sent time, 0x40 compression, and the two bits below them hold the session, so
  // 0x10 means session 1 where 2 is expected. The size row uses 1001 bytes, one over the cap given
  // by Receiver.
  const Case cases[] = {
      {"a sent time (something to acknowledge)", [](Receiver&, auto& d) { d[0] |= 0x80; }},
      {"compressed", [](Receiver&, auto& d) { d[0] |= 0x40; }},
      {"another session", [](Receiver&, auto& d) { d[0] = 0x10; }},
      {"another port", [](Receiver& r, auto&) { r.from.port = 4001; }},
      {"another address", [](Receiver& r, auto&) { enet_address_set_host_ip(&r.from, "127.0.0.2"); }},
      {"a peer disconnecting", [](Receiver& r, auto&) { r.peer.state = ENET_PEER_STATE_DISCONNECT_LATER; }},
      {"an acknowledgement asked", [](Receiver&, auto& d) { d[2] |= ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE; }},
      {"unsequenced", [](Receiver&, auto& d) { d[2] |= ENET_PROTOCOL_COMMAND_FLAG_UNSEQUENCED; }},
      {"a reliable command", [](Receiver&, auto& d) { d[2] = ENET_PROTOCOL_COMMAND_SEND_RELIABLE; }},
      {"another channel", [](Receiver&, auto& d) { d[3] = 0; }},
      {"a channel the peer lacks", [](Receiver& r, auto&) { r.peer.channelCount = 1; }},
      {"a second command after it",
       [](Receiver&, auto& d) {
         // Four bytes beyond the 20 that the length field announces, so the datagram no longer
         // ends with its first command.
         d.insert(d.end(), {0x01, 0xFF, 0, 1});
       }},
      {"cut short", [](Receiver&, auto& d) { d.pop_back(); }},
      {"only a header", [](Receiver&, auto& d) { d.resize(6); }},
      {"empty", [](Receiver&, auto& d) { d = ClientDatagram(0); }},
      {"over the size cap", [](Receiver&, auto& d) { d = ClientDatagram(1001); }},
      // ENet holds it until the reliable message it follows comes.
      {"after a reliable message not yet here", [](Receiver&, auto& d) { d[5] = 4; }},
      {"an old reliable window", [](Receiver&, auto& d) { d[5] = 2; }},
      {"a repeat", [](Receiver&, auto& d) { d[7] = 41; }},
      {"older than the last", [](Receiver&, auto& d) { d[7] = 40; }},
      {"unreliable ones held on the channel",
       [&held](Receiver& r, auto&) {
         enet_list_insert(enet_list_end(&r.channels[1].incomingUnreliableCommands), &held);
       }},
      {"packets of the peer's not yet handed over",
       [&held](Receiver& r, auto&) { enet_list_insert(enet_list_end(&r.peer.dispatchedCommands), &held); }},
      {"the peer queued for handing over", [](Receiver& r, auto&) { r.peer.flags |= ENET_PEER_FLAG_NEEDS_DISPATCH; }},
  };
  for (const Case& c : cases) {
    // A fresh receiver for each case, so no change carries over into the next.
    Receiver r;
    std::vector<std::uint8_t> datagram = ClientDatagram();
    c.change(r, datagram);
    EXPECT_TRUE(r.Accept(datagram).empty()) << c.what;
    // Had the number moved to 42 here, ENet would take the same datagram for a repeat and drop it.
    EXPECT_EQ(r.channels[1].incomingUnreliableSequenceNumber, 41) << c.what;
    // ENet adds the datagram to this total when it handles it, so counting it here as well would
    // count it twice.
    EXPECT_EQ(r.peer.incomingDataTotal, 0u) << c.what;
  }
}

}  // namespace
}  // namespace Brawler::Server
