/*
 * Keeps a list of keyed providers and calls them in turn to build the report's sections. Adding a
 * known key swaps its provider in place, so the section keeps its position.
 */
#include "platform/core/RunReport.h"

#include <vector>

#include "platform/core/Log.h"

namespace engine {
namespace {
std::vector<std::pair<std::string, RunReport::Provider>>& Sections() {
  // Made on first use, so sections can be added even during static initialisation.
  static std::vector<std::pair<std::string, RunReport::Provider>> sections;
  return sections;
}
}  // namespace

void RunReport::AddSection(const std::string& key, Provider provider) {
  for (auto& [k, p] : Sections()) {
    if (k == key) {
      p = std::move(provider);
      return;
    }
  }
  Sections().emplace_back(key, std::move(provider));
}

void RunReport::RemoveSection(const std::string& key) {
  std::erase_if(Sections(), [&](const auto& s) { return s.first == key; });
}

nlohmann::ordered_json RunReport::CollectSections() {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  for (auto& [key, provider] : Sections()) {
    try {
      out[key] = provider();
    } catch (const std::exception& e) {
      Log::Error("Report section '" + key + "' failed: " + e.what());
      // A failed section stays in the report as null, and the ones after it are still collected.
      out[key] = nullptr;
    }
  }
  return out;
}

}  // namespace engine
