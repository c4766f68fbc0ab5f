// The attack catalogue: each attack and the scene it runs in.

#include "AttackCatalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace engine::nettest {
namespace {

using json = nlohmann::json;
using Bytes = std::vector<std::uint8_t>;

// Puts a running room server under one kind of load at a time and checks how it answers. Each
// entry joins a name and server arguments to a function that opens peers and hands Scene::RunUntil
// a step and a stop condition. RunUntil also ticks the honest side and samples the server's memory
// each round, so both go on under the load. A scene then checks the reason for a disconnect, the
// growth of the log or whether a newcomer gets in. The functions capture nothing, so a run shares
// no state with another.
Bytes Pack(const json& j) { return json::to_msgpack(j); }

// A call the room keeps for late joiners, about 14 KB.
RpcMsg BulkyBufferedCall() {
  return RpcMsg{1, "Fill", RpcTarget::AllBuffered, {std::string(7000, 'a'), std::string(7000, 'b')}};
}

}  // namespace

// The steady clock never jumps when the system time is changed, but its zero point is arbitrary,
// so only differences between two readings mean anything.
double Seconds() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// The memory baseline is read here, so a scene must be built before its peers connect or their
// cost would count as part of the baseline. The peak starts at the same value and can only rise.
Scene::Scene(const ServerProcess& server, std::function<void()> tickHonest)
    : server_(server), tickHonest_(std::move(tickHonest)) {
  baseKb_ = server.ResidentKb();
  peakKb_ = baseKb_;
}

// Memory is sampled after the honest side has had its turn. A rise and fall between two ticks goes
// unseen, so a scene that waits outside RunUntil has to call this itself to keep the samples close
// together.
void Scene::Tick() {
  tickHonest_();
  peakKb_ = std::max(peakKb_, server_.ResidentKb());
}

