// How many rooms one brawler-server core holds while every room's two clients stream a
// fighter's state at 20 updates per second, and at what cost: the relay latency (client to
// server to the other client) and the server's own share of one CPU.
//
// The server runs as a child process pinned to one CPU; the simulated clients run on worker
// threads kept off that CPU, each worker one ENet host with many connections. The clients
// encode their update once and stamp each send in place, read only the stamp of what they
// receive, and poll their sockets rather than wait on them (see Worker::Run), so they stay
// far from saturating their cores; the busiest client thread's CPU share is printed. For each step the rooms are
// formed first (a creator, then its joiner) and the clock starts once every client streams.
// The steps rise until the server saturates (a full core, or under 95% delivered), the
// steps run out, or the time budget is spent; a step holds with the relay p99 under 2 ms
// and 99% delivered. Traffic stays on 127.0.0.1.
//
// BENCH_SERVER_CPU=N picks the server's CPU (default: the quietest one); BENCH_CLIENT_CPUS=LIST
// (for example 11-13 or 11,12,13) the clients' CPUs (default: all the others); BENCH_NO_PIN=1 lets
// the scheduler place everything; BENCH_SERVER_PATH=FILE measures another server build
// (with BENCH_SERVER_PLAIN=1, one that knows no caps per address and socket); BENCH_ROOMS=N
// measures N rooms only; BENCH_SERVER_LOG=FILE keeps the server's log; BENCH_SERVER_ARGS="..." adds
// options to the server's command line (split at spaces); BENCH_SERVER_RT=1 runs the server under
// the real-time FIFO policy, so that on a machine shared with other work nothing else takes its CPU
// while it has work (the figures then measure the server as if the core were its own);
// BENCH_CLIENT_RT=1 does the same for the client threads (below the server's priority). Each simulated
// client stands for a device of its own: on a loaded machine a client thread kept from its CPU for a
// few milliseconds by other work adds those to every relay it reads, and the p99 then measures the
// machine's load rather than the server (on a machine running builds, p99 at 1,500 rooms went from
// 6 to 10 ms with normal clients to 1.4 to 1.7 ms with real-time ones, the server's CPU the same).
// The "at socket p99" column is the relay to the receiving client's socket, from the kernel's
// arrival stamps, without the client's own wait before it reads; a step holds by the p99 the
// clients read.

#include <enet/enet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/proto/MessageCodec.h"
#include "platform/net/proto/MsgPackReader.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

constexpr double TargetP99Ms = 2.0;
constexpr double TargetServerCpu = 0.60;
constexpr int TargetRooms = 1000;
constexpr int TargetLargest = 1500;

const Clock::time_point benchStart = Clock::now();

double Seconds() { return std::chrono::duration<double>(Clock::now() - benchStart).count(); }

// Microseconds since the start, kept at or above 2^30 so the stamp always takes a
// 32-bit integer's five bytes on the wire and can be written in place.
std::uint32_t Stamp() {
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - benchStart).count();
  return 0x40000000u + static_cast<std::uint32_t>(micros & 0x3FFFFFFF);
}

void SetAffinity(const std::vector<int>& cpus) {
  if (cpus.empty()) return;
  cpu_set_t set;
  CPU_ZERO(&set);
  for (int cpu : cpus) CPU_SET(cpu, &set);
  sched_setaffinity(0, sizeof set, &set);
}

std::string LoadAverage() {
  double one = 0, five = 0, fifteen = 0;
  if (FILE* f = std::fopen("/proc/loadavg", "r")) {
    if (std::fscanf(f, "%lf %lf %lf", &one, &five, &fifteen) != 3) one = five = fifteen = 0;
    std::fclose(f);
  }
  char text[64];
  std::snprintf(text, sizeof text, "%.2f %.2f %.2f", one, five, fifteen);
  return text;
}

// Idle time of every CPU so far, from /proc/stat (in clock ticks).
std::vector<unsigned long long> IdleTicks(int cpus) {
  std::vector<unsigned long long> idle(static_cast<std::size_t>(cpus), 0);
  FILE* f = std::fopen("/proc/stat", "r");
  if (!f) return idle;
  char line[512];
  while (std::fgets(line, sizeof line, f)) {
    int cpu = -1;
    unsigned long long user, nice, system, idleTicks, iowait;
    if (std::sscanf(line, "cpu%d %llu %llu %llu %llu %llu", &cpu, &user, &nice, &system, &idleTicks, &iowait) == 6 &&
        cpu >= 0 && cpu < cpus) {
      idle[static_cast<std::size_t>(cpu)] = idleTicks + iowait;
    }
  }
  std::fclose(f);
  return idle;
}

