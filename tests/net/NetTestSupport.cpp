#include "NetTestSupport.h"

#include "platform/core/Engine.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace engine::nettest {

namespace {

double Seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Reads the server's first line ("listening on 127.0.0.1:PORT") within a few seconds.
std::uint16_t ReadPort(int fd) {
  std::string line;
  const double until = Seconds() + 5.0;
  while (Seconds() < until && line.find('\n') == std::string::npos) {
    pollfd p{fd, POLLIN, 0};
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

ServerProcess::ServerProcess() {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  const char* path = BRAWLER_SERVER_PATH;
  char* const argv[] = {const_cast<char*>(path), const_cast<char*>("--address"), const_cast<char*>("127.0.0.1"),
                        const_cast<char*>("--port"), const_cast<char*>("0"), nullptr};
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, path, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  if (spawned != 0) {
    close(pipeFds[0]);
    return;
  }
  pid_ = pid;
  port_ = ReadPort(pipeFds[0]);
  close(pipeFds[0]);
  if (port_ == 0) Kill();
}

ServerProcess::~ServerProcess() {
  if (pid_ > 0) Stop();
}

int ServerProcess::Stop() {
  if (pid_ <= 0) return -1;
  kill(pid_, SIGTERM);
  int status = 0;
  if (!WaitForExit(pid_, 5.0, status)) {
    Kill();
    return -1;
  }
  pid_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void ServerProcess::Kill() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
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
    engine.Frame(1.0f / 60);
    other.Service();
    if (done()) return true;
    if (Seconds() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void PumpFor(std::initializer_list<NetworkClient*> clients, double seconds) {
  PumpUntil(clients, [] { return false; }, seconds);
}

bool Recorder::Has(const std::string& line) const {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

int Recorder::Count(const std::string& line) const {
  return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

bool TestClient::ConnectTo(const ServerProcess& server, const std::string& version) {
  if (!client.Connect("127.0.0.1", server.Port(), version)) return false;
  return PumpUntil({&client}, [this] { return client.State() == ClientState::ConnectedToMaster; });
}

}  // namespace engine::nettest
