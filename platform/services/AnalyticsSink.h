#pragma once
// Where analytics events end up: one JSON object per event.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

class AnalyticsSink {
 public:
  virtual ~AnalyticsSink() = default;
  virtual void Write(const nlohmann::ordered_json& event) = 0;
};

/// Appends each event as one line of JSON (JSON Lines) to a file, flushed at once so that a crash
/// loses at most the line being written. Only a regular file is written: a link (never followed out
/// of its folder), a FIFO or anything else in its place, or a file that cannot be opened, is reported
/// once and the events are dropped.
class JsonLinesAnalyticsSink : public AnalyticsSink {
 public:
  explicit JsonLinesAnalyticsSink(std::string path);
  ~JsonLinesAnalyticsSink() override;
  JsonLinesAnalyticsSink(const JsonLinesAnalyticsSink&) = delete;
  JsonLinesAnalyticsSink& operator=(const JsonLinesAnalyticsSink&) = delete;
  void Write(const nlohmann::ordered_json& event) override;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  int fd_ = -1;
  bool failed_ = false;
};

/// Keeps the events in memory (tests, and a run with no services folder).
class MemoryAnalyticsSink : public AnalyticsSink {
 public:
  void Write(const nlohmann::ordered_json& event) override { events.push_back(event); }
  std::vector<nlohmann::ordered_json> events;
};

}  // namespace engine
