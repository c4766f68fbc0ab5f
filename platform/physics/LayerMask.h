#pragma once
// Physics layers (0..31) and masks of them. Layer names come from the physics settings (data); the
// table always knows "Default" (0) and "Ignore Raycast" (2) unless the data renames them.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/JsonField.h"

namespace engine {

struct LayerMask {
  static constexpr int kLayerCount = 32;

  int value = 0;

  constexpr LayerMask() = default;
  constexpr LayerMask(int bits) : value(bits) {}
  constexpr operator int() const { return value; }

  /// The mask of the named layers. Unknown names add nothing and are logged.
  template <class... Names>
  static int GetMask(const Names&... names) {
    return GetMaskOf({std::string_view(names)...});
  }
  static int GetMaskOf(std::initializer_list<std::string_view> names);
  static int GetMaskOf(const std::vector<std::string>& names);
  /// The layer of that name, or -1.
  static int NameToLayer(std::string_view name);
  /// The name of a layer, or "" for an unnamed or out-of-range one.
  static std::string LayerToName(int layer);
  /// Whether `layer` (0..31) is in `mask`.
  static constexpr bool Contains(int mask, int layer) {
    return layer >= 0 && layer < kLayerCount && ((static_cast<uint32_t>(mask) >> layer) & 1u) != 0;
  }
};

/// A mask in data is either its bits as an integer or a list of layer names.
template <>
struct JsonField<LayerMask> {
  static void Write(nlohmann::ordered_json& j, const LayerMask& m) { j = m.value; }
  static void Read(const nlohmann::ordered_json& j, LayerMask& m, const std::string& path);
};

}  // namespace engine
