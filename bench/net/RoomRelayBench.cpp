// How many rooms one brawler-server core holds while every room's two clients stream a
// fighter's state at 20 updates per second, with the relay latency (client to server to
// the other client) at the 99th percentile under 2 ms.
//
// The server runs as a child process pinned to one CPU; the simulated clients run on worker
// threads (pinned to other CPUs), each worker one ENet host with many connections. The
// number of rooms rises step by step until the 99th percentile passes 2 ms, the steps run
// out, or the time budget (about a minute) is spent. Traffic stays on 127.0.0.1.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <random>
#include <sched.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <enet/enet.h>

#include "platform/net/proto/MessageCodec.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

const Clock::time_point benchStart = Clock::now();

std::int32_t MicrosSinceStart() {
  return static_cast<std::int32_t>(std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - benchStart).count());
}

double Seconds() { return std::chrono::duration<double>(Clock::now() - benchStart).count(); }

void PinToCpu(int cpu) {
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(cpu, &set);
  sched_setaffinity(0, sizeof set, &set);
}

// ---- the server ------------------------------------------------------------------------

struct Server {
  pid_t pid = -1;
  std::uint16_t port = 0;

  bool Start(int cpu) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    pid = fork();
    if (pid == 0) {
      if (cpu >= 0) PinToCpu(cpu);
      dup2(fds[1], STDOUT_FILENO);
      const int devnull = ::open("/dev/null", O_WRONLY);
      if (devnull >= 0) dup2(devnull, STDERR_FILENO);  // one line per connection is a lot of lines
      close(fds[0]);
      execl(BRAWLER_SERVER_PATH, BRAWLER_SERVER_PATH, "--address", "127.0.0.1", "--port", "0", "--max-peers", "4095",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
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
  // CPU seconds the server has used so far.
  double CpuSeconds() const {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/stat", pid);
    FILE* f = std::fopen(path, "r");
    if (!f) return 0;
    char buffer[1024] = {};
    const std::size_t n = std::fread(buffer, 1, sizeof buffer - 1, f);
    std::fclose(f);
    buffer[n] = '\0';
    const char* p = std::strrchr(buffer, ')');
    if (!p) return 0;
    unsigned long utime = 0, stime = 0;
    // Fields after the command: state(3) ... utime(14) stime(15).
    std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime, &stime);
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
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

struct SimClient {
  enum class Phase { Connecting, Hello, Joining, Waiting, Streaming } phase = Phase::Connecting;
  ENetPeer* peer = nullptr;
  bool creator = false;
  std::int32_t actor = 0;
  int members = 0;
  double nextSend = 0.0;
  double retryAt = 0.0;
  bool gone = false;
};

class Worker {
 public:
  Worker(int index, std::uint16_t port, int cpu) : index_(index), port_(port), cpu_(cpu) {}

  void Run() {
    if (cpu_ >= 0) PinToCpu(cpu_);
    host_ = enet_host_create(nullptr, static_cast<std::size_t>(maxClients), NetProtocol::ChannelCount, 0, 0);
    if (!host_) return;
    std::mt19937 random(static_cast<unsigned>(index_ + 1));
    std::uniform_real_distribution<double> phase(0.0, UpdatePeriod);
    ENetAddress server{};
    enet_address_set_host_ip(&server, "127.0.0.1");
    server.port = port_;
    while (!stop) {
      const double now = Seconds();
      // Grow towards the target, a few connections per round.
      std::erase_if(clients_, [](const std::unique_ptr<SimClient>& c) { return c->gone; });
      for (int added = 0; added < 32 && static_cast<int>(clients_.size()) < 2 * targetRooms.load(); ++added) {
        auto client = std::make_unique<SimClient>();
        int creators = 0;
        for (const auto& c : clients_) creators += c->creator ? 1 : 0;
        client->creator = 2 * creators < static_cast<int>(clients_.size()) + 1;
        client->peer = enet_host_connect(host_, &server, NetProtocol::ChannelCount, 0);
        if (!client->peer) break;
        client->peer->data = client.get();
        clients_.push_back(std::move(client));
      }
      double nextDue = now + 0.001;
      for (auto& c : clients_) {
        if (c->phase == SimClient::Phase::Joining && c->retryAt > 0 && now >= c->retryAt) {
          c->retryAt = 0;
          Send(*c, JoinRandomRoomMsg{});
        }
        if (c->phase != SimClient::Phase::Streaming) continue;
        if (now >= c->nextSend) {
          SendState(*c);
          c->nextSend = std::max(c->nextSend + UpdatePeriod, now - UpdatePeriod);
        }
        nextDue = std::min(nextDue, c->nextSend);
      }
      enet_host_flush(host_);
      const enet_uint32 waitMs = nextDue - Seconds() > 0.0005 ? 1 : 0;
      ENetEvent event;
      int r = enet_host_service(host_, &event, waitMs);
      while (r > 0) {
        Handle(event, phase, random);
        r = enet_host_check_events(host_, &event);
      }
    }
    for (auto& c : clients_) enet_peer_disconnect_now(c->peer, 0);
    enet_host_destroy(host_);
  }

  int StreamingRooms() const { return streamingClients.load() / 2; }

  int maxClients = 4095;
  std::atomic<int> targetRooms{0};
  std::atomic<bool> stop{false};
  std::atomic<bool> measuring{false};
  std::atomic<int> streamingClients{0};
  std::atomic<long> sent{0};
  std::mutex latencyLock;
  std::vector<std::int32_t> latencies;  // microseconds, while measuring

 private:
  void Send(SimClient& c, const NetMessage& m, bool stream = false) {
    const std::vector<std::uint8_t> bytes = MessageCodec::Encode(m);
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), stream ? 0 : ENET_PACKET_FLAG_RELIABLE);
    enet_peer_send(c.peer, stream ? NetProtocol::StreamChannel : NetProtocol::ReliableChannel, packet);
  }

  void SendState(SimClient& c) {
    NetValues values;
    values.reserve(2 + BodyPoints);
    values.emplace_back(MicrosSinceStart());
    values.emplace_back(NetVector2{0.7f, -0.3f});
    for (int i = 0; i < BodyPoints; ++i) values.emplace_back(NetVector2{1.5f + i * 0.25f, -2.0f + i * 0.5f});
    Send(c, StreamMsg{{{c.actor * NetProtocol::ViewIdsPerActor + 1, std::move(values)}}}, true);
    if (measuring) ++sent;
  }

  void StartStreaming(SimClient& c, double offset) {
    if (c.phase == SimClient::Phase::Streaming || c.members < 2) return;
    c.phase = SimClient::Phase::Streaming;
    c.nextSend = Seconds() + offset;
    ++streamingClients;
  }

  void Handle(const ENetEvent& event, std::uniform_real_distribution<double>& phase, std::mt19937& random) {
    auto* c = static_cast<SimClient*>(event.peer->data);
    if (!c) return;
    if (event.type == ENET_EVENT_TYPE_CONNECT) {
      c->phase = SimClient::Phase::Hello;
      Send(*c, HelloMsg{"bench", 10'000});
      return;
    }
    if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
      // A connection that failed (the server was busy taking many at once) is replaced.
      if (c->phase == SimClient::Phase::Streaming) --streamingClients;
      c->gone = true;
      event.peer->data = nullptr;
      return;
    }
    if (event.type != ENET_EVENT_TYPE_RECEIVE) return;
    const DecodeResult r = MessageCodec::Decode(event.packet->data, event.packet->dataLength, NetDirection::FromServer);
    enet_packet_destroy(event.packet);
    if (!r.Ok()) return;
    if (const auto* stream = std::get_if<StreamRelay>(&*r.message)) {
      if (!measuring || stream->body.entries.empty() || stream->body.entries[0].values.empty()) return;
      const auto* stamp = std::get_if<std::int32_t>(&stream->body.entries[0].values[0]);
      if (!stamp) return;
      const std::int32_t latency = MicrosSinceStart() - *stamp;
      std::lock_guard lock(latencyLock);
      latencies.push_back(latency);
    } else if (std::holds_alternative<WelcomeMsg>(*r.message)) {
      c->phase = SimClient::Phase::Joining;
      if (c->creator) Send(*c, CreateRoomMsg{2, true, true});
      else Send(*c, JoinRandomRoomMsg{});
    } else if (const auto* failed = std::get_if<OperationFailedMsg>(&*r.message)) {
      if (failed->error == OperationError::NoMatchFound) c->retryAt = Seconds() + 0.02;
    } else if (const auto* joined = std::get_if<JoinedRoomMsg>(&*r.message)) {
      c->actor = joined->actorNumber;
      c->members = static_cast<int>(joined->actors.size());
      c->phase = SimClient::Phase::Waiting;
      Send(*c, InstantiateMsg{"Man", {0, 0}, 0, false, {c->actor * NetProtocol::ViewIdsPerActor + 1}});
      StartStreaming(*c, phase(random));
    } else if (std::holds_alternative<PlayerEnteredMsg>(*r.message)) {
      ++c->members;
      StartStreaming(*c, phase(random));
    }
  }

  int index_;
  std::uint16_t port_;
  int cpu_;
  ENetHost* host_ = nullptr;
  std::vector<std::unique_ptr<SimClient>> clients_;
};

struct StepResult {
  int rooms = 0;
  long sent = 0;
  std::size_t received = 0;
  double p50 = 0, p99 = 0, max = 0;  // milliseconds
  double serverCpu = 0;              // share of one core
};

double Percentile(std::vector<std::int32_t>& values, double q) {
  if (values.empty()) return 0;
  const std::size_t k = std::min(values.size() - 1, static_cast<std::size_t>(q * static_cast<double>(values.size())));
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(k), values.end());
  return values[k] / 1000.0;
}

}  // namespace

