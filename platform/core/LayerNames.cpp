/*
 * Keeps one process-wide table of layer names, built on first use, that Find searches by name and
 * Name indexes by number. Set and Reset change it in place, so a reference taken from Name shows
 * later changes.
 */
#include "platform/core/LayerNames.h"

namespace engine {

std::array<std::string, LayerNames::kCount>& LayerNames::Table() {
  static std::array<std::string, kCount> names = [] {
    std::array<std::string, kCount> defaults;
    defaults[0] = "Default";
    defaults[2] = "Ignore Raycast";
    return defaults;
  }();
  return names;
}

int LayerNames::Find(std::string_view name) {
  // Unnamed layers hold an empty string, so without this test an empty name would match the first
  // of them.
  if (name.empty()) return -1;
  const auto& names = Table();
  for (int i = 0; i < kCount; ++i)
    if (names[static_cast<size_t>(i)] == name) return i;
  return -1;
}

const std::string& LayerNames::Name(int layer) {
  static const std::string none;
  return layer >= 0 && layer < kCount ? Table()[static_cast<size_t>(layer)] : none;
}

void LayerNames::Set(int layer, std::string name) {
  if (layer >= 0 && layer < kCount) Table()[static_cast<size_t>(layer)] = std::move(name);
}

void LayerNames::Reset() {
  auto& names = Table();
  names.fill({});
  names[0] = "Default";
  names[2] = "Ignore Raycast";
}

}  // namespace engine
