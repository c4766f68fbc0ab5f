/*
 * Sends time-stamped lines to a file or standard error, caps the file by rotation and thins out
 * repeated lines. Info and Error both end in Write, which calls Rotate first when the next line
 * would pass the cap. Limited lets Forget sweep old keys, then writes through the virtual Info and
 * Error, so an override receives those lines too.
 */
#include "server/ServerLog.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace Brawler::Server {

ServerLog::~ServerLog() {
  if (file_ != nullptr) std::fclose(file_);
}

bool ServerLog::OpenFile(const std::string& path, std::size_t maxBytes, std::string* error) {
  // Opened before the old file is closed, so a failed call leaves the log writing where it did.
  std::FILE* file = std::fopen(path.c_str(), "a");
  if (file == nullptr) {
    if (error) *error = "cannot open the log file " + path + ": " + std::strerror(errno);
    return false;
  }
  if (file_ != nullptr) std::fclose(file_);
  file_ = file;
  path_ = path;
  maxBytes_ = maxBytes;
  // What is already on disk counts towards the cap, so a restart does not grant the file another
  // maxBytes.
  std::fseek(file_, 0, SEEK_END);
  const long size = std::ftell(file_);
  fileBytes_ = size > 0 ? static_cast<std::size_t>(size) : 0;
  return true;
}

void ServerLog::Rotate() {
  std::fclose(file_);
  std::rename(path_.c_str(), (path_ + ".1").c_str());
  // If this fails, file_ is null and Write falls back to standard error.
  file_ = std::fopen(path_.c_str(), "w");
  fileBytes_ = 0;
}

void ServerLog::Info(const std::string& line) { Write("info", line); }
void ServerLog::Error(const std::string& line) { Write("error", line); }

double ServerLog::Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool ServerLog::Limited(Level level, const std::string& key, const std::string& line) {
  const double now = Now();
  // Runs before the reference below is taken, since it may erase that very entry. With a 10 s
  // interval and a sweep at 110, a key written at 105 that held 3 lines survives, and its line at
  // 116 ends in "(and 3 more like it)". Had a sweep been due at 116, Forget would have reported
  // the 3 and the line would go out bare.
  Forget(now);
  LimitedKey& entry = limited_[key];
  if (now < entry.nextAt) {
    ++entry.held;
    return false;
  }
  std::string text = line;
  if (entry.held > 0) text += " (and " + std::to_string(entry.held) + " more like it)";
  entry.held = 0;
  entry.nextAt = now + limitInterval_;
  if (level == Level::Error)
    Error(text);
  else
    Info(text);
  return true;
}

void ServerLog::Forget(double now) {
  if (now < nextForgetAt_) return;
  nextForgetAt_ = now + limitInterval_;
  // A key whose interval is over and that held nothing back says nothing more; a key that
  // held lines back keeps its count until its next line (or is reported here if it went quiet).
  for (auto it = limited_.begin(); it != limited_.end();) {
    if (now < it->second.nextAt) {
      ++it;
      continue;
    }
    if (it->second.held > 0) Info(it->first + ": " + std::to_string(it->second.held) + " more lines held back");
    it = limited_.erase(it);
  }
}

void ServerLog::Write(const char* level, const std::string& line) {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &utc);
  char text[64];
  const int head = std::snprintf(text, sizeof text, "%s.%03dZ [%s] ", stamp, static_cast<int>(millis), level);
  const std::size_t bytes = static_cast<std::size_t>(std::max(head, 0)) + line.size() + 1;
  // An empty file is never rotated, so a single line longer than the cap is still written whole.
  // "stop requested" at info level counts 47 bytes: 32 of head, 14 of text and the newline.
  if (file_ != nullptr && fileBytes_ > 0 && fileBytes_ + bytes > maxBytes_) Rotate();
  std::FILE* out = file_ != nullptr ? file_ : stderr;
  std::fprintf(out, "%s%s\n", text, line.c_str());
  if (file_ != nullptr) {
    std::fflush(file_);
    fileBytes_ += bytes;
  }
}

}  // namespace Brawler::Server
