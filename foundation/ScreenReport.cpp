/*
 * Keeps one process-wide list of keyed providers and calls them when the section is asked for, so
 * the report shows the values of that moment.
 */
#include "foundation/ScreenReport.h"

#include <utility>
#include <vector>

namespace Brawler {

namespace {
std::vector<std::pair<std::string, engine::RunReport::Provider>>& Parts() {
  // Built on first use, so a part may be added even while other static objects are still being
  // initialised.
  static std::vector<std::pair<std::string, engine::RunReport::Provider>> parts;
  return parts;
}
}  // namespace

void ScreenReport::AddPart(const std::string& key, engine::RunReport::Provider provider) {
  for (auto& part : Parts())
    if (part.first == key) {
      // A replaced part keeps its place in the order.
      part.second = std::move(provider);
      return;
    }
  Parts().emplace_back(key, std::move(provider));
  engine::RunReport::AddSection("screen", [] { return Section(); });
}

void ScreenReport::RemovePart(const std::string& key) {
  auto& parts = Parts();
  for (auto it = parts.begin(); it != parts.end(); ++it)
    if (it->first == key) {
      parts.erase(it);
      break;
    }
}

nlohmann::ordered_json ScreenReport::Section() {
  nlohmann::ordered_json section = nlohmann::ordered_json::object();
  // A part with an empty provider still appears, as a JSON null.
  for (const auto& [key, provider] : Parts()) section[key] = provider ? provider() : nullptr;
  return section;
}

}  // namespace Brawler
