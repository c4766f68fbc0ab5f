/*
 * Writes events as lines of JSON to a file opened at the first Write and kept open until the sink
 * is destroyed. A failed opening is remembered in failed_ and silences later calls, whereas a
 * failed write drops its event and the next one is tried again.
 */
#include "platform/services/AnalyticsSink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/core/Log.h"

namespace engine {

JsonLinesAnalyticsSink::JsonLinesAnalyticsSink(std::string path) : path_(std::move(path)) {}

JsonLinesAnalyticsSink::~JsonLinesAnalyticsSink() {
  if (fd_ >= 0) close(fd_);
}

void JsonLinesAnalyticsSink::Write(const nlohmann::ordered_json& event) {
  if (failed_) return;
  if (fd_ < 0) {
    std::error_code ec;
    const auto folder = std::filesystem::path(path_).parent_path();
    // An error here needs no check of its own, since the open below then fails and reports it.
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    // No waiting on a FIFO, no following a link out of the folder.
    fd_ = open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    struct stat info {};
    // The check is on the opened descriptor, so the path cannot be swapped between check and use.
    const bool regular = fd_ >= 0 && fstat(fd_, &info) == 0 && S_ISREG(info.st_mode);
    if (!regular) {
      const std::string why = fd_ < 0 ? std::strerror(errno) : "it is not a regular file";
      if (fd_ >= 0) close(fd_);
      fd_ = -1;
      failed_ = true;
      Log::Error("analytics: " + path_ + " cannot be written (" + why + "); events are dropped");
      return;
    }
  }
  // Invalid UTF-8 in a text is replaced rather than thrown on.
  const std::string line = event.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
  size_t done = 0;
  while (done < line.size()) {
    // write may take only part of the line, so the loop goes on from the first byte not yet
    // written.
    const ssize_t wrote = write(fd_, line.data() + done, line.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      Log::Warning("analytics: an event could not be written to " + path_ + ": " + std::strerror(errno));
      return;
    }
    done += static_cast<size_t>(wrote);
  }
}

}  // namespace engine
