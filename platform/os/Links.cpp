/*
 * Checks a link's scheme, records it, and unless headless hands it to a detached xdg-open process.
 * The headless flag and the record share one process-wide state without a lock. EncodeComponent
 * stands apart: it prepares text before a caller puts it into a link.
 */
#include "platform/os/Links.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <string_view>

namespace engine {

namespace {

struct State {
  bool headless = false;
  std::vector<std::string> opened;
};

State& Shared() {
  static State state;
  return state;
}

// Only the text is lowered, so prefix must already be in lower case.
bool StartsWithNoCase(const std::string& text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

// Starts "xdg-open url" detached: a middle child starts the opener and leaves at once, so the
// opener belongs to init and never lingers as a zombie of ours. A close-on-exec pipe tells
// whether the exec itself worked.
bool StartOpener(const std::string& url) {
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return false;
  char program[] = "xdg-open";
  std::string argument = url;
  char* argv[] = {program, argument.data(), nullptr};

  const pid_t middle = fork();
  if (middle < 0) {
    close(pipeFds[0]);
    close(pipeFds[1]);
    return false;
  }
  if (middle == 0) {
    const pid_t opener = fork();
    if (opener == 0) {
      const int devNull = open("/dev/null", O_RDWR);
      if (devNull >= 0) {
        // dup2 copies do not inherit close-on-exec, so these three stay open in the opener while
        // the pipe closes.
        dup2(devNull, STDIN_FILENO);
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
      }
      // A session of its own detaches the opener from our terminal.
      setsid();
      execvp(program, argv);
    }
    // Reached with -1 when the second fork failed and with 0 when execvp returned, which it does
    // only on failure. The middle child has a positive number and skips the write.
    if (opener <= 0) {
      const int error = errno;
      [[maybe_unused]] const ssize_t written = write(pipeFds[1], &error, sizeof error);
    }
    _exit(0);
  }
  // Our own write end must be closed first, or the read below would never see the end of the pipe.
  close(pipeFds[1]);
  int status = 0;
  while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {
  }
  int execError = 0;
  ssize_t got;
  while ((got = read(pipeFds[0], &execError, sizeof execError)) < 0 && errno == EINTR) {
  }
  close(pipeFds[0]);
  // A successful exec closes the last write end, so read gives 0. Bytes mean an error number
  // arrived. Success says the program started, not that it showed the link.
  if (got > 0) {
    std::cerr << "[Links] cannot start xdg-open: " << std::strerror(execError) << "\n";
    return false;
  }
  return true;
}

}  // namespace

bool Links::IsAllowed(const std::string& url) {
  for (char c : url)
    if (std::iscntrl(static_cast<unsigned char>(c))) return false;
  return (StartsWithNoCase(url, "http://") && url.size() > 7) ||
         (StartsWithNoCase(url, "https://") && url.size() > 8) || (StartsWithNoCase(url, "mailto:") && url.size() > 7);
}

bool Links::OpenURL(const std::string& url) {
  if (!IsAllowed(url)) {
    // The link itself is not logged: it may carry personal data.
    std::cerr << "[Links] refused to open a link that is not http://, https:// or mailto:\n";
    return false;
  }
  State& state = Shared();
  // Recorded before the opener starts, so a link stays listed even if the start fails.
  state.opened.push_back(url);
  if (state.headless) return true;
  return StartOpener(url);
}

std::string Links::EncodeComponent(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (alnum || c == '-' || c == '.' || c == '_' || c == '~') {
      out.push_back(c);
    } else {
      out.push_back('%');
      // The high four bits come first: a space, 0x20, becomes "%20". Text is taken byte by byte,
      // so a two-byte UTF-8 letter gives two such groups.
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 15]);
    }
  }
  return out;
}

void Links::SetHeadless(bool headless) { Shared().headless = headless; }

bool Links::IsHeadless() { return Shared().headless; }

const std::vector<std::string>& Links::Opened() { return Shared().opened; }

void Links::ClearOpened() { Shared().opened.clear(); }

}  // namespace engine
