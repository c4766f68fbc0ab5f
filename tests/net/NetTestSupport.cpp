/*
 * Runs the real server as a child process and drives clients against it from a single thread. A
 * ServerProcess spawns the binary, learns its port from the first line on its stdout, and keeps
 * the process id as the sign that it runs. RawPeer talks to that port through its own ENet host,
 * and the pump functions service peers, clients or an engine in short steps until a condition
 * holds or real time runs out. Network progress happens inside those pumps, so a test has to pump
 * before it looks at what arrived.
 */
#include "NetTestSupport.h"

#include <enet/protocol.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "platform/core/Engine.h"

extern char** environ;

namespace engine::nettest {

namespace {

// A steady clock, so a change of the system time can't stretch or cut a deadline. Only differences
// between two calls mean anything.
double Seconds() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// Reads the server's first line ("listening on 127.0.0.1:PORT") within a few seconds.
std::uint16_t ReadPort(int fd) {
  // The line may come through the pipe in pieces, so they are gathered until a newline shows up. A
  // timeout, a closed pipe or a line without the marker gives 0.
  std::string line;
  const double until = Seconds() + 5.0;
  while (Seconds() < until && line.find('\n') == std::string::npos) {
    pollfd p{fd, POLLIN, 0};
    // Waiting in slices of 100 ms lets the loop look at its deadline again; a bare read would
    // block for as long as the server stays silent.
    if (poll(&p, 1, 100) <= 0) continue;
    char buffer[256];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    line.append(buffer, static_cast<std::size_t>(n));
  }
  const std::string marker = "listening on 127.0.0.1:";
  const auto at = line.find(marker);
  if (at == std::string::npos) return 0;
  return static_cast<std::uint16_t>(std::stoi(line.substr(at + marker.size())));
}

// True means the child has been reaped and `status` is filled in; its pid must not be signalled
// after that. On false the child still has to be waited for.
bool WaitForExit(pid_t pid, double seconds, int& status) {
  const double until = Seconds() + seconds;
  while (Seconds() < until) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

}  // namespace

ServerProcess::ServerProcess(std::vector<std::string> extraArgs, bool captureLog) {
  int pipeFds[2];
  // Each early return leaves pid_ at -1, so a failed start shows as Running() being false.
  if (pipe(pipeFds) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  if (captureLog) {
    char path[] = "/tmp/brawler-server-log-XXXXXX";
    // mkstemp only reserves a unique name here. The child opens the path itself as its stderr, and
    // logPath_ stays set for Log() and for the removal in the destructor.
    const int fd = mkstemp(path);
    if (fd >= 0) {
      close(fd);
      logPath_ = path;
      posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, logPath_.c_str(), O_WRONLY | O_TRUNC, 0600);
    }
  }
  const char* path = BRAWLER_SERVER_PATH;
  std::vector<std::string> args = {path, "--address", "127.0.0.1", "--port", "0"};
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  std::vector<char*> argv;
  // These pointers lead into the strings of `args`, so the vector must be complete before this
  // loop and stay untouched until the spawn. The same goes for `env` and `envp` below.
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  // Under AddressSanitizer freed memory waits in a quarantine of 256 MB, which would hide
  // what the server really keeps; a small one keeps its memory figures meaningful.
  std::vector<std::string> env;
  bool hadAsanOptions = false;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string entry = *e;
    if (entry.rfind("ASAN_OPTIONS=", 0) == 0) {
      // Appended after a colon, so options already set in the test's environment stay in force.
      entry += ":quarantine_size_mb=4";
      hadAsanOptions = true;
    }
    env.push_back(std::move(entry));
  }
  if (!hadAsanOptions) env.push_back("ASAN_OPTIONS=quarantine_size_mb=4");
  std::vector<char*> envp;
  for (std::string& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, path, &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's write end closed, a server that dies early ends the read in ReadPort at once
  // instead of letting it run to its deadline.
  close(pipeFds[1]);
  if (spawned != 0) {
    close(pipeFds[0]);
    return;
  }
  pid_ = pid;
  port_ = ReadPort(pipeFds[0]);
  close(pipeFds[0]);
  // A server that never told its port is of no use to a test; killing it also resets pid_.
  if (port_ == 0) Kill();
}

std::size_t ServerProcess::ResidentKb() const {
  if (pid_ <= 0) return 0;
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    // The line looks like "VmRSS:   12345 kB": stoul skips the blanks and stops at the unit,
    // giving 12345.
    if (line.rfind("VmRSS:", 0) == 0) return static_cast<std::size_t>(std::stoul(line.substr(6)));
  }
  return 0;
}

double ServerProcess::CpuSeconds() const {
  if (pid_ <= 0) return 0;
  std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The command name stands in parentheses and may itself hold spaces or a ')', so fields are
  // counted from the last one. Adding 2 skips the parenthesis and the space after it.
  const auto close = text.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  unsigned long ticks = 0;
  // After the command: state is field 3, user time 14 and system time 15.
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i >= 14) ticks += std::stoul(field);
  }
  // With 100 ticks a second, 150 user and 50 system ticks make 2.0 seconds.
  return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

