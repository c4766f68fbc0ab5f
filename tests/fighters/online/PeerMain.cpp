/*
 * Runs one OnlineDevice as a program steered by lines of text. Each turn of the loop plays a
 * frame, moves the joining of a room forward, then takes whatever commands have arrived without
 * blocking and answers them through Say. Log lines share that output, told apart by their prefix.
 * The exit code is 2 for a wrong argument count, 3 for a bad port or a failed connect, and 0
 * otherwise, also when the minute runs out.
 */
#include "tests/fighters/online/PeerMain.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>

#include "foundation/RemoteCalls.h"
#include "platform/core/Log.h"

namespace {

void Say(const std::string& line) {
  std::fputs((line + "\n").c_str(), stdout);
  // Output to a pipe is buffered in blocks, so without the flush an answer could sit here while
  // the other process waits for it.
  std::fflush(stdout);
}

// Whole lines from standard input, without waiting; false once it has closed.
bool ReadLines(std::string& pending, std::vector<std::string>& lines) {
  pollfd p{STDIN_FILENO, POLLIN, 0};
  // A timeout of 0 makes poll return at once. A closed pipe wakes it too, and the read of 0 bytes
  // then marks the end of input.
  while (poll(&p, 1, 0) > 0) {
    char buffer[4096];
    const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n <= 0) return false;
    pending.append(buffer, static_cast<std::size_t>(n));
  }
  // Text after the last newline stays in pending: "spawn 1" waits there until the rest of its line
  // arrives.
  for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
    lines.push_back(pending.substr(0, end));
    pending.erase(0, end + 1);
  }
  return true;
}

}  // namespace

namespace Brawler::Testing {

int RunPeer(int argc, char** argv, const PeerCommand& more) {
  if (argc != 2) return 2;
  const int port = std::atoi(argv[1]);
  // Set before the device is built, so that log lines from its construction are passed on as well.
  engine::Log::SetSink([](engine::LogLevel, std::string_view text) { Say("log " + std::string(text)); });
  OnlineDevice device;
  if (port <= 0 || port > 65535 || !device.Connect(static_cast<std::uint16_t>(port))) return 3;

  bool joinAsked = false, joinedSaid = false;
  std::string pending;
  const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (std::chrono::steady_clock::now() < until) {
    device.Frame();
    engine::NetworkClient& client = device.Client();
    // Keeps the call's result, so a refused request is tried again on a later frame.
    if (!joinAsked && client.State() == engine::ClientState::ConnectedToMaster) joinAsked = client.JoinRandomRoom();
    if (!joinedSaid && client.InRoom()) {
      joinedSaid = true;
      Say("joined " + std::to_string(client.LocalActorNumber()));
    }
    std::vector<std::string> lines;
    if (!ReadLines(pending, lines)) break;
    for (const std::string& line : lines) {
      std::istringstream in(line);
      std::string command;
      in >> command;
      if (command == "spawn") {
        float x = 0, y = 0;
        in >> x >> y;
        Say("spawned " + std::to_string(device.SpawnFighter({x, y})));
      } else if (command == "start") {
        device.StartRound();
        Say("started");
      } else if (command == "play") {
        std::string script, error;
        std::getline(in, script);
        // Play runs before either branch is evaluated, so error is already filled in when it is
        // read.
        Say(device.Play(script, &error) ? "playing" : "error " + error);
      } else if (command == "report") {
        int id = 0;
        in >> id;
        Say(device.Report(id));
      } else if (command == "forge") {
        int id = 0;
        in >> id;
        engine::NetworkView* view = device.net->FindView(id);
        const bool sent = view && view->Send(Brawler::RemoteCalls::TakeDamageNetwork, 50.0f, engine::Vector2{},
                                             engine::Vector2{}, 0.0f, -1);
        // "1" only says that the view exists here and Send accepted the call, not what a receiver
        // did with it.
        Say(std::string("forged ") + (sent ? "1" : "0"));
      } else if (command == "health") {
        int id = 0;
        float value = 0;
        in >> id >> value;
        Brawler::Person::Player* fighter = device.Fighter(id);
        if (fighter) fighter->SetHealth(value);
        // Asked after the commands above, so it cannot replace them, but before "quit": an extra
        // handler that answers "quit" would keep the peer running.
        Say(std::string("health ") + (fighter ? "1" : "0"));
      } else if (std::optional<std::string> answer = more ? more(device, command, in) : std::nullopt) {
        Say(*answer);
      } else if (command == "quit") {
        client.LeaveRoom();
        // Leaving takes frames to complete; the limit of 100 lets the process end even if the room
        // is never left.
        for (int i = 0; i < 100 && client.InRoom(); ++i) device.Frame();
        return 0;
      } else {
        Say("error unknown command " + command);
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return 0;
}

}  // namespace Brawler::Testing