// The CPU that was idle the most over half a second: on a shared machine the server's
// core should be the quietest one.
int QuietestCpu(int cpus) {
  const std::vector<unsigned long long> before = IdleTicks(cpus);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const std::vector<unsigned long long> after = IdleTicks(cpus);
  int best = cpus - 1;
  unsigned long long bestIdle = 0;
  for (int cpu = 0; cpu < cpus; ++cpu) {
    const unsigned long long idle = after[static_cast<std::size_t>(cpu)] - before[static_cast<std::size_t>(cpu)];
    if (idle > bestIdle) {
      bestIdle = idle;
      best = cpu;
    }
  }
  return best;
}

// CPUs from a list such as "11-13" or "4,6,8-9"; empty when the text is not one.
std::vector<int> ParseCpuList(const char* text, int cpus) {
  std::vector<int> out;
  const std::string list = text;
  std::size_t at = 0;
  while (at < list.size()) {
    const std::size_t end = std::min(list.find(',', at), list.size());
    const std::string item = list.substr(at, end - at);
    int first = -1, last = -1;
    char tail = 0;
    const int range = std::sscanf(item.c_str(), "%d-%d%c", &first, &last, &tail);
    if (range == 1 && std::sscanf(item.c_str(), "%d%c", &first, &tail) == 1)
      last = first;
    else if (range != 2)
      return {};
    if (first < 0 || last < first || last >= cpus) return {};
    for (int cpu = first; cpu <= last; ++cpu) out.push_back(cpu);
    at = end + 1;
  }
  return out;
}

// CPU seconds (user and system) from a /proc stat file of a process or thread.
double ProcCpuSeconds(const char* path) {
  FILE* f = std::fopen(path, "r");
  if (!f) return 0;
  char buffer[1024] = {};
  const std::size_t n = std::fread(buffer, 1, sizeof buffer - 1, f);
  std::fclose(f);
  buffer[n] = '\0';
  const char* p = std::strrchr(buffer, ')');
  if (!p) return 0;
  unsigned long utime = 0, stime = 0;
  std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime, &stime);
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Real-time priorities of the server and of the client threads (BENCH_SERVER_RT, BENCH_CLIENT_RT):
// the clients' below the server's, so the server is never kept waiting by one.
constexpr int ServerPriority = 10;
constexpr int ClientPriority = 5;

// Runs the process or thread `pid` under SCHED_FIFO at `priority`; false (with the reason) when refused.
bool RunRealTime(pid_t pid, int priority, const char* who) {
  sched_param param{};
  param.sched_priority = priority;
  if (sched_setscheduler(pid, SCHED_FIFO, &param) == 0) return true;
  std::fprintf(stderr, "bench_net_rooms: %s stays a normal process: %s\n", who, std::strerror(errno));
  return false;
}

// ---- when a datagram reached a client's socket ---------------------------------------
//
// A client reads its socket every PollInterval or so, and what it reads waits that long in
// its socket: the relay itself ends when the datagram lands there. The client hosts' sockets
// ask the kernel to stamp each datagram's arrival (SO_TIMESTAMPNS), and this executable's own
// enet_socket_receive (it takes the place of libenet's, which ENet calls through its PLT) keeps
// the stamp of the datagram just read, in the same time as Stamp().

static_assert(sizeof(ENetBuffer) == sizeof(iovec), "ENet's buffers are iovecs on Unix");

thread_local std::uint32_t arrivalStamp = 0;  // of the datagram just read; 0 when the kernel gave none

std::uint32_t StampOf(const timespec& realTime) {
  // The kernel stamps in real time; Stamp() counts on the steady clock from the start.
  timespec realNow{}, steadyNow{};
  clock_gettime(CLOCK_REALTIME, &realNow);
  clock_gettime(CLOCK_MONOTONIC, &steadyNow);
  const auto nanos = [](const timespec& t) { return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec; };
  const std::int64_t age = nanos(realNow) - nanos(realTime);
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - benchStart).count() -
                      std::max<std::int64_t>(age, 0) / 1000;
  return 0x40000000u + static_cast<std::uint32_t>(micros & 0x3FFFFFFF);
}

}  // namespace

