#include "platform/os/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {

namespace {

std::atomic<long> writes{0};

bool Fail(std::string* error, const std::string& message, int* errorNumber, int number) {
  if (error) *error = message;
  if (errorNumber) *errorNumber = number;
  return false;
}

std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Makes the rename itself durable; a failure here loses nothing, so it is not reported.
void SyncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

bool AtomicFile::Write(const std::string& path, const std::string& content, std::string* error, int* errorNumber) {
  if (path.empty()) return Fail(error, "cannot write a file with an empty path", errorNumber, EINVAL);
  ++writes;
  std::string temp = path + ".tmp-XXXXXX";
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    const int number = errno;
    return Fail(error, "cannot create a temporary file for " + path + ": " + std::strerror(number), errorNumber,
                number);
  }
  FILE* file = fdopen(fd, "wb");
  if (!file) {
    const int number = errno;
    close(fd);
    unlink(temp.c_str());
    return Fail(error, "cannot write " + path + ": " + std::strerror(number), errorNumber, number);
  }
  errno = 0;
  const bool written = std::fwrite(content.data(), 1, content.size(), file) == content.size() &&
                       std::fflush(file) == 0 && fsync(fileno(file)) == 0;
  int number = errno;
  const bool closed = std::fclose(file) == 0;
  if (written && !closed) number = errno;
  if (!written || !closed) {
    unlink(temp.c_str());
    if (number == 0) number = EIO;
    return Fail(error, "cannot write " + path + ": " + std::strerror(number), errorNumber, number);
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    const int renameNumber = errno;
    unlink(temp.c_str());
    return Fail(error, "cannot replace " + path + ": " + std::strerror(renameNumber), errorNumber, renameNumber);
  }
  SyncFolder(FolderOf(path));
  return true;
}

long AtomicFile::Writes() { return writes.load(); }

}  // namespace engine
