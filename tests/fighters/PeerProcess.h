#pragma once
// The other device of an online test as a child process (fighter_net_peer): commands go to its
// standard input, its answers come back from its standard output, one line each.
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Brawler::Testing {

class PeerProcess {
 public:
  PeerProcess(const std::string& path, std::uint16_t port);
  ~PeerProcess();
  PeerProcess(const PeerProcess&) = delete;
  PeerProcess& operator=(const PeerProcess&) = delete;

  bool Running() const { return pid_ > 0; }
  bool Send(const std::string& command);
  /// Takes the whole lines that have arrived, without waiting.
  void Poll();
  const std::vector<std::string>& lines() const { return lines_; }
  /// The first line from index `from` on that starts with `prefix`, or "".
  std::string Find(const std::string& prefix, std::size_t from = 0) const;

 private:
  pid_t pid_ = -1;
  int toPeer_ = -1;
  int fromPeer_ = -1;
  std::string pending_;
  std::vector<std::string> lines_;
};

}  // namespace Brawler::Testing