extern "C" int enet_socket_receive(ENetSocket socket, ENetAddress* address, ENetBuffer* buffers, size_t bufferCount) {
  sockaddr_in from{};
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(timespec))];
  msghdr message{};
  message.msg_name = &from;
  message.msg_namelen = sizeof from;
  message.msg_iov = reinterpret_cast<iovec*>(buffers);  // ENetBuffer is an iovec on Unix
  message.msg_iovlen = bufferCount;
  message.msg_control = control;
  message.msg_controllen = sizeof control;
  const ssize_t length = recvmsg(socket, &message, MSG_NOSIGNAL);
  if (length == -1) return errno == EWOULDBLOCK ? 0 : -1;
  if (message.msg_flags & MSG_TRUNC) return -1;
  arrivalStamp = 0;
  for (cmsghdr* c = CMSG_FIRSTHDR(&message); c != nullptr; c = CMSG_NXTHDR(&message, c)) {
    if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_TIMESTAMPNS) {
      timespec arrived{};
      std::memcpy(&arrived, CMSG_DATA(c), sizeof arrived);
      arrivalStamp = StampOf(arrived);
    }
  }
  if (address != nullptr) {
    address->host = from.sin_addr.s_addr;
    address->port = ENET_NET_TO_HOST_16(from.sin_port);
  }
  return static_cast<int>(length);
}

namespace {

// ---- the server ------------------------------------------------------------------------

struct Server {
  pid_t pid = -1;
  std::uint16_t port = 0;
  bool realTime = false;  // runs under SCHED_FIFO (BENCH_SERVER_RT)

  bool Start(int cpu) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    pid = fork();
    if (pid == 0) {
      if (cpu >= 0) SetAffinity({cpu});
      dup2(fds[1], STDOUT_FILENO);
      const char* logPath = std::getenv("BENCH_SERVER_LOG");
      const int log = ::open(logPath ? logPath : "/dev/null", O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (log >= 0) dup2(log, STDERR_FILENO);
      close(fds[0]);
      // The clients come from a few sockets of one address, so the caps per address, socket
      // and network and the reserve for addresses holding few connections are lifted.
      const char* path = std::getenv("BENCH_SERVER_PATH") ? std::getenv("BENCH_SERVER_PATH") : BRAWLER_SERVER_PATH;
      std::vector<std::string> args = {path, "--address", "127.0.0.1", "--port", "0", "--max-peers", "4095"};
      if (!std::getenv("BENCH_SERVER_PLAIN")) {
        for (const char* cap : {"--max-peers-per-address", "--max-peers-per-socket", "--max-peers-per-network"}) {
          args.push_back(cap);
          args.push_back("4095");
        }
        args.push_back("--reserved-peers");
        args.push_back("0");
      }
      if (const char* extra = std::getenv("BENCH_SERVER_ARGS")) {
        const std::string text = extra;
        for (std::size_t at = 0; at < text.size();) {
          const std::size_t end = std::min(text.find(' ', at), text.size());
          if (end > at) args.push_back(text.substr(at, end - at));
          at = end + 1;
        }
      }
      std::vector<char*> argv;
      for (std::string& arg : args) argv.push_back(arg.data());
      argv.push_back(nullptr);
      execv(path, argv.data());
      _exit(127);
    }
    close(fds[1]);
    if (std::getenv("BENCH_SERVER_RT") != nullptr) realTime = RunRealTime(pid, ServerPriority, "the server");
    char line[128] = {};
    std::size_t got = 0;
    while (got < sizeof line - 1) {
      const ssize_t n = read(fds[0], line + got, sizeof line - 1 - got);
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
      if (std::memchr(line, '\n', got)) break;
    }
    close(fds[0]);
    const char* at = std::strstr(line, "127.0.0.1:");
    if (at) port = static_cast<std::uint16_t>(std::atoi(at + 10));
    return port != 0;
  }
  // CPU seconds the server has used so far (user and system).
  double CpuSeconds() const {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/stat", pid);
    return ProcCpuSeconds(path);
  }
  void Stop() {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
  }
};

// ---- the clients -----------------------------------------------------------------------

constexpr double UpdatePeriod = 1.0 / 20.0;
constexpr int BodyPoints = 10;  // a fighter's streamed bodies, besides its aim
// How long an idle client thread sleeps between polls; it adds at most this to a relay.
constexpr std::chrono::microseconds PollInterval{250};

struct SimClient {
  enum class Phase { Idle, Connecting, Joining, Waiting, Streaming } phase = Phase::Idle;
  ENetPeer* peer = nullptr;
  bool creator = false;
  SimClient* partner = nullptr;  // the creator's joiner, connected once the room exists
  SimClient* owner = nullptr;    // the joiner's creator
  bool released = false;         // may connect (creators at once, joiners once their room exists)
  int members = 0;
  double nextSend = 0.0;
  double retryAt = 0.0;
  std::vector<std::uint8_t> update;  // the encoded stream message, stamped in place
  std::size_t stampAt = 0;
};

class Worker {
 public:
  Worker(std::uint16_t port, std::vector<int> cpus, int maxRooms, bool realTime)
      : port_(port), cpus_(std::move(cpus)), realTime_(realTime) {
    clients_.reserve(2 * static_cast<std::size_t>(maxRooms));
  }

