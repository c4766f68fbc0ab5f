// brawler-server: the room server of Brawler Devur's online matches.

#include <enet/enet.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "server/BlockPool.h"
#include "server/RoomServer.h"

namespace {

// Set by SIGINT and SIGTERM; the main loop polls it between short waits.
volatile std::sig_atomic_t stopRequested = 0;

// Only sets the flag, because little else may be done inside a signal handler; the stopping itself
// happens in main after the loop.
void OnStopSignal(int) { stopRequested = 1; }

void PrintUsage() {
  std::printf(
      "usage: brawler-server [--address A] [--port P] [--max-peers N] [--max-peers-per-address N]\n"
      "                      [--max-peers-per-socket N] [--max-peers-per-network N] [--reserved-peers N]\n"
      "                      [--log-file FILE] [--log-max-mb N] [--round-interval-us N]\n"
      "  --address A    IPv4 address to listen on (default 127.0.0.1)\n"
      "  --port P       UDP port (default %u; 0 picks a free one)\n"
      "  --max-peers N  most connections at once (default 4000, at most 4095)\n"
      "  --max-peers-per-address N  most connections from one IP address (default 128)\n"
      "  --max-peers-per-socket N   most connections from one IP address and port (default 2)\n"
      "  --max-peers-per-network N  most connections from one IPv4 /24 network (default 256)\n"
      "  --reserved-peers N   the last N slots only take addresses holding under 4 connections\n"
      "                       (default 200, at most a quarter of the slots)\n"
      "  --log-file FILE  log to FILE instead of standard error; past --log-max-mb (default 64)\n"
      "                   it moves to FILE.1 and a new FILE starts\n"
      "  --round-interval-us N  shortest time between two rounds of service (default 500)\n"
      "Prints \"listening on ADDRESS:PORT\" on standard output once ready; logs go to standard error.\n"
      "SIGINT or SIGTERM stops it.\n",
      static_cast<unsigned>(engine::NetProtocol::DefaultPort));
}

// strtol reports overflow only through errno and does not clear it on success, so errno is zeroed
// first. The end checks reject "" (nothing read) and "80x" (reading stops at the x). `out` is
// written only on success, and both bounds are inclusive.
bool ParseNumber(const char* text, long min, long max, long& out) {
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || value < min || value > max) return false;
  out = value;
  return true;
}

}  // namespace