// Each round runs the step, then the tick, then the stop condition, so the condition sees what the
// step has just received. The deadline is checked only between rounds, and a step that blocks can
// overrun it. A condition that returns false makes the run last its full time.
bool Scene::RunUntil(double seconds, const std::function<void()>& step, const std::function<bool()>& done) {
  const double until = Seconds() + seconds;
  while (Seconds() < until) {
    step();
    Tick();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The condition is asked once more, since it may have come true as the time ran out.
  return done();
}

// Every message a peer sends before hello is refused, so attackers say hello first.
std::unique_ptr<RawPeer> Attacker(std::uint16_t port, std::uint32_t timeoutMs) {
  auto peer = std::make_unique<RawPeer>(port);
  peer->Send(HelloMsg{"1.0", timeoutMs});
  // The wait ends with the welcome or after five seconds, and the peer is returned either way. The
  // count comes from received messages, so callers turn keepReceived off only after this.
  peer->Pump([&] { return peer->CountOf<WelcomeMsg>() == 1; }, 5.0);
  return peer;
}

std::unique_ptr<RawPeer> AttackerInNewRoom(std::uint16_t port, CreateRoomMsg options, std::uint32_t timeoutMs) {
  auto peer = Attacker(port, timeoutMs);
  peer->Send(options);
  // The room must exist before the caller goes on, because several scenes send other peers to join
  // it straight away.
  peer->Pump([&] { return peer->CountOf<JoinedRoomMsg>() == 1; }, 5.0);
  return peer;
}

// The reason counts only once the peer is disconnected, so the data of a live connection can't
// match by chance.
bool DisconnectedWith(const RawPeer& peer, DisconnectReason reason) {
  return peer.disconnected && peer.disconnectData == static_cast<std::uint32_t>(reason);
}

// GoogleTest finds this by its name and prints the case's name in place of its raw bytes.
void PrintTo(const AttackCase& c, std::ostream* out) { *out << c.name; }

std::vector<AttackCase> AttackCases() {
  return {
      {"JoinLeaveLoop",
       "a join and leave loop under a full room cache",
       {},
       false,
       48.0,
       [](Scene& scene) {
         // An accomplice fills a room's cache with about 1 MB of buffered calls.
         auto filler = AttackerInNewRoom(scene.Port(), CreateRoomMsg{16, true, true});
         filler->keepReceived = false;
         // 64 calls of about 14 KB come to roughly 900 KB, all of which a later joiner has to be
         // sent.
         for (int i = 0; i < 64; ++i) filler->Send(BulkyBufferedCall());
         // The condition never holds, so this lasts a full second; pumping without waiting keeps
         // the filler's connection moving while the calls go out.
         scene.RunUntil(
             1.0, [&] { filler->Pump([] { return false; }, 0); }, [] { return false; });
         // The looper joins and leaves 50 times a second and reads only now and then.
         auto looper = Attacker(scene.Port(), 120'000);
         looper->keepReceived = false;
         double nextPair = 0.0, nextRead = 0.0;
         scene.RunUntil(
             3.0,
             [&] {
               const double now = Seconds();
               if (now >= nextPair) {
                 // 50 pairs a second for three seconds make about 150 joins. Answered in full at
                 // 900 KB each, they would come to some 135 MB.
                 nextPair = now + 0.02;
                 looper->Send(JoinRandomRoomMsg{});
                 looper->Send(LeaveRoomMsg{});
               }
               if (now >= nextRead) {
                 // Reading four times a second leaves about a dozen joins between reads, so
                 // replies pile up on the server's side.
                 nextRead = now + 0.25;
                 looper->Pump([] { return false; }, 0);
               }
               filler->Pump([] { return false; }, 0);
             },
             [] { return false; });
         // A joiner that takes none of its replay is put out of the room.
         scene.RunUntil(
             1.0, [&] { filler->Pump([] { return false; }, 0); }, [] { return false; });
         filler->keepReceived = true;
         // Old messages are dropped so that the search below meets only players who come and go
         // from here on.
         filler->received.clear();
         auto stalled = Attacker(scene.Port(), 120'000);
         // This peer is never pumped after the request, so it takes in nothing of the replay. Its
         // two-minute timeout is far longer than the wait below, so the timeout can't be what
         // removes it.
         stalled->Send(JoinRandomRoomMsg{});
         std::int32_t stalledActor = 0;
         const bool left = scene.RunUntil(
             12.0, [&] { filler->Pump([] { return false; }, 0); },
             [&] {
               // The search starts from the front each round. Messages lie in order of arrival, so
               // the entry sets the number before the matching leave is reached.
               for (const NetMessage& m : filler->received) {
                 if (const auto* e = std::get_if<PlayerEnteredMsg>(&m)) stalledActor = e->actorNumber;
                 if (const auto* l = std::get_if<PlayerLeftMsg>(&m); l && l->actorNumber == stalledActor) return true;
               }
               return false;
             });
         // Without an entry there would be no joiner to watch, and the check below would say
         // nothing about one.
         EXPECT_NE(stalledActor, 0);
         EXPECT_TRUE(left) << "the joiner that reads nothing is still in the room";
       }},
      {"ConnectionsFromOneSocket",
       "many connections from one socket",
       {"--max-peers", "64"},
       false,
       32.0,
       [](Scene& scene) {
         // One ENet host is one UDP socket, so its 100 connections all share an address and a
         // port.
         ENetHost* host = enet_host_create(nullptr, 100, NetProtocol::ChannelCount, 0, 0);
         ASSERT_NE(host, nullptr);
         ENetAddress address{};
         enet_address_set_host_ip(&address, "127.0.0.1");
         address.port = scene.Port();
         // This only starts the connections; the handshakes go forward inside enet_host_service
         // below.
         for (int i = 0; i < 100; ++i) enet_host_connect(host, &address, NetProtocol::ChannelCount, 0);
         const Bytes hello = MessageCodec::Encode(HelloMsg{"1.0", 10'000});
         int connected = 0, refused = 0;
         scene.RunUntil(
             3.0,
             [&] {
               ENetEvent event;
               // A timeout of zero takes the events already waiting and never blocks, so the
               // honest side gets its turn on time.
               while (enet_host_service(host, &event, 0) > 0) {
                 if (event.type == ENET_EVENT_TYPE_CONNECT) {
                   ++connected;
                   enet_peer_send(event.peer, 0,
                                  enet_packet_create(hello.data(), hello.size(), ENET_PACKET_FLAG_RELIABLE));
                 } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
                   --connected;
                   // The server's reason arrives as the event's data, which tells a refusal from a
                   // connection lost in some other way.
                   if (event.data == static_cast<std::uint32_t>(DisconnectReason::TooManyConnections)) ++refused;
                 } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                   // ENet hands a received packet over to the caller, who has to free it.
                   enet_packet_destroy(event.packet);
                 }
               }
             },
             [] { return false; });
         EXPECT_LE(connected, 2) << "connections the socket still holds";
         EXPECT_GE(refused, 1);
         // An honest player still gets in.
         TestClient late("late");
         EXPECT_TRUE(late.ConnectTo(scene.Server()));
         // The host is destroyed last, so the newcomer above is tried while the socket still holds
         // its connections.
         enet_host_destroy(host);
       }},
      {"CachesAcrossRooms",
       "room caches across many rooms",
       {},
       false,
       72.0,
       [](Scene& scene) {
         // Sixty rooms, each filled as fast as the byte cap allows (about 180 MB in all).
         std::vector<std::unique_ptr<RawPeer>> fillers;
         for (int i = 0; i < 60; ++i) {
           fillers.push_back(AttackerInNewRoom(scene.Port(), CreateRoomMsg{2, false, false}));
           fillers.back()->keepReceived = false;
         }
         // Encoding once keeps the test's own work small when the same bytes go to 60 rooms again
         // and again.
         const Bytes call = MessageCodec::Encode(BulkyBufferedCall());
         double nextSend = 0.0;
         scene.RunUntil(
             4.0,
             [&] {
               const double now = Seconds();
               const bool send = now >= nextSend;
               // One call per room every 25 ms is up to 40 a second, or about 560 KB a second for
               // each room. The choice is made once per round, so the rooms fill evenly.
               if (send) nextSend = now + 0.025;
               for (auto& f : fillers) {
                 if (send) f->SendBytes(call);
                 f->Pump([] { return false; }, 0);
               }
             },
             [] { return false; });
       }},
      {"CostlyMalformedMessages",
       "costly malformed messages",
       {},
       false,
       32.0,
       [](Scene& scene) {
         // 16,000 empty values where a call's arguments go: one such message every half
         // second from each of twenty connections.
         json nils = json::array();
         // In MessagePack a nil takes one byte, so the message stays near 16 KB while a decoder
         // has to build 16,000 values from it.
         for (int i = 0; i < 16000; ++i) nils.push_back(nullptr);
         const Bytes costly = Pack(json::array({1, static_cast<int>(MessageKind::Rpc), 1, "M", 0, nils}));
         // Over the cap, the message would be refused for its size, and the cost of decoding it
         // would never be tested.
         ASSERT_LE(costly.size(), NetProtocol::MaxMessageBytes);
         std::vector<std::unique_ptr<RawPeer>> peers;
         for (int i = 0; i < 20; ++i) peers.push_back(AttackerInNewRoom(scene.Port(), CreateRoomMsg{2, false, false}));
         // Read after the rooms are made, so the cost of connecting is not counted with that of
         // the messages.
         const double cpuBefore = scene.Server().CpuSeconds();
         double nextSend = 0.0;
         const bool allOut = scene.RunUntil(
             8.0,
             [&] {
               const double now = Seconds();
               const bool send = now >= nextSend;
               // Twenty peers at two messages a second make 40 messages, or 640,000 values, a
               // second.
               if (send) nextSend = now + 0.5;
               for (auto& p : peers) {
                 if (send) p->SendBytes(costly);
                 p->Pump([] { return false; }, 0);
               }
             },
             [&] {
               // Each peer must have been put out for this very reason; a timeout or a full server
               // would not pass.
               return std::all_of(peers.begin(), peers.end(),
                                  [](const auto& p) { return DisconnectedWith(*p, DisconnectReason::BadMessages); });
             });
         // The CPU time is only printed, since it varies with the machine.
         std::printf("  server CPU while malformed messages came in: %.3f s\n",
                     scene.Server().CpuSeconds() - cpuBefore);
         EXPECT_TRUE(allOut) << "senders of costly malformed messages are still connected";
       }},
      {"JoinRandomAgainstHiddenRooms",
       "join random against many hidden rooms",
       {},
       false,
       32.0,
       [](Scene& scene) {
         std::vector<std::unique_ptr<RawPeer>> hidden;
         for (int i = 0; i < 60; ++i) {
           hidden.push_back(AttackerInNewRoom(scene.Port(), CreateRoomMsg{2, true, false}));
           hidden.back()->keepReceived = false;
         }
         // Under the message rate cap, and every one refused.
         auto seeker = Attacker(scene.Port());
         seeker->keepReceived = false;
         const Bytes join = MessageCodec::Encode(JoinRandomRoomMsg{});
         double nextSend = 0.0;
         const bool out = scene.RunUntil(
             6.0,
             [&] {
               const double now = Seconds();
               if (now >= nextSend) {
                 // A request every 4 ms is at most 250 a second, or about 1,500 over the six
                 // seconds.
                 nextSend = now + 0.004;
                 seeker->SendBytes(join);
               }
               seeker->Pump([] { return false; }, 0);
               // The room owners are pumped too, so that their rooms stay in place for the server
               // to search.
               for (auto& h : hidden) h->Pump([] { return false; }, 0);
             },
             [&] { return seeker->disconnected; });
         EXPECT_TRUE(out && DisconnectedWith(*seeker, DisconnectReason::BadMessages))
             << "a peer refused again and again is still connected";
       }},
      {"LogFlood",
       "a legitimate message repeated to flood the log",
       {},
       true,
       32.0,
       [](Scene& scene) {
         auto flagger = AttackerInNewRoom(scene.Port(), CreateRoomMsg{2, true, true});
         flagger->keepReceived = false;
         // Taken once the room exists, so what was logged while it was being made is not counted.
         const std::size_t before = scene.Server().Log().size();
         int sent = 0;
         double nextSend = 0.0;
         scene.RunUntil(
             2.0,
             [&] {
               const double now = Seconds();
               if (now >= nextSend) {
                 nextSend = now + 0.004;
                 // The flag alternates with each message, so each one is a real change and can't
                 // be passed over as a repeat.
                 flagger->Send(SetRoomFlagsMsg{(sent++ % 2) == 0, std::nullopt});
               }
               flagger->Pump([] { return false; }, 0);
             },
             [] { return false; });
         const std::string log = scene.Server().Log().substr(before);
         const auto lines = std::count(log.begin(), log.end(), '\n');
         // Up to 500 changes fit into the two seconds, so ten lines can hold only if most changes
         // are not logged one by one.
         EXPECT_LE(lines, 10) << sent << " flag changes wrote " << lines << " lines";
       }},
      {"ReplayAmplification",
       "joins and leaves against a room of thousands of tiny cached events",
       {},
       false,
       48.0,
       [](Scene& scene) {
         // Eight accomplices fill one room's cache with about 3,000 tiny events, each inside
         // its own rate cap.
         std::vector<std::unique_ptr<RawPeer>> fillers;
         // The first peer makes the room before the other seven ask for a random one, so that
         // there is a room for them to find.
         fillers.push_back(AttackerInNewRoom(scene.Port(), CreateRoomMsg{16, true, true}));
         for (int i = 1; i < 8; ++i) {
           fillers.push_back(Attacker(scene.Port()));
           fillers.back()->Send(JoinRandomRoomMsg{});
         }
         for (auto& f : fillers) {
           f->keepReceived = false;
           // 8 x 380 = 3,040 events. Each is tiny, so the load lies in their number and not in
           // their bytes.
           for (int i = 0; i < 380; ++i) f->Send(RaiseEventMsg{7, {i}, true});
         }
         scene.RunUntil(
             1.5,
             [&] {
               for (auto& f : fillers) f->Pump([] { return false; }, 0);
             },
             [] { return false; });
         // Three connections of one address join and leave at about a third of the rate cap.
         std::vector<std::unique_ptr<RawPeer>> loopers;
         for (int i = 0; i < 3; ++i) {
           loopers.push_back(Attacker(scene.Port(), 20'000));
           loopers.back()->keepReceived = false;
         }
         double nextPair = 0.0;
         const bool allOut = scene.RunUntil(
             6.0,
             [&] {
               const double now = Seconds();
               if (now >= nextPair) {
                 // A pair every 15 ms is about 66 joins a second for each looper. With 3,040
                 // events to replay each time, that would be some 200,000 events a second.
                 nextPair = now + 0.015;
                 for (auto& l : loopers) {
                   l->Send(JoinRandomRoomMsg{});
                   l->Send(LeaveRoomMsg{});
                 }
               }
               for (auto& l : loopers) l->Pump([] { return false; }, 0);
               for (auto& f : fillers) f->Pump([] { return false; }, 0);
             },
             [&] {
               // All three must be put out, so the cost has to be charged to each connection and
               // not just to the first one noticed.
               return std::all_of(loopers.begin(), loopers.end(),
                                  [](const auto& l) { return DisconnectedWith(*l, DisconnectReason::BadMessages); });
             });
         EXPECT_TRUE(allOut) << "joiners that cost the server replay after replay are still connected";
       }},
      {"SlotsFromManyAddresses",
       "many addresses each under its share taking the slots",
       {"--max-peers", "48", "--max-peers-per-network", "8"},
       false,
       32.0,
       [](Scene& scene) {
         // Five networks of two addresses, six connections each, one after another. Each
         // network holds at most 8, and the last 12 slots only take addresses holding fewer
         // than 4 connections.
         std::vector<std::unique_ptr<RawPeer>> peers;
         // Counted by the first three numbers of the address, so both hosts of a network add to
         // one entry.
         std::map<std::string, int> held;
         int refused = 0;
         for (int network = 1; network <= 5; ++network) {
           for (int host = 1; host <= 2; ++host) {
             const std::string from = "127.0." + std::to_string(network) + "." + std::to_string(host);
             for (int i = 0; i < 6; ++i) {
               auto peer = std::make_unique<RawPeer>(scene.Port(), from.c_str());
               peer->Send(HelloMsg{"1.0", 20'000});
               peer->keepReceived = false;
               // The answer is awaited before the next connection starts, so each attempt meets a
               // settled count of those already held.
               peer->Pump([&] { return peer->receivedCount > 0 || peer->disconnected; }, 5.0);
               if (peer->Connected())
                 ++held["127.0." + std::to_string(network)];
               else if (DisconnectedWith(*peer, DisconnectReason::TooManyConnections) ||
                        DisconnectedWith(*peer, DisconnectReason::ServerFull))
                 ++refused;
               peers.push_back(std::move(peer));
               // This loop doesn't go through RunUntil, so the honest side and the memory samples
               // need a tick by hand.
               scene.Tick();
             }
           }
         }
         for (const auto& [network, count] : held) EXPECT_LE(count, 8) << network;
         // 60 attempts against five networks of at most 8 leave at least 20 without a place;
         // asking for 15 allows for a few that failed in some other way.
         EXPECT_GE(refused, 15);
         // A player from an address holding few connections still gets in.
         TestClient late("late");
         EXPECT_TRUE(late.ConnectTo(scene.Server()));
       }},
      {"IdleConnectionsFillTheServer",
       "idle connections taking every slot",
       {"--max-peers", "40"},
       false,
       32.0,
       [](Scene& scene) {
         // Thirteen addresses with three connections each take every slot the honest room
         // leaves (one of them is refused); they then say nothing.
         std::vector<std::unique_ptr<RawPeer>> idle;
         for (int host = 1; host <= 13; ++host) {
           // The third number differs for each host, so each address sits in a network of its own
           // and the idle ones are not held back as one group.
           const std::string from = "127.0." + std::to_string(host) + ".9";
           for (int i = 0; i < 3; ++i) {
             idle.push_back(std::make_unique<RawPeer>(scene.Port(), from.c_str()));
             idle.back()->keepReceived = false;
             idle.back()->Send(HelloMsg{"1.0", 60'000});
           }
         }
         // The peers were not waited for one by one, so this second lets their connections and
         // hellos go through.
         scene.RunUntil(
             1.0,
             [&] {
               for (auto& p : idle) p->Pump([] { return false; }, 0);
             },
             [] { return false; });
         // Once the slots run short, the idle ones are put out and a newcomer gets in.
         std::unique_ptr<TestClient> late;
         bool in = false;
         double nextTry = 0.0;
         scene.RunUntil(
             16.0,
             [&] {
               for (auto& p : idle) p->Pump([] { return false; }, 0);
               if (Seconds() < nextTry) return;
               // One try a second keeps failed attempts from becoming a load of their own. Each
               // try makes a new client, which replaces the one that failed.
               nextTry = Seconds() + 1.0;
               late = std::make_unique<TestClient>("late");
               in = late->ConnectTo(scene.Server());
             },
             [&] { return in; });
         EXPECT_TRUE(in) << "idle connections keep a newcomer out";
         // At least one idle peer must have gone for this reason, which shows that the slot was
         // freed on purpose and not by a timeout.
         EXPECT_TRUE(std::any_of(idle.begin(), idle.end(),
                                 [](const auto& p) { return DisconnectedWith(*p, DisconnectReason::IdleWhileFull); }));
       }},
      {"SilentConnections",
       "connections that never say hello",
       {},
       false,
       32.0,
       [](Scene& scene) {
         std::vector<std::unique_ptr<RawPeer>> silent;
         for (int i = 0; i < 20; ++i) {
           // One connection for each address keeps limits per address out of the way. No hello
           // follows, and that silence is what the scene is about.
           silent.push_back(std::make_unique<RawPeer>(scene.Port(), ("127.0.9." + std::to_string(i + 1)).c_str()));
         }
         const bool allOut = scene.RunUntil(
             12.0,
             [&] {
               // The peers are still pumped, so ENet answers for them and the connections stay
               // alive below the level of messages.
               for (auto& p : silent) p->Pump([] { return false; }, 0);
             },
             [&] {
               return std::all_of(silent.begin(), silent.end(),
                                  [](const auto& p) { return DisconnectedWith(*p, DisconnectReason::HelloExpected); });
             });
         EXPECT_TRUE(allOut) << "connections that said nothing still hold their slots";
       }},
      {"UnfinishedFragments",
       "fragmented messages never finished",
       {},
       false,
       24.0,
       [](Scene& scene) {
         // Twenty connections from four addresses each start 64 messages of 16,000 bytes and
         // finish none, again and again.
         std::vector<std::unique_ptr<RawPeer>> peers;
         for (int i = 0; i < 20; ++i) {
           // The index wraps over four addresses, which gives each of them five connections: 0, 4,
           // 8, 12 and 16 use the first.
           const std::string from = "127.0.10." + std::to_string(i % 4 + 1);
           auto peer = std::make_unique<RawPeer>(scene.Port(), from.c_str());
           peer->Send(HelloMsg{"1.0", 60'000});
           // The welcome must have come first, or the peer could be put out for a missing hello
           // instead.
           ASSERT_TRUE(peer->Pump([&] { return peer->CountOf<WelcomeMsg>() == 1; }, 5.0));
           peers.push_back(std::move(peer));
         }
         // Each is put out five seconds after its first unfinished message.
         double nextSend = 0.0;
         const bool allOut = scene.RunUntil(
             20.0,
             [&] {
               const bool send = Seconds() >= nextSend;
               if (send) nextSend = Seconds() + 0.5;
               for (auto& p : peers) {
                 // ENet sets aside space for a whole message when its first fragment arrives. 64
                 // of 16,000 bytes are about 1 MB for each peer, or 20 MB a round for all twenty.
                 if (send) p->SendUnfinishedFragments(64, 16'000);
                 p->Pump([] { return false; }, 0);
               }
             },
             [&] {
               return std::all_of(peers.begin(), peers.end(), [](const auto& p) {
                 return DisconnectedWith(*p, DisconnectReason::MessageIncomplete);
               });
             });
         EXPECT_TRUE(allOut) << "peers holding unfinished messages are still connected";
       }},
      {"SlowReaders",
       "slow readers sent calls as fast as the caps allow",
       {},
       false,
       48.0,
       [](Scene& scene) {
         // Four rooms: a sender calls the other member 300 times a second with 1 KB each;
         // the other member reads (and so acknowledges) once a second.
         std::vector<std::unique_ptr<RawPeer>> senders, readers;
         for (int i = 0; i < 4; ++i) {
           senders.push_back(AttackerInNewRoom(scene.Port(), CreateRoomMsg{2, false, false}));
           senders.back()->keepReceived = false;
         }
         for (int i = 0; i < 4; ++i) {
           // Each room is hidden, so the reader is let in by making the room visible first.
           senders[i]->Send(SetRoomFlagsMsg{true, true});
           // The condition never holds, so this pumps for 50 ms and gives the server time to open
           // the room before the reader asks.
           senders[i]->Pump([] { return false; }, 0.05);
           readers.push_back(Attacker(scene.Port(), 60'000));
           RawPeer& reader = *readers.back();
           reader.Send(JoinRandomRoomMsg{});
           ASSERT_TRUE(reader.Pump([&] { return reader.CountOf<JoinedRoomMsg>() == 1; }, 5.0));
           reader.keepReceived = false;
           // The room is hidden again once its reader is in, so the next reader's random join can
           // only land in the next sender's room. This is what pairs each sender with one reader.
           senders[i]->Send(SetRoomFlagsMsg{false, false});
         }
         const Bytes call = MessageCodec::Encode(RpcMsg{1, "Note", RpcTarget::Others, {std::string(1000, 'n')}});
         // The calls owed by the clock go out whenever the loop comes round, so a loaded
         // machine's slower loop sends as many (a few at a time, well inside the burst cap).
         const double start = Seconds();
         // Counts rounds, not single calls: each round sends one call from each of the four
         // senders.
         long sent = 0;
         double nextRead = 0.0;
         const bool allOut = scene.RunUntil(
             20.0,
             [&] {
               const double now = Seconds();
               const long owed = static_cast<long>((now - start) * 300.0);
               // After half a second 150 rounds are owed. The bound of 200 spreads a long stall
               // over several passes: 300 owed go out as 200 and then 100.
               for (int n = 0; sent < owed && n < 200; ++n, ++sent) {
                 for (auto& s : senders) s->SendBytes(call);
               }
               for (auto& s : senders) s->Pump([] { return false; }, 0);
               if (now >= nextRead) {
                 // At 300 calls of about 1 KB a second, some 300 KB gathers for each reader
                 // between two reads.
                 nextRead = now + 1.0;
                 for (auto& r : readers) r->Pump([] { return false; }, 0);
               }
             },
             [&] {
               return std::all_of(readers.begin(), readers.end(),
                                  [](const auto& r) { return DisconnectedWith(*r, DisconnectReason::TooSlow); });
             });
         EXPECT_TRUE(allOut) << "readers with a backlog over the bound are still connected";
       }},
      {"ConnectionFlood",
       "connections made and dropped as fast as one socket can",
       {},
       false,
       32.0,
       [](Scene& scene) {
         ENetHost* host = enet_host_create(nullptr, 64, NetProtocol::ChannelCount, 0, 0);
         ASSERT_NE(host, nullptr);
         ENetAddress address{};
         enet_address_set_host_ip(&address, "127.0.0.1");
         address.port = scene.Port();
         int made = 0;
         scene.RunUntil(
             4.0,
             [&] {
               for (int i = 0; i < 8; ++i) {
                 // ENet returns null when all 64 of the host's slots are taken, so only attempts
                 // that really began are counted.
                 if (enet_host_connect(host, &address, NetProtocol::ChannelCount, 0) != nullptr) ++made;
               }
               ENetEvent event;
               while (enet_host_service(host, &event, 0) > 0) {
                 // Dropping the connection at once frees its slot without waiting for the server
                 // to agree, so the next round can use it again.
                 if (event.type == ENET_EVENT_TYPE_CONNECT)
                   enet_peer_disconnect_now(event.peer, 0);
                 else if (event.type == ENET_EVENT_TYPE_RECEIVE)
                   enet_packet_destroy(event.packet);
               }
             },
             [] { return false; });
         std::printf("  connections attempted: %d\n", made);
         enet_host_destroy(host);
       }},
      {"RefusedLeaveRoom",
       "LeaveRoom outside a room, under the rate cap",
       {},
       false,
       32.0,
       [](Scene& scene) {
         auto leaver = Attacker(scene.Port());
         leaver->keepReceived = false;
         // This peer has never joined a room, so the server has to refuse each of these requests.
         const Bytes leave = MessageCodec::Encode(LeaveRoomMsg{});
         double nextSend = 0.0;
         const bool out = scene.RunUntil(
             6.0,
             [&] {
               if (Seconds() >= nextSend) {
                 // At most 250 requests a second, slow enough that the refusals and not the rate
                 // have to end the connection.
                 nextSend = Seconds() + 0.004;
                 leaver->SendBytes(leave);
               }
               leaver->Pump([] { return false; }, 0);
             },
             [&] { return leaver->disconnected; });
         EXPECT_TRUE(out && DisconnectedWith(*leaver, DisconnectReason::BadMessages))
             << "a peer refused again and again is still connected";
       }},
      {"LogChurn",
       "connection churn from one address writing the log",
       {},
       true,
       32.0,
       [](Scene& scene) {
         const std::size_t before = scene.Server().Log().size();
         int cycles = 0;
         scene.RunUntil(
             3.0,
             [&] {
               // Connect, say hello, make a room, set its flags, leave, and go.
               auto churn = AttackerInNewRoom(scene.Port(), CreateRoomMsg{2, true, true});
               churn->Send(SetRoomFlagsMsg{false, std::nullopt});
               churn->Send(LeaveRoomMsg{});
               // The second request comes when the peer is already out of the room, so each cycle
               // puts a refusal into the log's path as well.
               churn->Send(LeaveRoomMsg{});
               // The peer is destroyed at the end of the step, so it first waits for the reply
               // that shows the cycle was carried out.
               churn->Pump([&] { return churn->CountOf<LeftRoomMsg>() == 1; }, 1.0);
               ++cycles;
             },
             [] { return false; });
         const std::string log = scene.Server().Log().substr(before);
         const auto lines = std::count(log.begin(), log.end(), '\n');
         // The number of cycles depends on the machine, but the bound doesn't: 20 lines must do
         // however many connections came and went.
         EXPECT_LE(lines, 20) << cycles << " connections wrote " << lines << " lines:\n" << log;
       }},
      {"OversizeMessage",
       "a message one byte over the size cap",
       {},
       true,
       32.0,
       [](Scene& scene) {
         auto big = AttackerInNewRoom(scene.Port(), CreateRoomMsg{2, false, false});
         // One byte over is the smallest size that must be refused. SendBytes takes raw bytes, so
         // no encoder has a say in the length.
         big->SendBytes(Bytes(NetProtocol::MaxMessageBytes + 1, 0xC0));
         EXPECT_TRUE(scene.RunUntil(
             5.0, [&] { big->Pump([] { return false; }, 0); }, [&] { return big->disconnected; }));
         EXPECT_TRUE(DisconnectedWith(*big, DisconnectReason::MessageTooLarge)) << big->disconnectData;
         // The log must also give the reason, so that an operator can tell this disconnect from
         // others.
         EXPECT_NE(scene.Server().Log().find("bytes (the cap is"), std::string::npos);
       }},
  };
}

}  // namespace engine::nettest