  void Run() {
    SetAffinity(cpus_);
    const int self = static_cast<int>(gettid());
    // sched_setscheduler with a thread's id sets that thread alone.
    if (realTime_ && !RunRealTime(self, ClientPriority, "a client thread")) realTimeRefused = true;
    tid = self;  // last: the main thread reads realTimeRefused once every tid is set
    host_ = enet_host_create(nullptr, clients_.capacity() + 16, NetProtocol::ChannelCount, 0, 0);
    if (!host_) return;
    const int stampArrivals = 1;
    setsockopt(host_->socket, SOL_SOCKET, SO_TIMESTAMPNS, &stampArrivals, sizeof stampArrivals);
    current_ = this;
    host_->intercept = &Worker::Intercept;
    // Hundreds of connections share this socket; room for a few milliseconds of traffic.
    enet_socket_set_option(host_->socket, ENET_SOCKOPT_RCVBUF, 4 * 1024 * 1024);
    enet_socket_set_option(host_->socket, ENET_SOCKOPT_SNDBUF, 4 * 1024 * 1024);
    std::mt19937 random(static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(this)));
    std::uniform_real_distribution<double> phase(0.0, UpdatePeriod);
    enet_address_set_host_ip(&server_, "127.0.0.1");
    server_.port = port_;
    while (!stop) {
      const double now = Seconds();
      AddRooms();
      int connecting = 0;
      for (auto& c : clients_) connecting += c->phase == SimClient::Phase::Connecting ? 1 : 0;
      for (auto& c : clients_) {
        if (c->phase == SimClient::Phase::Idle && (c->creator || c->released) && connecting < 16) {
          Connect(*c);
          ++connecting;
        }
        if (c->phase == SimClient::Phase::Joining && c->retryAt > 0 && now >= c->retryAt) {
          c->retryAt = 0;
          Send(*c, JoinRandomRoomMsg{});
        }
        if (c->phase == SimClient::Phase::Streaming && now >= c->nextSend) {
          SendUpdate(*c);
          c->nextSend = std::max(c->nextSend + UpdatePeriod, now - UpdatePeriod);
        }
      }
      // The clients poll and never wait on their socket: a thread waiting there is woken by
      // every datagram the server sends it, and on loopback the server's send pays for that
      // wake-up, which a remote client's machine would pay.
      // Each simulated client stands for a device of its own. ENet would tell all of this host's
      // connections its bandwidth limits (it has none) again in the second after any of them came
      // or went, and the server's acknowledgements, all arriving at once, would set hundreds of
      // clients' pings (each half a second after the last acknowledgement) to one beat.
      host_->recalculateBandwidthLimits = 0;
      ENetEvent event;
      int r = enet_host_service(host_, &event, 0);
      const bool idle = r <= 0;
      while (r > 0) {
        Handle(event, phase, random);
        r = enet_host_check_events(host_, &event);
      }
      if (idle) std::this_thread::sleep_for(PollInterval);
    }
    for (auto& c : clients_) {
      if (c->peer) enet_peer_disconnect_now(c->peer, 0);
    }
    enet_host_destroy(host_);
  }

  // How many clients are in each phase (read after the worker stopped, or roughly).
  std::string Phases() const {
    int n[5] = {};
    for (const auto& c : clients_) ++n[static_cast<int>(c->phase)];
    return "idle " + std::to_string(n[0]) + ", connecting " + std::to_string(n[1]) + ", joining " +
           std::to_string(n[2]) + ", waiting " + std::to_string(n[3]) + ", streaming " + std::to_string(n[4]);
  }

  // CPU seconds this worker's thread has used so far.
  double CpuSeconds() const {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/task/%d/stat", tid.load());
    return ProcCpuSeconds(path);
  }

  std::atomic<int> tid{0};
  std::atomic<bool> realTimeRefused{false};
  std::atomic<int> targetRooms{0};
  std::atomic<bool> stop{false};
  std::atomic<bool> measuring{false};
  std::atomic<int> streamingClients{0};
  std::atomic<int> failed{0};
  std::atomic<long> sent{0};
  std::mutex latencyLock;
  std::vector<std::int32_t> latencies;        // microseconds, while measuring
  std::vector<std::int32_t> socketLatencies;  // to the client's socket (arrivalStamp), likewise

