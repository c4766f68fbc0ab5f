#include "platform/os/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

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

// Writes the content into a fresh temporary file beside `path`, flushed and synced; its name in
// *temp. False (and why) on failure, with nothing left behind.
bool WriteTemporary(const std::string& path, const std::string& content, std::string* temp, std::string* error,
                    int* errorNumber) {
  if (path.empty()) return Fail(error, "cannot write a file with an empty path", errorNumber, EINVAL);
  *temp = path + ".tmp-XXXXXX";
  const int fd = mkostemp(temp->data(), O_CLOEXEC);
  if (fd < 0) {
    const int number = errno;
    return Fail(error, "cannot create a temporary file for " + path + ": " + std::strerror(number), errorNumber,
                number);
  }
  FILE* file = fdopen(fd, "wb");
  if (!file) {
    const int number = errno;
    close(fd);
    unlink(temp->c_str());
    return Fail(error, "cannot write " + path + ": " + std::strerror(number), errorNumber, number);
  }
  errno = 0;
  const bool written = std::fwrite(content.data(), 1, content.size(), file) == content.size() &&
                       std::fflush(file) == 0 && fsync(fileno(file)) == 0;
  int number = errno;
  const bool closed = std::fclose(file) == 0;
  if (written && !closed) number = errno;
  if (!written || !closed) {
    unlink(temp->c_str());
    if (number == 0) number = EIO;
    return Fail(error, "cannot write " + path + ": " + std::strerror(number), errorNumber, number);
  }
  return true;
}

bool RenameOver(const std::string& temp, const std::string& path, std::string* error, int* errorNumber) {
  if (std::rename(temp.c_str(), path.c_str()) == 0) return true;
  const int number = errno;
  unlink(temp.c_str());
  return Fail(error, "cannot replace " + path + ": " + std::strerror(number), errorNumber, number);
}

// Gives the file at `path` the second name `copyPath`, replacing what is there (no sync: the caller
// syncs the folder). False where the file system has no second names or `path` is not there.
bool LinkOver(const std::string& path, const std::string& copyPath) {
  static std::atomic<unsigned> serial{0};
  for (int attempt = 0; attempt < 8; ++attempt) {
    const std::string temp = copyPath + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(serial.fetch_add(1));
    if (link(path.c_str(), temp.c_str()) != 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    if (std::rename(temp.c_str(), copyPath.c_str()) == 0) return true;
    unlink(temp.c_str());
    return false;
  }
  return false;
}

}  // namespace

bool AtomicFile::Write(const std::string& path, const std::string& content, std::string* error, int* errorNumber) {
  ++writes;
  std::string temp;
  if (!WriteTemporary(path, content, &temp, error, errorNumber) || !RenameOver(temp, path, error, errorNumber))
    return false;
  SyncFolder(FolderOf(path));
  return true;
}

bool AtomicFile::Replace(const std::string& path, const std::string& content, const std::string& keepOldAs,
                         std::string* error, int* errorNumber, std::string* copyError) {
  ++writes;
  std::string temp;
  if (!WriteTemporary(path, content, &temp, error, errorNumber)) return false;
  if (!keepOldAs.empty() && !LinkOver(path, keepOldAs)) {
    // No second name here: the old text is copied, as crash-safe as any write.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream old;
    old << in.rdbuf();
    std::string reason;
    if (!in)
      reason = "cannot read " + path;
    else
      Write(keepOldAs, old.str(), &reason);
    if (!reason.empty() && copyError) *copyError = reason;
  }
  if (!RenameOver(temp, path, error, errorNumber)) return false;
  SyncFolder(FolderOf(path));
  if (!keepOldAs.empty() && FolderOf(keepOldAs) != FolderOf(path)) SyncFolder(FolderOf(keepOldAs));
  return true;
}

long AtomicFile::Writes() { return writes.load(); }

}  // namespace engine
