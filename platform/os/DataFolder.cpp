/*
 * Works out where the game's data lives, claims that folder with a marker file and empties it on
 * request. Path() computes its answer afresh on each call from the override, the environment and
 * the account, so a change to one of them takes effect at once. WipeContents() acts on a folder
 * only after the marker is in place, which is Ensure()'s work, and both turn away the root and
 * home folders first. Below the data folder, deletion goes through open folder descriptors instead
 * of full paths, and a failure comes back as one message that is stored or printed.
 */
#include "platform/os/DataFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <vector>

#include "platform/os/AtomicFile.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

const char* const GameFolderName = "brawler-devur";

// Built on first use, so it exists even when Set() runs during static initialisation. An empty
// string means there is no override.
std::string& Override() {
  static std::string path;
  return path;
}

// An unset variable and an empty one both come back as "", so callers treat them alike.
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

// Asks the user database and ignores HOME. The strings of the entry live in buffer, so pw_dir must
// be copied into the result before buffer goes away.
std::string AccountHome() {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir) return {};
  return found->pw_dir;
}

std::string Home() {
  const std::string home = Env("HOME");
  return home.empty() ? AccountHome() : home;
}

// Works on the text alone and does not resolve symbolic links: "/a/b/../c/" becomes "/a/c". The
// size test in the loop keeps "/" from shrinking to nothing.
std::string MakeAbsolute(const std::string& path) {
  std::error_code ec;
  fs::path absolute = fs::absolute(path, ec);
  if (ec) absolute = path;
  std::string text = absolute.lexically_normal().string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

// Compares device and inode, so a link to the home folder or another spelling of its path is still
// recognised. An empty or missing path matches nothing.
bool SameFile(const struct stat& a, const std::string& path) {
  struct stat b {};
  return !path.empty() && stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// "/" and the home folder are never the game's, whatever they hold.
bool IsRootOrHome(const std::string& path) {
  struct stat info {};
  // A folder that is not there yet has no inode to compare, so its normalised text is compared
  // instead.
  if (stat(path.c_str(), &info) != 0) {
    const std::string normal = MakeAbsolute(path);
    return normal == "/" || normal == MakeAbsolute(Home()) || normal == MakeAbsolute(AccountHome());
  }
  return SameFile(info, "/") || SameFile(info, Env("HOME")) || SameFile(info, AccountHome());
}

// Uses lstat so that a symbolic link with the marker's name does not count, even if it points at a
// plain file.
bool HasMarker(const std::string& folder) {
  struct stat info {};
  const std::string marker = folder + "/" + DataFolder::MarkerName;
  return lstat(marker.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Keeps the first failure of a walk: it is the one that explains the rest.
void KeepFirst(std::string& error, const std::string& message) {
  if (error.empty()) error = message;
}

// Returns false in every case, so a caller can report and fail in one return statement.
bool Report(std::string* error, const std::string& message) {
  if (error)
    *error = message;
  else
    std::cerr << "[DataFolder] " << message << "\n";
  return false;
}

// Names in a folder, without "." and "..". Takes ownership of fd.
bool ListNames(int fd, std::vector<std::string>& names, std::string& reason) {
  DIR* dir = fdopendir(fd);
  if (!dir) {
    reason = std::strerror(errno);
    close(fd);
    return false;
  }
  // readdir returns null both at the end and on an error; clearing errno first is what tells the
  // two apart afterwards.
  errno = 0;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  // Saved before closedir, which may overwrite errno.
  const int readError = errno;
  closedir(dir);
  if (readError != 0) {
    reason = std::strerror(readError);
    return false;
  }
  return true;
}

// Removes one entry of the folder parentFd. A folder is opened with O_NOFOLLOW, so a symbolic
// link (even one swapped in while we work) is unlinked itself and its target is never touched.
bool RemoveEntry(int parentFd, const std::string& name, const std::string& shownPath, std::string& error) {
  const int fd = openat(parentFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  // A plain file, a link or a folder that cannot be opened ends up here. ENOENT counts as success,
  // since the entry is gone either way.
  if (fd < 0) {
    if (unlinkat(parentFd, name.c_str(), 0) == 0 || errno == ENOENT) return true;
    KeepFirst(error, "cannot delete " + shownPath + ": " + std::strerror(errno));
    return false;
  }
  std::vector<std::string> names;
  std::string reason;
  // ListNames closes the descriptor it is given, so it gets a duplicate; fd itself must stay open
  // as the parent for the children below.
  const int listFd = dup(fd);
  bool ok = listFd >= 0 && ListNames(listFd, names, reason);
  if (listFd < 0) reason = std::strerror(errno);
  if (!ok) KeepFirst(error, "cannot read " + shownPath + ": " + reason);
  for (const std::string& child : names)
    if (!RemoveEntry(fd, child, shownPath + "/" + child, error)) ok = false;
  close(fd);
  // The folder goes last and only if its whole content went. A child that fails does not stop its
  // siblings from being tried.
  if (ok && unlinkat(parentFd, name.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT) {
    KeepFirst(error, "cannot delete " + shownPath + ": " + std::strerror(errno));
    ok = false;
  }
  return ok;
}

// A false result has two meanings: with a reason the folder could not be read, without one it
// holds something.
bool IsEmptyFolder(const std::string& path, std::string& reason) {
  std::error_code ec;
  fs::directory_iterator it(path, ec);
  if (ec) {
    reason = ec.message();
    return false;
  }
  return it == fs::directory_iterator();
}

}  // namespace

void DataFolder::Set(const std::string& path) { Override() = path; }

std::string DataFolder::Path() {
  if (!Override().empty()) return MakeAbsolute(Override());
  const std::string fromEnv = Env("BRAWLER_DATA_DIR");
  if (!fromEnv.empty()) return MakeAbsolute(fromEnv);
  // Relative XDG paths are invalid by the XDG rules and are ignored.
  const std::string xdg = Env("XDG_DATA_HOME");
  if (!xdg.empty() && xdg.front() == '/') return MakeAbsolute(xdg + "/" + GameFolderName);
  const std::string home = Home();
  if (home.empty()) return {};
  return MakeAbsolute(home + "/.local/share/" + GameFolderName);
}

// The checks run from harmless to lasting: root and home are refused before anything is created,
// and the marker is written only into a folder just seen to be empty.
bool DataFolder::Ensure(std::string* error) {
  const std::string path = Path();
  if (path.empty())
    return Report(error, "no data folder: no home folder is known; give --data-dir or BRAWLER_DATA_DIR");
  if (IsRootOrHome(path)) return Report(error, "refusing to use " + path + " as the data folder");
  std::error_code ec;
  fs::create_directories(path, ec);
  if (ec) return Report(error, "cannot create data folder " + path + ": " + ec.message());
  if (!fs::is_directory(path, ec)) return Report(error, "cannot create data folder " + path + ": it is not a folder");
  // A folder marked earlier is accepted whatever else it holds, and nothing is written.
  if (HasMarker(path)) return true;
  std::string reason;
  struct stat marker {};
  const std::string markerPath = path + "/" + MarkerName;
  if (lstat(markerPath.c_str(), &marker) == 0) {
    // The folder looks like the game's, but its marker is not a plain file.
    const char* what = S_ISDIR(marker.st_mode) ? "a folder" : S_ISLNK(marker.st_mode) ? "a link" : "not a plain file";
    return Report(error, "data folder " + path + " looks like the game's, but its marker " + markerPath + " is " +
                             what + ", so it is damaged; if this is the game's folder, delete " + markerPath +
                             " and put an empty plain file of that name in its place, then start again");
  }
  if (!IsEmptyFolder(path, reason)) {
    if (!reason.empty()) return Report(error, "cannot read data folder " + path + ": " + reason);
    return Report(error, "data folder " + path + " already holds files but no " + MarkerName +
                             " marker, so it is not the game's; give an empty or new folder");
  }
  if (!AtomicFile::Write(path + "/" + MarkerName, "Brawler Devur data folder\n", &reason))
    return Report(error, "cannot mark data folder " + path + ": " + reason);
  return true;
}

// Root and home are refused before the marker is looked at, so a marker file placed there changes
// nothing.
bool DataFolder::IsOwnFolder(const std::string& path) {
  if (path.empty() || IsRootOrHome(path)) return false;
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
  return HasMarker(path);
}

bool DataFolder::WipeContents(std::string* error) {
  const std::string path = Path();
  if (!IsOwnFolder(path))
    return Report(error, "refusing to wipe '" + path + "': it is not a folder marked as the game's data folder");
  const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Report(error, "cannot open data folder " + path + ": " + std::strerror(errno));
  std::vector<std::string> names;
  std::string reason;
  const int listFd = dup(fd);
  if (listFd < 0 || !ListNames(listFd, names, reason)) {
    if (listFd < 0) reason = std::strerror(errno);
    close(fd);
    return Report(error, "cannot read data folder " + path + ": " + reason);
  }
  bool ok = true;
  std::string firstError;
  for (const std::string& name : names) {
    // The two names are spared at the top level only; RemoveEntry makes no such exception deeper
    // down.
    if (name == MarkerName || name == PrefsFileName) continue;
    if (!RemoveEntry(fd, name, path + "/" + name, firstError)) ok = false;
  }
  close(fd);
  // Entries after a failed one are still deleted, so a false result can leave the folder partly
  // emptied.
  return ok ? true : Report(error, firstError);
}

}  // namespace engine