 private:
  // Every datagram the host receives passes here first: the stamps of the relayed updates in
  // it (unreliable commands on the stream channel) against the datagram's arrival. ENet then
  // handles the datagram as ever.
  static int Intercept(ENetHost* host, ENetEvent*) {
    Worker* const self = current_;
    if (self == nullptr || !self->measuring || arrivalStamp == 0) return 0;
    const std::uint8_t* data = host->receivedData;
    const std::size_t size = host->receivedDataLength;
    const auto big16 = [data](std::size_t at) { return static_cast<std::size_t>(data[at] << 8 | data[at + 1]); };
    if (size < 2 || (big16(0) & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) != 0) return 0;
    std::size_t at = (big16(0) & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) != 0 ? 4 : 2;
    while (at + sizeof(ENetProtocolCommandHeader) <= size) {
      const std::uint8_t command = data[at] & ENET_PROTOCOL_COMMAND_MASK;
      const std::size_t commandSize = command < ENET_PROTOCOL_COMMAND_COUNT ? enet_protocol_command_size(command) : 0;
      if (commandSize == 0 || at + commandSize > size) break;
      std::size_t payload = 0;
      switch (command) {
        case ENET_PROTOCOL_COMMAND_SEND_RELIABLE:
          payload = big16(at + offsetof(ENetProtocolSendReliable, dataLength));
          break;
        case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE:
          payload = big16(at + offsetof(ENetProtocolSendUnreliable, dataLength));
          break;
        case ENET_PROTOCOL_COMMAND_SEND_UNSEQUENCED:
          payload = big16(at + offsetof(ENetProtocolSendUnsequenced, dataLength));
          break;
        case ENET_PROTOCOL_COMMAND_SEND_FRAGMENT:
        case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE_FRAGMENT:
          payload = big16(at + offsetof(ENetProtocolSendFragment, dataLength));
          break;
        default:
          break;
      }
      if (at + commandSize + payload > size) break;
      std::uint32_t stamp = 0;
      if (command == ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE && data[at + 1] == NetProtocol::StreamChannel &&
          ReadStamp(data + at + commandSize, payload, stamp)) {
        std::lock_guard lock(self->latencyLock);
        self->socketLatencies.push_back(static_cast<std::int32_t>(arrivalStamp - stamp));
      }
      at += commandSize + payload;
    }
    return 0;
  }
  static thread_local Worker* current_;

  void AddRooms() {
    while (static_cast<int>(clients_.size()) < 2 * targetRooms.load() && clients_.size() + 2 <= clients_.capacity()) {
      auto creator = std::make_unique<SimClient>();
      auto joiner = std::make_unique<SimClient>();
      creator->creator = true;
      creator->partner = joiner.get();
      joiner->owner = creator.get();
      clients_.push_back(std::move(creator));
      clients_.push_back(std::move(joiner));
    }
  }

  void Connect(SimClient& c) {
    c.released = true;
    c.peer = enet_host_connect(host_, &server_, NetProtocol::ChannelCount, 0);
    if (!c.peer) return;
    c.peer->data = &c;
    c.phase = SimClient::Phase::Connecting;
  }

  void Send(SimClient& c, const NetMessage& m) {
    const std::vector<std::uint8_t> bytes = MessageCodec::Encode(m);
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    if (enet_peer_send(c.peer, NetProtocol::ReliableChannel, packet) != 0) enet_packet_destroy(packet);
  }

  void PrepareUpdate(SimClient& c, std::int32_t actor) {
    NetValues values;
    values.emplace_back(std::int32_t{0x40000000});
    values.emplace_back(NetVector2{0.7f, -0.3f});
    for (int i = 0; i < BodyPoints; ++i) values.emplace_back(NetVector2{1.5f + i * 0.25f, -2.0f + i * 0.5f});
    c.update = MessageCodec::Encode(StreamMsg{{{actor * NetProtocol::ViewIdsPerActor + 1, std::move(values)}}});
    const std::uint8_t marker[] = {0xCE, 0x40, 0x00, 0x00, 0x00};
    const auto at = std::search(c.update.begin(), c.update.end(), std::begin(marker), std::end(marker));
    c.stampAt = static_cast<std::size_t>(at - c.update.begin()) + 1;
  }

  void SendUpdate(SimClient& c) {
    const std::uint32_t stamp = Stamp();
    for (int i = 0; i < 4; ++i) c.update[c.stampAt + i] = static_cast<std::uint8_t>(stamp >> (24 - 8 * i));
    ENetPacket* packet = enet_packet_create(c.update.data(), c.update.size(), 0);
    if (enet_peer_send(c.peer, NetProtocol::StreamChannel, packet) != 0) enet_packet_destroy(packet);
    if (measuring) ++sent;
  }

  void StartStreaming(SimClient& c, double offset) {
    if (c.phase == SimClient::Phase::Streaming || c.members < 2) return;
    c.phase = SimClient::Phase::Streaming;
    c.nextSend = Seconds() + offset;
    ++streamingClients;
  }

