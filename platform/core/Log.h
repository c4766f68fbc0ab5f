#pragma once
// The engine's log: one line per entry on standard error, or into a sink that a test installs.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Write(LogLevel level, std::string_view message);

  /// Replaces where lines go (nullptr restores standard error). Returns the previous sink.
  static Sink SetSink(Sink sink);
  /// Entries below this level are dropped (default: Info, everything is written).
  static void SetMinimumLevel(LogLevel level);
};

/// Collects log lines while it lives; tests use it to check what was logged.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::string& text() const { return text_; }
  bool Contains(std::string_view fragment) const { return text_.find(fragment) != std::string::npos; }
  int count() const { return count_; }

 private:
  Log::Sink previous_;
  std::string text_;
  int count_ = 0;
};

}  // namespace engine
