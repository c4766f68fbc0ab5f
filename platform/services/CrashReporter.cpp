/*
 * Records crashes as text files and non-fatal errors as JSON lines. Switching collection on copies
 * the folder into a static buffer and installs signal and terminate handlers, which share
 * WriteFatalReport; component exceptions go to RecordNonFatal. CheckAndFixDependencies makes the
 * folder and has to succeed first, because switching on does not create it. Switching off puts the
 * earlier handlers back.
 */
#include "platform/services/CrashReporter.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/ServicesFolder.h"
#include "platform/services/ServicesModule.h"

namespace engine {

namespace {

// What the handlers need, laid out before any crash: they may not allocate.
constexpr int FatalSignals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS};
// An empty string here means that no fatal report is written.
char reportFolder[1024] = {0};
// Allows one fatal report until collection is switched on again. It is set before the writing
// starts, so a crash during the report does not begin another.
volatile sig_atomic_t reportWritten = 0;
// Entry i belongs to FatalSignals[i], in both InstallHandlers and RemoveHandlers.
struct sigaction previousActions[sizeof(FatalSignals) / sizeof(FatalSignals[0])];
std::terminate_handler previousTerminate = nullptr;
char altStack[64 * 1024];

const char* SignalName(int sig) {
  switch (sig) {
    case SIGSEGV:
      return "SIGSEGV";
    case SIGABRT:
      return "SIGABRT";
    case SIGFPE:
      return "SIGFPE";
    case SIGILL:
      return "SIGILL";
    case SIGBUS:
      return "SIGBUS";
    default:
      return "signal";
  }
}

// Decimal text of a non-negative number into buf (at least 24 bytes); returns its length.
size_t Decimal(long long value, char* buf) {
  // Digits come out last first and are then reversed: 305 is gathered as 5, 0, 3. The do loop
  // gives "0" for zero, and negative values count as 0. No terminating zero is added; callers do
  // that.
  char tmp[24];
  size_t n = 0;
  if (value < 0) value = 0;
  do {
    tmp[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0 && n < sizeof(tmp));
  for (size_t i = 0; i < n; ++i) buf[i] = tmp[n - 1 - i];
  return n;
}

// Uses plain write, which a signal handler may call, unlike stdio. It resumes after partial or
// interrupted writes and gives up quietly on other errors, as nobody could be told.
void Put(int fd, const char* text) {
  size_t left = std::strlen(text);
  while (left > 0) {
    const ssize_t n = ::write(fd, text, left);
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      return;
    }
    text += n;
    left -= static_cast<size_t>(n);
  }
}

void PutNumber(int fd, long long value) {
  char buf[24];
  const size_t n = Decimal(value, buf);
  buf[n] = 0;
  Put(fd, buf);
}

// Writes "crash-<seconds>-<pid>.txt" with the cause and a backtrace. Async-signal-safe but for the
// backtrace, whose library is loaded beforehand.
void WriteFatalReport(const char* cause, const char* detail) {
  if (reportWritten || reportFolder[0] == 0) return;
  reportWritten = 1;
  char path[1200];
  size_t at = 0;
  // The 64 bytes kept back hold the rest of the name: 7 for "/crash-", up to 19 for the seconds, a
  // dash, up to 10 for the pid, 4 for ".txt" and the final zero, 42 in all.
  for (const char* p = reportFolder; *p && at < sizeof(path) - 64; ++p) path[at++] = *p;
  const char* stem = "/crash-";
  for (const char* p = stem; *p; ++p) path[at++] = *p;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  at += Decimal(now.tv_sec, path + at);
  path[at++] = '-';
  at += Decimal(::getpid(), path + at);
  for (const char* p = ".txt"; *p; ++p) path[at++] = *p;
  path[at] = 0;
  const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return;
  Put(fd, "fatal: ");
  Put(fd, cause);
  if (detail && *detail) {
    Put(fd, " ");
    Put(fd, detail);
  }
  Put(fd, "\npid: ");
  PutNumber(fd, ::getpid());
  Put(fd, "\ntime: ");
  PutNumber(fd, now.tv_sec);
  Put(fd, "\nbacktrace:\n");
  void* frames[64];
  const int count = backtrace(frames, 64);
  // This variant writes straight to the descriptor; backtrace_symbols would allocate its result.
  backtrace_symbols_fd(frames, count, fd);
  ::close(fd);
}

void OnFatalSignal(int sig) {
  // Builds the number in brackets without printf: for signal 11, n is 3 after the digits, and the
  // text becomes "(11)".
  char detail[48] = "(";
  size_t n = 1 + Decimal(sig, detail + 1);
  detail[n++] = ')';
  detail[n] = 0;
  char cause[32] = "signal ";
  std::strncat(cause, SignalName(sig), sizeof(cause) - std::strlen(cause) - 1);
  WriteFatalReport(cause, detail);
  // The default action (a core, the exit status of the signal) follows, as without the report.
  signal(sig, SIG_DFL);
  // The signal is blocked while its handler runs, so the raised one waits and ends the process
  // once this returns.
  raise(sig);
}

void OnTerminate() {
  std::string what = "unknown";
  if (std::exception_ptr e = std::current_exception()) {
    // Rethrowing is the way to reach the exception's type and message from an exception_ptr.
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& ex) {
      what = ex.what();
    } catch (...) {
      what = "of an unknown type";
    }
  } else {
    what = "none (std::terminate called)";
  }
  WriteFatalReport("uncaught exception:", what.c_str());
  // The comparison keeps this handler from calling itself without end.
  if (previousTerminate && previousTerminate != &OnTerminate) previousTerminate();
  // abort raises SIGABRT, which reaches OnFatalSignal when it is installed; reportWritten then
  // prevents a second report over this one.
  std::abort();
}

}  // namespace