std::string ServerProcess::Log() const {
  if (logPath_.empty()) return {};
  std::ifstream in(logPath_);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

ServerProcess::~ServerProcess() {
  if (pid_ > 0) Stop();
  if (!logPath_.empty()) unlink(logPath_.c_str());
}

// Also gives -1 when nothing runs or when a signal ended the server, so 0 or more means it exited
// by itself.
int ServerProcess::Stop() {
  if (pid_ <= 0) return -1;
  kill(pid_, SIGTERM);
  int status = 0;
  if (!WaitForExit(pid_, 5.0, status)) {
    Kill();
    return -1;
  }
  // The child is reaped, and its pid may be given to another process; forgetting it keeps later
  // calls from signalling that one.
  pid_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void ServerProcess::Kill() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  int status = 0;
  // SIGKILL can't be caught or ignored, so this wait needs no deadline. It also reaps the child,
  // which would otherwise stay a zombie.
  waitpid(pid_, &status, 0);
  pid_ = -1;
}

namespace {
// ENet's intercept hook is a plain function that gets only the host, hence the lookup by host. The
// values point into the RawPeer itself, so an entry must go before its peer does.
std::map<const ENetHost*, int*> commandCounts;  // RawPeer::CountCommands finds its peer's counts here
}  // namespace

int RawPeer::CountCommands(ENetHost* host, ENetEvent*) {
  const auto found = commandCounts.find(host);
  if (found == commandCounts.end()) return 0;
  const enet_uint8* data = host->receivedData;
  const std::size_t size = host->receivedDataLength;
  if (size < 2) return 0;
  std::size_t at = (data[0] & 0x80) != 0 ? 4 : 2;  // a sent time follows the peer id when flagged
  while (at + sizeof(ENetProtocolCommandHeader) <= size) {
    // The mask strips the flag bits and leaves 0 to 15, which fits the 16 counters.
    const int command = data[at] & ENET_PROTOCOL_COMMAND_MASK;
    const std::size_t commandSize = command < ENET_PROTOCOL_COMMAND_COUNT ? enet_protocol_command_size(command) : 0;
    // An unknown command or a cut-off one ends the walk, since where the next command starts can't
    // be told.
    if (commandSize == 0 || at + commandSize > size) break;
    ++found->second[command];
    std::size_t payload = 0;
    // Reads a 16-bit length in network byte order: 0x03 0xE8 is 1000. The size check above has
    // already shown that the command's fixed part lies within the datagram.
    const auto length = [&](std::size_t offset) {
      return (std::size_t{data[at + offset]} << 8) | data[at + offset + 1];
    };
    if (command == ENET_PROTOCOL_COMMAND_SEND_RELIABLE)
      payload = length(offsetof(ENetProtocolSendReliable, dataLength));
    if (command == ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE)
      payload = length(offsetof(ENetProtocolSendUnreliable, dataLength));
    if (command == ENET_PROTOCOL_COMMAND_SEND_UNSEQUENCED)
      payload = length(offsetof(ENetProtocolSendUnsequenced, dataLength));
    if (command == ENET_PROTOCOL_COMMAND_SEND_FRAGMENT || command == ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE_FRAGMENT)
      payload = length(offsetof(ENetProtocolSendFragment, dataLength));
    // Payload follows the fixed part directly: a reliable send of 100 bytes moves on by 6 + 100.
    // Commands without payload add 0.
    at += commandSize + payload;
  }
  return 0;  // ENet handles the datagram as ever
}

RawPeer::RawPeer(std::uint16_t port, const char* from) {
  ENetAddress bind{};
  enet_address_set_host_ip(&bind, from);
  bind.port = 0;
  host_ = enet_host_create(&bind, 1, NetProtocol::ChannelCount, 0, 0);
  if (host_ == nullptr) return;
  commandCounts[host_] = commands_;
  host_->intercept = &RawPeer::CountCommands;
  ENetAddress address{};
  enet_address_set_host_ip(&address, "127.0.0.1");
  address.port = port;
  peer_ = enet_host_connect(host_, &address, NetProtocol::ChannelCount, 0);
  // Blocks until the server accepts or refuses, at most five seconds. Connected() tells how it
  // went.
  Pump([this] { return connected_ || disconnected; }, 5.0);
}

RawPeer::~RawPeer() {
  if (host_ == nullptr) return;
  if (peer_ != nullptr && !disconnected) enet_peer_disconnect_now(peer_, 0);
  commandCounts.erase(host_);
  enet_host_destroy(host_);
}

void RawPeer::SendBytes(const std::vector<std::uint8_t>& bytes, std::uint8_t channel) {
  if (disconnected || peer_ == nullptr) return;
  ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(),
                                          channel == NetProtocol::ReliableChannel ? ENET_PACKET_FLAG_RELIABLE : 0);
  // A successful send hands the packet to ENet; after a failed one it still belongs to the caller.
  // The flush sends it now rather than at the next Pump.
  if (enet_peer_send(peer_, channel, packet) != 0) enet_packet_destroy(packet);
  enet_host_flush(host_);
}

