#pragma once
// Where analytics events end up: one JSON object per event.
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class AnalyticsSink {
 public:
  virtual ~AnalyticsSink() = default;
  virtual void Write(const nlohmann::ordered_json& event) = 0;
};

/// Appends each event as one line of JSON (JSON Lines) to a file, flushed at once so that a crash
/// loses at most the line being written. A file that cannot be opened is reported once and the
/// events are dropped.
class JsonLinesAnalyticsSink : public AnalyticsSink {
 public:
  explicit JsonLinesAnalyticsSink(std::string path);
  void Write(const nlohmann::ordered_json& event) override;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::ofstream out_;
  bool failed_ = false;
};

/// Keeps the events in memory (tests, and a run with no services folder).
class MemoryAnalyticsSink : public AnalyticsSink {
 public:
  void Write(const nlohmann::ordered_json& event) override { events.push_back(event); }
  std::vector<nlohmann::ordered_json> events;
};

}  // namespace engine
