/*
 * Finds the assets folder, joins names onto it and reads files whole into strings. The folder is
 * worked out again at each call, so a new root counts from the next path on. File contents come
 * through ReadRegularFile, which gives nothing on failure; ReadText adds the log line.
 */
#include "platform/core/Assets.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>

#include "platform/core/Log.h"

namespace engine {
namespace {
// Built on first use, so a SetRoot made while other statics are being built finds it ready.
std::string& RootOverride() {
  static std::string root;
  return root;
}
}  // namespace

std::string Assets::Root() {
  // The first that is set wins: SetRoot, the environment variable, the built-in default, then
  // "assets" under the working directory. SetRoot("") hands the choice back to the environment.
  if (!RootOverride().empty()) return RootOverride();
  if (const char* env = std::getenv("BRAWLER_ASSETS_DIR"); env && *env) return env;
#ifdef BRAWLER_DEFAULT_ASSETS_DIR
  return BRAWLER_DEFAULT_ASSETS_DIR;
#else
  return "assets";
#endif
}

void Assets::SetRoot(const std::string& folder) { RootOverride() = folder; }

std::string Assets::Path(const std::string& relative) { return Root() + "/" + relative; }

bool Assets::Exists(const std::string& relative) {
  // With an error code, a failed look-up answers false instead of throwing.
  std::error_code ec;
  return std::filesystem::is_regular_file(Path(relative), ec);
}

std::optional<std::string> ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<std::string> {
    if (error) *error = why;
    return std::nullopt;
  };
  // Opened without waiting (a FIFO or a device would block the start for ever) and read only when
  // it is a regular file.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return fail(std::strerror(errno));
  struct stat info {};
  // Asks about the open descriptor, not the path, so the file checked is the file read even if the
  // path is replaced meanwhile.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return fail("not a regular file");
  }
  if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
    close(fd);
    return fail("larger than " + std::to_string(maxBytes) + " bytes");
  }
  std::string text;
  char buffer[1 << 16];
  while (true) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      // Taken before close, which may change errno.
      const std::string why = std::strerror(errno);
      close(fd);
      return fail(why);
    }
    if (got == 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
    // Checked again because a file can grow after fstat, or report size 0 as those in /proc do.
    // With maxBytes 100, 100 bytes pass and 101 are refused.
    if (text.size() > maxBytes) {
      close(fd);
      return fail("larger than " + std::to_string(maxBytes) + " bytes");
    }
  }
  close(fd);
  return text;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  return ReadRegularFile(path, std::numeric_limits<std::size_t>::max(), nullptr);
}

std::optional<std::string> Assets::ReadText(const std::string& relative) {
  auto text = ReadWholeFile(Path(relative));
  if (!text) Log::Error("Asset '" + relative + "' could not be read from " + Root());
  return text;
}

}  // namespace engine