  // The stamp of a relayed update: [version, kind, sender, [[viewId, [stamp, ...]]]].
  static bool ReadStamp(const std::uint8_t* data, std::size_t size, std::uint32_t& stamp) {
    MsgPackReader r(data, size);
    std::uint32_t n = 0;
    std::int64_t v = 0, kind = 0;
    if (!r.ReadArray(n) || !r.ReadInt(v) || !r.ReadInt(kind) || kind != static_cast<int>(MessageKind::RelayStream)) {
      return false;
    }
    if (!r.ReadInt(v) || !r.ReadArray(n) || n == 0 || !r.ReadArray(n) || !r.ReadInt(v) || !r.ReadArray(n) || n == 0 ||
        !r.ReadInt(v)) {
      return false;
    }
    stamp = static_cast<std::uint32_t>(v);
    return true;
  }

  void Handle(const ENetEvent& event, std::uniform_real_distribution<double>& phase, std::mt19937& random) {
    auto* c = static_cast<SimClient*>(event.peer->data);
    if (!c) {
      if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
      return;
    }
    if (event.type == ENET_EVENT_TYPE_CONNECT) {
      c->phase = SimClient::Phase::Joining;
      Send(*c, HelloMsg{"bench", 10'000});
      Send(*c, c->creator ? NetMessage{CreateRoomMsg{2, true, true}} : NetMessage{JoinRandomRoomMsg{}});
      return;
    }
    if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
      // A lost connection ends its room: both clients start over, the creator first.
      ++failed;
      event.peer->data = nullptr;
      c->peer = nullptr;
      SimClient* creator = c->creator ? c : c->owner;
      SimClient* joiner = creator->partner;
      for (SimClient* member : {creator, joiner}) {
        if (member->phase == SimClient::Phase::Streaming) --streamingClients;
        if (member->peer != nullptr) {
          member->peer->data = nullptr;
          enet_peer_disconnect_now(member->peer, 0);
          member->peer = nullptr;
        }
        member->phase = SimClient::Phase::Idle;
        member->members = 0;
        member->retryAt = 0;
      }
      joiner->released = false;
      return;
    }
    if (event.type != ENET_EVENT_TYPE_RECEIVE) return;
    std::uint32_t stamp = 0;
    if (ReadStamp(event.packet->data, event.packet->dataLength, stamp)) {
      enet_packet_destroy(event.packet);
      if (!measuring) return;
      const auto latency = static_cast<std::int32_t>(Stamp() - stamp);
      std::lock_guard lock(latencyLock);
      latencies.push_back(latency);
      return;
    }
    const DecodeResult r = MessageCodec::Decode(event.packet->data, event.packet->dataLength, NetDirection::FromServer);
    enet_packet_destroy(event.packet);
    if (!r.Ok()) return;
    if (const auto* failedOp = std::get_if<OperationFailedMsg>(&*r.message)) {
      if (failedOp->error == OperationError::NoMatchFound) c->retryAt = Seconds() + 0.25;
    } else if (const auto* joined = std::get_if<JoinedRoomMsg>(&*r.message)) {
      c->members = static_cast<int>(joined->actors.size());
      c->phase = SimClient::Phase::Waiting;
      PrepareUpdate(*c, joined->actorNumber);
      Send(*c, InstantiateMsg{"Man", {0, 0}, 0, false, {joined->actorNumber * NetProtocol::ViewIdsPerActor + 1}});
      // The joiner connects once its creator's room exists, so join random finds a room.
      if (c->creator && c->partner && c->partner->phase == SimClient::Phase::Idle) Connect(*c->partner);
      StartStreaming(*c, phase(random));
    } else if (std::holds_alternative<PlayerEnteredMsg>(*r.message)) {
      ++c->members;
      StartStreaming(*c, phase(random));
    }
  }

  std::uint16_t port_;
  std::vector<int> cpus_;
  bool realTime_ = false;
  ENetAddress server_{};
  ENetHost* host_ = nullptr;
  std::vector<std::unique_ptr<SimClient>> clients_;
};

thread_local Worker* Worker::current_ = nullptr;

struct StepResult {
  int rooms = 0;
  long sent = 0;
  std::size_t received = 0;
  double p50 = 0, p99 = 0, max = 0;  // milliseconds
  double socketP99 = 0;              // to the receiving client's socket, before it read it
  double serverCpu = 0;              // share of one core
  double clientCpu = 0;              // the busiest client thread's share of one core
  bool Held() const {
    return received > 0 && p99 < TargetP99Ms && static_cast<double>(received) >= 0.99 * static_cast<double>(sent);
  }
};

double Percentile(std::vector<std::int32_t>& values, double q) {
  if (values.empty()) return 0;
  const std::size_t k = std::min(values.size() - 1, static_cast<std::size_t>(q * static_cast<double>(values.size())));
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(k), values.end());
  return values[k] / 1000.0;
}

}  // namespace

