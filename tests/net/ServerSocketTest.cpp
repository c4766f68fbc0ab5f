// The room server's socket holds a burst: while the server is kept from reading it (a busy
// machine, a long round), what thousands of clients send waits in the kernel instead of being
// dropped there.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "server/RoomServer.h"

namespace Brawler::Server {
namespace {

class QuietLog : public ServerLog {
 public:
  void Info(const std::string&) override {}
  void Error(const std::string&) override {}
};

// The datagrams the kernel dropped at the IPv4 UDP socket bound to `port` (-1: no such socket).
long DropsAt(std::uint16_t port) {
  std::ifstream table("/proc/net/udp");
  std::string line;
  std::getline(table, line);  // the heading
  char local[16];
  std::snprintf(local, sizeof local, ":%04X", port);
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::vector<std::string> f;
    for (std::string field; fields >> field;) f.push_back(field);
    if (f.size() >= 13 && f[1].size() > 5 && f[1].substr(f[1].size() - 5) == local) return std::stol(f.back());
  }
  return -1;
}

long KernelLimit(const char* name) {
  std::ifstream file(std::string("/proc/sys/net/core/") + name);
  long bytes = 0;
  file >> bytes;
  return bytes;
}

TEST(ServerSocketTest, ABurstWhileTheServerDoesNotReadWaitsInItsSocket) {
  // Three thousand stream-sized datagrams: 50 ms of what 1,500 rooms send, several times what
  // ENet's own 256 KB would hold.
  constexpr int burst = 3000;
  ServerOptions options;
  options.port = 0;
  if (KernelLimit("rmem_max") < static_cast<long>(options.socketBufferBytes)) {
    GTEST_SKIP() << "net.core.rmem_max is " << KernelLimit("rmem_max") << " bytes, below the "
                 << options.socketBufferBytes << " the server asks for";
  }
  QuietLog log;
  RoomServer server(options, log);
  ASSERT_TRUE(server.Start(nullptr));
  ASSERT_EQ(DropsAt(server.Port()), 0);

  const int udp = socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_GE(udp, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(server.Port());
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const std::vector<char> datagram(150, 0x5a);
  int sent = 0;
  for (int i = 0; i < burst; ++i) {
    sent += sendto(udp, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) ==
                    static_cast<ssize_t>(datagram.size())
                ? 1
                : 0;
  }
  close(udp);
  EXPECT_EQ(sent, burst);
  EXPECT_EQ(DropsAt(server.Port()), 0) << "the server's socket dropped part of a burst it did not read at once";
}

}  // namespace
}  // namespace Brawler::Server
