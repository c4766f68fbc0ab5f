#pragma once
// One line per event on standard error, with a UTC time stamp. Standard output is kept
// for the "listening on" line that scripts and tests read.
//
// Lines a peer can cause at will go through Limited: one line per key and interval, the
// next one saying how many were held back, so no peer can flood the log.

#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_map>

namespace Brawler::Server {

class ServerLog {
 public:
  ServerLog() = default;
  virtual ~ServerLog();
  ServerLog(const ServerLog&) = delete;
  ServerLog& operator=(const ServerLog&) = delete;
  // Writes to `path` (appended to) instead of standard error. Once the file would pass
  // `maxBytes` it becomes `path`.1 (replacing the one before) and a new file starts, so
  // the log never takes more than twice that. False (with the reason) when it cannot open.
  bool OpenFile(const std::string& path, std::size_t maxBytes, std::string* error);
  virtual void Info(const std::string& line);
  virtual void Error(const std::string& line);

  enum class Level { Info, Error };
  // Writes `line` unless a line of `key` was written less than the interval ago; returns
  // whether it wrote.
  bool Limited(Level level, const std::string& key, const std::string& line);
  void SetLimitInterval(double seconds) { limitInterval_ = seconds; }
  // Keys currently remembered (old ones are forgotten as time goes on).
  std::size_t LimitedKeys() const { return limited_.size(); }

 private:
  struct LimitedKey {
    double nextAt = 0.0;
    std::uint64_t held = 0;  // lines held back since the last one written
  };
  void Write(const char* level, const std::string& line);
  void Rotate();
  void Forget(double now);
  static double Now();

  double limitInterval_ = 10.0;
  double nextForgetAt_ = 0.0;
  std::unordered_map<std::string, LimitedKey> limited_;
  std::FILE* file_ = nullptr;  // null: standard error
  std::string path_;
  std::size_t maxBytes_ = 0;
  std::size_t fileBytes_ = 0;
};

}  // namespace Brawler::Server
