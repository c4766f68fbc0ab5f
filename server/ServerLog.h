#pragma once
// One line per event on standard error, with a UTC time stamp. Standard output is kept
// for the "listening on" line that scripts and tests read.

#include <string>

namespace Brawler::Server {

class ServerLog {
 public:
  virtual ~ServerLog() = default;
  virtual void Info(const std::string& line);
  virtual void Error(const std::string& line);

 private:
  void Write(const char* level, const std::string& line);
};

}  // namespace Brawler::Server
