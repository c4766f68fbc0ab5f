#include "server/ServerLog.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace Brawler::Server {

void ServerLog::Info(const std::string& line) { Write("info", line); }
void ServerLog::Error(const std::string& line) { Write("error", line); }

void ServerLog::Write(const char* level, const std::string& line) {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &utc);
  std::fprintf(stderr, "%s.%03dZ [%s] %s\n", stamp, static_cast<int>(millis), level, line.c_str());
}

}  // namespace Brawler::Server
