/*
 * Sends each entry that reaches the minimum level to the installed sink, or to standard error when
 * there is none. The level and the sink are shared state behind one mutex, and LogCapture works by
 * swapping the sink for its lifetime.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {
std::mutex& LogMutex() {
  static std::mutex m;
  return m;
}
Log::Sink& CurrentSink() {
  static Log::Sink sink;
  return sink;
}
LogLevel& MinimumLevel() {
  static LogLevel level = LogLevel::Info;
  return level;
}
const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}
}  // namespace

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
  // The sink is copied under the lock and called after its release, so a sink may itself log or
  // call SetSink without deadlocking on the mutex.
  Sink sink;
  {
    std::lock_guard lock(LogMutex());
    if (level < MinimumLevel()) return;
    sink = CurrentSink();
  }
  if (sink) {
    sink(level, message);
    return;
  }
  std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
}

Log::Sink Log::SetSink(Sink sink) {
  std::lock_guard lock(LogMutex());
  Sink previous = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return previous;
}

void Log::SetMinimumLevel(LogLevel level) {
  std::lock_guard lock(LogMutex());
  MinimumLevel() = level;
}

LogCapture::LogCapture() {
  previous_ = Log::SetSink([this](LogLevel level, std::string_view message) {
    text_ += LevelName(level);
    text_ += ": ";
    text_.append(message);
    text_ += '\n';
    ++count_;
  });
}

// Nested captures must end in reverse order of creation, since each puts back the sink it found.
LogCapture::~LogCapture() { Log::SetSink(std::move(previous_)); }

}  // namespace engine
