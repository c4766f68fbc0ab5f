/*
 * Starts a child program with its standard input and output joined to two pipes, and exchanges
 * text lines with it. When a pipe or the spawn fails, pid_ and both descriptors stay at -1, and
 * Send, Poll and the destructor test for that. Poll moves arrived bytes through pending_ into
 * lines_, which Find searches, so a caller has to Poll before a new answer can be found.
 */
#include "tests/fighters/PeerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>

extern char** environ;

namespace Brawler::Testing {

PeerProcess::PeerProcess(const std::string& path, std::uint16_t port) {
  int in[2], out[2];
  if (pipe(in) != 0) return;
  if (pipe(out) != 0) {
    close(in[0]);
    close(in[1]);
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, in[1]);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  const std::string portText = std::to_string(port);
  char* const argv[] = {const_cast<char*>(path.c_str()), const_cast<char*>(portText.c_str()), nullptr};
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // While this process still held out[1], reading out[0] would never see the end of the child's
  // output.
  close(in[0]);
  close(out[1]);
  if (spawned != 0) {
    close(in[1]);
    close(out[0]);
    return;
  }
  pid_ = pid;
  toPeer_ = in[1];
  fromPeer_ = out[0];
  // Poll reads until nothing is left; on a blocking pipe it would stall whenever the child is
  // silent.
  fcntl(fromPeer_, F_SETFL, fcntl(fromPeer_, F_GETFL) | O_NONBLOCK);
  signal(SIGPIPE, SIG_IGN);  // a peer that died must not take the test with it
}

PeerProcess::~PeerProcess() {
  if (toPeer_ >= 0) close(toPeer_);  // the peer ends when its input closes
  if (pid_ > 0) {
    int status = 0;
    bool ended = false;
    // 200 checks 10 ms apart give the child about two seconds to leave before it is killed.
    for (int i = 0; i < 200 && !ended; ++i) {
      ended = waitpid(pid_, &status, WNOHANG) == pid_;
      if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!ended) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
    }
  }
  if (fromPeer_ >= 0) close(fromPeer_);
}

bool PeerProcess::Send(const std::string& command) {
  if (toPeer_ < 0) return false;
  const std::string line = command + "\n";
  std::size_t done = 0;
  while (done < line.size()) {
    // A write may take only part of the line; the next round sends the rest.
    const ssize_t n = write(toPeer_, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

void PeerProcess::Poll() {
  if (fromPeer_ < 0) return;
  char buffer[4096];
  ssize_t n;
  while ((n = read(fromPeer_, buffer, sizeof buffer)) > 0) pending_.append(buffer, static_cast<std::size_t>(n));
  // A tail without a newline stays in pending_ until a later read completes it.
  for (std::size_t end; (end = pending_.find('\n')) != std::string::npos;) {
    lines_.push_back(pending_.substr(0, end));
    pending_.erase(0, end + 1);
  }
}

std::string PeerProcess::Find(const std::string& prefix, std::size_t from) const {
  for (std::size_t i = from; i < lines_.size(); ++i)
    if (lines_[i].rfind(prefix, 0) == 0) return lines_[i];
  return {};
}

}  // namespace Brawler::Testing