// Returns 0 after help or a requested stop, 1 when ENet, the log file or the server fails to
// start, and 2 for a bad argument.
int main(int argc, char** argv) {
  Brawler::Server::ServerOptions options;
  std::string logFile;
  std::size_t logMaxBytes = 64 * 1024 * 1024;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An option that comes last without its value, or whose number is out of range, matches no
    // branch and ends in the final else. "--port 70000" is thus reported as a bad argument
    // "--port", naming the option and not the number. Branches that match step `i` over the value,
    // so it is not read as an option.
    const bool hasValue = i + 1 < argc;
    long number = 0;
    if (arg == "--help" || arg == "-h") {
      PrintUsage();
      return 0;
    } else if (arg == "--address" && hasValue) {
      options.address = argv[++i];
    } else if (arg == "--port" && hasValue && ParseNumber(argv[i + 1], 0, 65535, number)) {
      options.port = static_cast<std::uint16_t>(number);
      ++i;
    } else if (arg == "--max-peers" && hasValue && ParseNumber(argv[i + 1], 1, ENET_PROTOCOL_MAXIMUM_PEER_ID, number)) {
      options.maxPeers = static_cast<std::size_t>(number);
      ++i;
    } else if (arg == "--max-peers-per-address" && hasValue &&
               ParseNumber(argv[i + 1], 1, ENET_PROTOCOL_MAXIMUM_PEER_ID, number)) {
      options.maxPeersPerHost = static_cast<std::size_t>(number);
      ++i;
    } else if (arg == "--max-peers-per-socket" && hasValue &&
               ParseNumber(argv[i + 1], 1, ENET_PROTOCOL_MAXIMUM_PEER_ID, number)) {
      options.maxPeersPerSocket = static_cast<std::size_t>(number);
      ++i;
    } else if (arg == "--max-peers-per-network" && hasValue &&
               ParseNumber(argv[i + 1], 1, ENET_PROTOCOL_MAXIMUM_PEER_ID, number)) {
      options.maxPeersPerNetwork = static_cast<std::size_t>(number);
      ++i;
    } else if (arg == "--reserved-peers" && hasValue &&
               ParseNumber(argv[i + 1], 0, ENET_PROTOCOL_MAXIMUM_PEER_ID, number)) {
      options.reservedPeers = static_cast<std::size_t>(number);
      ++i;
    } else if (arg == "--round-interval-us" && hasValue && ParseNumber(argv[i + 1], 0, 20'000, number)) {
      // Given in microseconds and kept in seconds: 500 becomes 0.0005.
      options.roundInterval = static_cast<double>(number) / 1e6;
      ++i;
    } else if (arg == "--log-file" && hasValue) {
      logFile = argv[++i];
    } else if (arg == "--log-max-mb" && hasValue && ParseNumber(argv[i + 1], 1, 1 << 20, number)) {
      // Widened before multiplying, so the largest value, 1048576 MB, gives 2^40 bytes where
      // size_t has 64 bits.
      logMaxBytes = static_cast<std::size_t>(number) * 1024 * 1024;
      ++i;
    } else {
      std::fprintf(stderr, "brawler-server: bad argument \"%s\"\n", arg.c_str());
      PrintUsage();
      return 2;
    }
  }

  // ENet's packets and commands come from a pool of blocks kept for reuse; it outlives ENet.
  static Brawler::Server::BlockPool blocks;
  // Attached before ENet starts, since ENet may call the allocation callbacks from then on. Being
  // static, the pool is destroyed only after main has returned, past enet_deinitialize.
  Brawler::Server::BlockPool::Attach(&blocks);
  ENetCallbacks callbacks{};
  callbacks.malloc = &Brawler::Server::BlockPool::EnetMalloc;
  callbacks.free = &Brawler::Server::BlockPool::EnetFree;
  // ENet accepts a custom malloc and free only as a pair; the callback left null keeps its
  // default.
  if (enet_initialize_with_callbacks(ENET_VERSION, &callbacks) != 0) {
    std::fprintf(stderr, "brawler-server: ENet failed to start\n");
    return 1;
  }
  // Zeroed flags leave out SA_RESTART, so a signal can interrupt a blocking wait and the loop gets
  // to its stop flag sooner.
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);

  int status = 0;
  {
    // The inner scope destroys the server and the log before enet_deinitialize below. The server
    // goes first, being declared last, so the log it was given is still there during its
    // destruction.
    Brawler::Server::ServerLog log;
    Brawler::Server::RoomServer server(options, log);
    std::string error;
    // The file is opened before the server starts, so a failed start is logged there. When the
    // file itself cannot be opened, the log has none yet and the reason goes to standard error.
    if (!logFile.empty() && !log.OpenFile(logFile, logMaxBytes, &error)) {
      log.Error(error);
      status = 1;
    } else if (!server.Start(&error)) {
      log.Error(error);
      status = 1;
    } else {
      // The port is asked of the server and not taken from the options, where 0 means any free
      // one. The flush matters when standard output is a pipe: the line would otherwise sit in the
      // buffer while a script waits for it.
      std::printf("listening on %s:%u\n", server.Address().c_str(), static_cast<unsigned>(server.Port()));
      std::fflush(stdout);
      while (!stopRequested) server.RunOnce(20);
      // Reached once the RunOnce in progress has returned, so a stop never cuts a round short.
      log.Info("stop requested");
      server.Shutdown();
    }
  }
  enet_deinitialize();
  return status;
}