void RawPeer::Send(const NetMessage& message) { SendBytes(MessageCodec::Encode(message)); }

void RawPeer::SendUnfinishedFragments(int count, std::uint32_t totalLength) {
  if (disconnected || peer_ == nullptr || peer_->channels == nullptr) return;
  const std::uint16_t next = peer_->channels[NetProtocol::ReliableChannel].outgoingReliableSequenceNumber;
  constexpr std::uint32_t fragmentBytes = 1000;
  // Rounded up: 2500 bytes need 3 fragments.
  const std::uint32_t fragments = (totalLength + fragmentBytes - 1) / fragmentBytes;
  std::vector<std::uint8_t> datagram;
  const auto put16 = [&](std::uint32_t v) {
    datagram.push_back(static_cast<std::uint8_t>(v >> 8));
    datagram.push_back(static_cast<std::uint8_t>(v));
  };
  const auto put32 = [&](std::uint32_t v) {
    put16(v >> 16);
    put16(v & 0xFFFF);
  };
  for (int i = 0; i < count; ++i) {
    // Past the next number, which never comes, so none of these is ever handed over.
    const std::uint16_t sequence = static_cast<std::uint16_t>(next + 2 + i * fragments);
    datagram.clear();
    put16(peer_->outgoingPeerID |
          (static_cast<std::uint32_t>(peer_->outgoingSessionID) << ENET_PROTOCOL_HEADER_SESSION_SHIFT));
    // From here the fields must keep the order and widths of ENet's fragment command, all in
    // network byte order.
    datagram.push_back(static_cast<std::uint8_t>(ENET_PROTOCOL_COMMAND_SEND_FRAGMENT) |
                       static_cast<std::uint8_t>(ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE));
    datagram.push_back(NetProtocol::ReliableChannel);
    put16(sequence);
    put16(sequence);  // the start of the message is this fragment
    put16(fragmentBytes);
    put32(fragments);
    put32(0);  // fragment number
    put32(totalLength);
    put32(0);  // offset
    datagram.insert(datagram.end(), fragmentBytes, 0xC0);
    ENetBuffer buffer;
    buffer.data = datagram.data();
    buffer.dataLength = datagram.size();
    // Goes around ENet's queues, so ENet neither records nor resends it. Using the host's own
    // socket keeps the source address and port the server knows this peer by.
    enet_socket_send(host_->socket, &peer_->address, &buffer, 1);
  }
}

bool RawPeer::Pump(const std::function<bool()>& done, double seconds) {
  const double until = Seconds() + seconds;
  while (true) {
    ENetEvent event;
    // A timeout of 0 never blocks; the inner loop drains all waiting events before `done` is
    // asked. This call also sends queued packets and acknowledgements.
    while (host_ != nullptr && enet_host_service(host_, &event, 0) > 0) {
      if (event.type == ENET_EVENT_TYPE_CONNECT) connected_ = true;
      if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
        disconnected = true;
        disconnectData = event.data;
      }
      if (event.type == ENET_EVENT_TYPE_RECEIVE) {
        ++receivedCount;
        if (keepReceived) {
          // A message that doesn't decode is counted in receivedCount but not kept.
          DecodeResult r = MessageCodec::Decode(event.packet->data, event.packet->dataLength, NetDirection::FromServer);
          if (r.Ok()) received.push_back(*r.message);
        }
        enet_packet_destroy(event.packet);
      }
    }
    // Asked before the deadline, so even `seconds` of 0 gives one full pass.
    if (done()) return true;
    if (Seconds() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

bool PumpUntil(std::initializer_list<NetworkClient*> clients, const std::function<bool()>& done, double seconds) {
  const double until = Seconds() + seconds;
  while (true) {
    for (NetworkClient* client : clients) client->Service();
    if (done()) return true;
    if (Seconds() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

bool RunEngineUntil(Engine& engine, NetworkClient& other, const std::function<bool()>& done, double seconds) {
  const double until = Seconds() + seconds;
  while (true) {
    // Each pass advances the engine by 1/60 s whatever the real time spent, while `seconds` counts
    // real time.
    engine.Frame(1.0f / 60);
    other.Service();
    if (done()) return true;
    if (Seconds() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void PumpFor(std::initializer_list<NetworkClient*> clients, double seconds) {
  // The condition never holds, so this runs its full time and the false result is dropped.
  PumpUntil(
      clients, [] { return false; }, seconds);
}

bool Recorder::Has(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }

int Recorder::Count(const std::string& line) const {
  return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

bool TestClient::ConnectTo(const ServerProcess& server, const std::string& version) {
  if (!client.Connect("127.0.0.1", server.Port(), version)) return false;
  // A true from Connect isn't taken as being connected: the client is pumped until it reaches the
  // master, for the default five seconds at most.
  return PumpUntil({&client}, [this] { return client.State() == ClientState::ConnectedToMaster; });
}

}  // namespace engine::nettest