CrashReporter& CrashReporter::Instance() {
  static CrashReporter reporter;
  return reporter;
}

// A folder that was set wins over the services folder; an empty result means there is no place for
// reports.
std::string CrashReporter::Folder() const {
  if (!folder_.empty()) return folder_;
  const std::string services = ServicesFolder::Path();
  return services.empty() ? std::string() : services + "/crashes";
}

void CrashReporter::SetFolder(const std::string& folder) { folder_ = folder; }

CrashReporterStatus CrashReporter::CheckAndFixDependencies() {
  const std::string folder = Folder();
  if (folder.empty()) return {false, "no crash folder (no services folder)"};
  // The longest path that fits is 1023 characters, leaving one byte for the final zero.
  if (folder.size() >= sizeof(reportFolder)) return {false, "the crash folder's path is too long"};
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (!std::filesystem::is_directory(folder, ec))
    return {false, "the crash folder " + folder + " could not be made" + (ec ? ": " + ec.message() : "")};
  // Creating a file in a folder takes both write and search permission.
  if (::access(folder.c_str(), W_OK | X_OK) != 0)
    return {false, "the crash folder " + folder + " is not writable: " + std::strerror(errno)};
  return {true, "Available"};
}

// The check itself runs at once; only the answer is posted, when a services module exists.
// Otherwise done is called before this returns.
void CrashReporter::CheckAndFixDependenciesAsync(std::function<void(const CrashReporterStatus&)> done) {
  CrashReporterStatus status = CheckAndFixDependencies();
  if (!done) return;
  if (ServicesModule* services = ServicesModule::Find())
    services->events().Post([done = std::move(done), status] { done(status); });
  else
    done(status);
}

void CrashReporter::SetCrashCollectionEnabled(bool on) {
  // A repeated call changes nothing, so a folder set while collection is on reaches the fatal
  // reports only after switching off and on. RecordNonFatal asks for the folder each time.
  if (on == enabled_) return;
  enabled_ = on;
  if (on) {
    const std::string folder = Folder();
    // Must be filled before the handlers go in, since they read it. The last byte is never written
    // and stays zero, so the text is always terminated.
    std::strncpy(reportFolder, folder.c_str(), sizeof(reportFolder) - 1);
    reportWritten = 0;
    nonFatalWritten_ = 0;
    nonFatalDropped_ = 0;
    InstallHandlers();
    Engine::onComponentException = [this](const std::string& where, const std::string& what) {
      RecordNonFatal(where, what);
    };
  } else {
    RemoveHandlers();
    Engine::onComponentException = nullptr;
    reportFolder[0] = 0;
  }
}

void CrashReporter::InstallHandlers() {
  // A second installation would save our own handlers as the previous ones, and RemoveHandlers
  // could not bring back the real ones.
  if (handlersInstalled_) return;
  // backtrace loads its unwinder on first use: done here, not in a handler.
  void* warm[2];
  backtrace(warm, 2);
  stack_t stack{};
  stack.ss_sp = altStack;
  stack.ss_size = sizeof(altStack);
  sigaltstack(&stack, nullptr);  // a stack overflow still gets its report
  for (size_t i = 0; i < std::size(FatalSignals); ++i) {
    struct sigaction action {};
    action.sa_handler = &OnFatalSignal;
    sigemptyset(&action.sa_mask);
    // SA_ONSTACK runs the handler on altStack, as the normal stack may be used up. SA_RESETHAND
    // restores the default action on entry, so the same signal is not handled twice.
    action.sa_flags = SA_ONSTACK | SA_RESETHAND;
    sigaction(FatalSignals[i], &action, &previousActions[i]);
  }
  previousTerminate = std::set_terminate(&OnTerminate);
  handlersInstalled_ = true;
}

void CrashReporter::RemoveHandlers() {
  if (!handlersInstalled_) return;
  for (size_t i = 0; i < std::size(FatalSignals); ++i) sigaction(FatalSignals[i], &previousActions[i], nullptr);
  std::set_terminate(previousTerminate);
  handlersInstalled_ = false;
}

// Returns false when collection is off, the run's limit is reached or the stream has failed.
bool CrashReporter::RecordNonFatal(const std::string& where, const std::string& what) {
  if (!enabled_) return false;
  if (nonFatalWritten_ >= MaxNonFatalPerRun) {
    ++nonFatalDropped_;
    return false;
  }
  const std::string path = Folder() + "/nonfatal.jsonl";
  nlohmann::ordered_json line;
  line["time"] = static_cast<long long>(std::time(nullptr));
  line["pid"] = static_cast<long long>(::getpid());
  line["where"] = where;
  line["what"] = what;
  // Counted before the write, so failed attempts use up the limit too. The report that reaches it
  // carries the note, telling a reader why the list ends there.
  ++nonFatalWritten_;
  if (nonFatalWritten_ == MaxNonFatalPerRun) line["note"] = "the run's last non-fatal report; later ones are dropped";
  std::ofstream out(path, std::ios::app | std::ios::binary);
  out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  if (!out) {
    Log::Warning("crash reports: the non-fatal report could not be written to " + path);
    return false;
  }
  if (debugLog_) Log::Info("crash reports: non-fatal report of " + where + ": " + what);
  return true;
}

}  // namespace engine