int main() {
  constexpr double budgetSeconds = 150.0;
  constexpr double warmSeconds = 1.0;
  constexpr double measureSeconds = 4.0;
  std::vector<int> steps = {500, 1000, 1250, 1500, 1750, 2000};
  if (const char* only = std::getenv("BENCH_ROOMS")) steps = {std::clamp(std::atoi(only), 1, 2000)};

  if (enet_initialize() != 0) return 1;
  const int cpus = static_cast<int>(std::max(1L, sysconf(_SC_NPROCESSORS_ONLN)));
  const bool pin = std::getenv("BENCH_NO_PIN") == nullptr && cpus > 1;
  int serverCpu = -1;
  if (const char* chosen = std::getenv("BENCH_SERVER_CPU"))
    serverCpu = std::clamp(std::atoi(chosen), 0, cpus - 1);
  else if (pin)
    serverCpu = QuietestCpu(cpus);
  std::vector<int> clientCpus;
  if (const char* chosen = std::getenv("BENCH_CLIENT_CPUS"); chosen && pin) {
    clientCpus = ParseCpuList(chosen, cpus);
    if (clientCpus.empty()) {
      std::fprintf(stderr, "bench_net_rooms: BENCH_CLIENT_CPUS=\"%s\" is not a list of CPUs below %d\n", chosen, cpus);
      return 2;
    }
  }
  // By default the clients may run on every CPU but the server's.
  if (pin && clientCpus.empty()) {
    for (int cpu = 0; cpu < cpus; ++cpu) {
      if (cpu != serverCpu) clientCpus.push_back(cpu);
    }
  }
  const std::string loadBefore = LoadAverage();
  Server server;
  if (!server.Start(pin ? serverCpu : -1)) {
    std::fprintf(stderr, "bench_net_rooms: the server did not start\n");
    return 1;
  }
  const int workerCount = std::clamp(cpus - 1, 1, 6);
  const int roomsPerWorker = steps.back() / workerCount + 1;
  std::vector<std::unique_ptr<Worker>> workers;
  std::vector<std::thread> threads;
  const bool clientsRealTime = std::getenv("BENCH_CLIENT_RT") != nullptr;
  for (int i = 0; i < workerCount; ++i)
    workers.push_back(std::make_unique<Worker>(server.port, clientCpus, roomsPerWorker, clientsRealTime));
  for (auto& w : workers) threads.emplace_back([&w] { w->Run(); });
  // The header says whether the clients run real-time: wait for every thread to have tried.
  while (std::any_of(workers.begin(), workers.end(), [](const auto& w) { return w->tid.load() == 0; }))
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const bool clientsAreRealTime = clientsRealTime && std::none_of(workers.begin(), workers.end(), [](const auto& w) {
                                    return w->realTimeRefused.load();
                                  });

  std::printf("room relay benchmark: brawler-server on 127.0.0.1:%u", static_cast<unsigned>(server.port));
  if (pin) {
    std::string list;
    for (int cpu : clientCpus) list += (list.empty() ? "" : ",") + std::to_string(cpu);
    std::printf(" pinned to CPU %d%s, %d client threads%s on CPUs %s\n", serverCpu,
                server.realTime ? " (real-time FIFO)" : "", workerCount, clientsAreRealTime ? " (real-time FIFO)" : "",
                list.c_str());
  } else
    std::printf("%s, %d client threads%s, nothing pinned\n", server.realTime ? " (real-time FIFO)" : "", workerCount,
                clientsAreRealTime ? " (real-time FIFO)" : "");
  std::printf("2 clients per room, each streaming one fighter (aim + %d bodies) at 20 updates/s\n", BodyPoints);
  std::printf("load average before: %s (the machine may be shared; figures vary with it)\n", loadBefore.c_str());
  std::printf(
      "targets: %d rooms at relay p99 < %.0f ms with the server under %.0f%% of one core; largest count held %d\n\n",
      TargetRooms, TargetP99Ms, 100 * TargetServerCpu, TargetLargest);
  std::printf("%7s %9s %10s %9s %15s %9s %14s %18s %11s\n", "rooms", "relayed/s", "delivered", "p50 ms", "p99 ms (< 2)",
              "max ms", "at socket p99", "server CPU (< 60%)", "client CPU");
  std::fflush(stdout);

  int held = 0;
  bool everyStepHeld = true;
  std::vector<StepResult> results;
  for (int rooms : steps) {
    if (Seconds() + 30.0 > budgetSeconds) break;
    int assigned = 0;
    for (int i = 0; i < workerCount; ++i) {
      const int share = rooms / workerCount + (i < rooms % workerCount ? 1 : 0);
      workers[i]->targetRooms = share;
      assigned += share;
    }
    const double readyBy = Seconds() + 45.0;
    auto streaming = [&] {
      int n = 0;
      for (auto& w : workers) n += w->streamingClients.load();
      return n;
    };
    while (streaming() < 2 * assigned && Seconds() < readyBy)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // A lost connection can leave a room to a creator the server has not yet timed out;
    // a step with nearly every room formed is measured (and says how many).
    const int formed = streaming() / 2;
    if (formed < assigned - assigned / 200) {
      int failures = 0;
      for (auto& w : workers) failures += w->failed.load();
      std::printf("%7d  not all rooms formed in 45 s (%d of %d clients streaming, %d connections lost)\n", rooms,
                  streaming(), 2 * assigned, failures);
      for (auto& w : workers) std::printf("         clients: %s\n", w->Phases().c_str());
      break;
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(warmSeconds));
    for (auto& w : workers) {
      std::lock_guard lock(w->latencyLock);
      w->latencies.clear();
      w->socketLatencies.clear();
      w->sent = 0;
    }
    const double cpuBefore = server.CpuSeconds();
    std::vector<double> workerCpuBefore;
    for (auto& w : workers) workerCpuBefore.push_back(w->CpuSeconds());
    const double t0 = Seconds();
    for (auto& w : workers) w->measuring = true;
    std::this_thread::sleep_for(std::chrono::duration<double>(measureSeconds));
    for (auto& w : workers) w->measuring = false;
    const double elapsed = Seconds() - t0;
    StepResult result;
    result.rooms = rooms;
    result.serverCpu = (server.CpuSeconds() - cpuBefore) / elapsed;
    for (std::size_t i = 0; i < workers.size(); ++i) {
      result.clientCpu = std::max(result.clientCpu, (workers[i]->CpuSeconds() - workerCpuBefore[i]) / elapsed);
    }
    std::vector<std::int32_t> all, atSocket;
    for (auto& w : workers) {
      std::lock_guard lock(w->latencyLock);
      all.insert(all.end(), w->latencies.begin(), w->latencies.end());
      atSocket.insert(atSocket.end(), w->socketLatencies.begin(), w->socketLatencies.end());
      result.sent += w->sent.load();
    }
    result.received = all.size();
    result.p50 = Percentile(all, 0.50);
    result.p99 = Percentile(all, 0.99);
    result.socketP99 = Percentile(atSocket, 0.99);
    result.max = all.empty() ? 0 : *std::max_element(all.begin(), all.end()) / 1000.0;
    std::printf("%7d %9.0f %9.2f%% %9.3f %15.3f %9.3f %14.3f %17.0f%% %10.0f%%", rooms,
                static_cast<double>(result.received) / elapsed,
                result.sent ? 100.0 * static_cast<double>(result.received) / static_cast<double>(result.sent) : 0.0,
                result.p50, result.p99, result.max, result.socketP99, 100.0 * result.serverCpu,
                100.0 * result.clientCpu);
    if (formed < assigned) std::printf("  (%d rooms formed)", formed);
    std::printf("\n");
    std::fflush(stdout);
    results.push_back(result);
    // A count is held when it and every lower step held.
    everyStepHeld = everyStepHeld && result.Held();
    if (everyStepHeld) held = rooms;
    // Past saturation the figures only say that it is saturated.
    const bool saturated =
        result.serverCpu > 0.95 || static_cast<double>(result.received) < 0.95 * static_cast<double>(result.sent);
    if (saturated) break;
  }

  std::printf("\nload average after: %s\n", LoadAverage().c_str());
  for (const StepResult& r : results) {
    if (r.rooms != TargetRooms) continue;
    std::printf("%d rooms: relay p99 %.3f ms (target < %.0f ms), server CPU %.0f%% of one core (target < %.0f%%): %s\n",
                r.rooms, r.p99, TargetP99Ms, 100 * r.serverCpu, 100 * TargetServerCpu,
                r.Held() && r.serverCpu < TargetServerCpu ? "met" : "not met");
  }
  std::printf("largest count held (relay p99 < %.0f ms, 99%% delivered): %d (target %d)\n", TargetP99Ms, held,
              TargetLargest);
  for (auto& w : workers) w->stop = true;
  for (auto& t : threads) t.join();
  server.Stop();
  enet_deinitialize();
  return 0;
}