int main() {
  constexpr double budgetSeconds = 55.0;
  constexpr double warmSeconds = 1.0;
  constexpr double measureSeconds = 3.0;
  const std::vector<int> steps = {100, 250, 500, 1000, 1250, 1500, 1750, 2000};

  if (enet_initialize() != 0) return 1;
  const int cpus = static_cast<int>(std::max(1L, sysconf(_SC_NPROCESSORS_ONLN)));
  // Pinning gives the steadiest figures on an otherwise idle machine; on a shared one the
  // scheduler does better. BENCH_PIN=1 pins the server to CPU 0 and the clients elsewhere.
  const bool pinned = std::getenv("BENCH_PIN") != nullptr && cpus > 1;
  Server server;
  if (!server.Start(pinned ? 0 : -1)) {
    std::fprintf(stderr, "bench_net_rooms: the server did not start\n");
    return 1;
  }
  const int workerCount = std::clamp(cpus / 4, 1, 4);
  std::vector<std::unique_ptr<Worker>> workers;
  std::vector<std::thread> threads;
  for (int i = 0; i < workerCount; ++i) {
    workers.push_back(std::make_unique<Worker>(i, server.port, pinned ? 1 + i % (cpus - 1) : -1));
  }
  for (auto& w : workers) w->maxClients = std::min(4095, 2 * (steps.back() / workerCount + 1));
  for (auto& w : workers) threads.emplace_back([&w] { w->Run(); });

  std::printf("room relay benchmark: brawler-server on 127.0.0.1:%u%s, %d client threads,\n"
              "2 clients per room, each streaming one fighter (aim + %d bodies) at 20 updates/s\n\n",
              static_cast<unsigned>(server.port), pinned ? " pinned to CPU 0" : "", workerCount, BodyPoints);
  std::printf("%7s %9s %12s %9s %9s %9s %11s\n", "rooms", "relayed/s", "delivered", "p50 ms", "p99 ms", "max ms",
              "server CPU");
  std::fflush(stdout);

  int held = 0;
  for (int rooms : steps) {
    if (Seconds() + 10.0 > budgetSeconds) break;
    int assigned = 0;
    for (int i = 0; i < workerCount; ++i) {
      const int share = rooms / workerCount + (i < rooms % workerCount ? 1 : 0);
      workers[i]->targetRooms = share;
      assigned += share;
    }
    const double readyBy = Seconds() + 15.0;
    auto streaming = [&] {
      int n = 0;
      for (auto& w : workers) n += w->streamingClients.load();
      return n;
    };
    while (streaming() < 2 * assigned && Seconds() < readyBy) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (streaming() < 2 * assigned) {
      std::printf("%7d  not all rooms got going (%d of %d clients streaming)\n", rooms, streaming(), 2 * assigned);
      break;
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(warmSeconds));
    for (auto& w : workers) {
      std::lock_guard lock(w->latencyLock);
      w->latencies.clear();
      w->sent = 0;
    }
    const double cpuBefore = server.CpuSeconds();
    const double t0 = Seconds();
    for (auto& w : workers) w->measuring = true;
    std::this_thread::sleep_for(std::chrono::duration<double>(measureSeconds));
    for (auto& w : workers) w->measuring = false;
    const double elapsed = Seconds() - t0;
    StepResult result;
    result.rooms = rooms;
    result.serverCpu = (server.CpuSeconds() - cpuBefore) / elapsed;
    std::vector<std::int32_t> all;
    for (auto& w : workers) {
      std::lock_guard lock(w->latencyLock);
      all.insert(all.end(), w->latencies.begin(), w->latencies.end());
      result.sent += w->sent.load();
    }
    result.received = all.size();
    result.p50 = Percentile(all, 0.50);
    result.p99 = Percentile(all, 0.99);
    result.max = all.empty() ? 0 : *std::max_element(all.begin(), all.end()) / 1000.0;
    std::printf("%7d %9.0f %11.2f%% %9.3f %9.3f %9.3f %10.0f%%\n", rooms, static_cast<double>(result.received) / elapsed,
                result.sent ? 100.0 * static_cast<double>(result.received) / static_cast<double>(result.sent) : 0.0,
                result.p50, result.p99, result.max, 100.0 * result.serverCpu);
    std::fflush(stdout);
    if (result.p99 < 2.0 && result.received > 0) held = rooms;
    // Past saturation the figures only say that it is saturated.
    if (result.received == 0 || result.p99 > 20.0) break;
  }

  std::printf("\nrooms held with the relay p99 under 2 ms: %d (goal: 1000 on one core)\n", held);
  for (auto& w : workers) w->stop = true;
  for (auto& t : threads) t.join();
  server.Stop();
  enet_deinitialize();
  return 0;
}
