#pragma once
// Two devices in one room of the real room server on loopback: the test process is the master
// client with its own fighter, the peer process (a program that speaks the peer commands of
// PeerMain.h) the other player with its fighter; both fighters stand and the round has started.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "tests/fighters/PeerProcess.h"
#include "tests/fighters/online/OnlineDevice.h"
#include "tests/net/NetTestSupport.h"

namespace Brawler::Testing {

using Report = std::map<std::string, std::string>;

/// "report 1001 health=90 hits=1 ..." as keys and values.
inline Report Parse(const std::string& line) {
  Report out;
  std::istringstream in(line);
  std::string word;
  while (in >> word) {
    const auto eq = word.find('=');
    if (eq != std::string::npos) out[word.substr(0, eq)] = word.substr(eq + 1);
  }
  return out;
}

inline float Number(const Report& r, const std::string& key) {
  const auto found = r.find(key);
  return found == r.end() ? -1e9f : std::stof(found->second);
}

class OnlineFightFixture : public ::testing::Test {
 protected:
  /// The other device's program.
  virtual std::string PeerPath() const = 0;

  void SetUp() override {
    ASSERT_TRUE(server.Running());
    ASSERT_TRUE(a.Connect(server.Port()));
    ASSERT_TRUE(RunUntil([&] { return a.Client().State() == engine::ClientState::ConnectedToMaster; }));
    ASSERT_TRUE(a.Client().CreateRoom(engine::RoomOptions{2, true, true}));
    ASSERT_TRUE(RunUntil([&] { return a.Client().InRoom(); }));
    peer = std::make_unique<PeerProcess>(PeerPath(), server.Port());
    ASSERT_TRUE(peer->Running());
    ASSERT_TRUE(RunUntil([&] { return !peer->Find("joined").empty(); })) << Lines();
    ASSERT_TRUE(a.Client().IsMasterClient());

    ours = a.SpawnFighter({-gap / 2, 1.2f});
    ASSERT_GT(ours, 0);
    const std::string spawned = Ask("spawn " + std::to_string(gap / 2) + " 1.2", "spawned");
    ASSERT_FALSE(spawned.empty()) << Lines();
    theirs = std::stoi(spawned.substr(8));
    ASSERT_GT(theirs, 0);
    // Each device sees both fighters; then the round starts everywhere and they stand up.
    ASSERT_TRUE(RunUntil([&] { return a.Fighter(theirs) != nullptr; }));
    ASSERT_TRUE(RunUntil([&] {
      return Number(Parse(Ask("report " + std::to_string(ours), "report")), "health") == 100;
    })) << Lines();
    a.StartRound();
    ASSERT_FALSE(Ask("start", "started").empty());
    RunFrames(60);
    ASSERT_TRUE(RunUntil([&] { return a.Fighter(theirs)->ChestRB()->isKinematic(); }))
        << "the other player's fighter follows its streamed state";
  }

  /// Runs this device's frames and reads the peer until `done` holds or `seconds` (real time) pass.
  bool RunUntil(const std::function<bool()>& done, double seconds = 10.0) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (true) {
      a.Frame();
      if (peer) peer->Poll();
      if (done()) return true;
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  void RunFrames(int count) {
    for (int i = 0; i < count; ++i) {
      a.Frame();
      peer->Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  /// Sends a command to the peer and waits for its answer (the next line starting with `answer`).
  std::string Ask(const std::string& command, const std::string& answer) {
    const std::size_t from = peer->lines().size();
    if (!peer->Send(command)) return {};
    RunUntil([&] { return !peer->Find(answer, from).empty(); });
    return peer->Find(answer, from);
  }
  Report PeerReport(int viewId) { return Parse(Ask("report " + std::to_string(viewId), "report")); }
  std::string Lines() const {
    std::string all;
    for (const std::string& line : peer->lines()) all += "  peer: " + line + "\n";
    return all;
  }
  bool PeerLogged(const std::string& fragment) const {
    for (const std::string& line : peer->lines())
      if (line.rfind("log ", 0) == 0 && line.find(fragment) != std::string::npos) return true;
    return false;
  }

  /// How far apart the two fighters start.
  float gap = 3.0f;
  engine::nettest::ServerProcess server;
  OnlineDevice a;
  std::unique_ptr<PeerProcess> peer;
  int ours = 0;
  int theirs = 0;
};

}  // namespace Brawler::Testing
