#include "platform/services/AnalyticsSink.h"

#include <filesystem>

#include "platform/core/Log.h"

namespace engine {

JsonLinesAnalyticsSink::JsonLinesAnalyticsSink(std::string path) : path_(std::move(path)) {}

void JsonLinesAnalyticsSink::Write(const nlohmann::ordered_json& event) {
  if (failed_) return;
  if (!out_.is_open()) {
    std::error_code ec;
    const auto folder = std::filesystem::path(path_).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    out_.open(path_, std::ios::app | std::ios::binary);
    if (!out_) {
      failed_ = true;
      Log::Error("analytics: " + path_ + " cannot be written; events are dropped");
      return;
    }
  }
  // Invalid UTF-8 in a text is replaced rather than thrown on.
  out_ << event.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
  out_.flush();
}

}  // namespace engine
