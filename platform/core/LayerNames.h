#pragma once
// The names of the 32 object layers, so that data can write a layer by name ("Ground", "body") as
// well as by number. The physics world fills them in from its settings; layer 0 is "Default" and
// layer 2 "Ignore Raycast" until told otherwise.
#include <array>
#include <string>
#include <string_view>

#include "platform/core/JsonField.h"

namespace engine {

class LayerNames {
 public:
  static constexpr int kCount = 32;
  /// The layer with that name, or -1.
  static int Find(std::string_view name);
  static const std::string& Name(int layer);
  /// Names a layer (an empty name unnames it); layers out of range are ignored.
  static void Set(int layer, std::string name);
  /// Back to the two default names.
  static void Reset();

 private:
  static std::array<std::string, kCount>& Table();
};

/// A layer number that data writes by name or number; it converts to and from int.
struct LayerIndex {
  int value = 0;
  LayerIndex() = default;
  LayerIndex(int layer) : value(layer) {}
  operator int() const { return value; }
};

template <>
struct JsonField<LayerIndex> {
  static void Write(nlohmann::ordered_json& j, LayerIndex layer) { j = layer.value; }
  static void Read(const nlohmann::ordered_json& j, LayerIndex& layer, const std::string& path) {
    if (j.is_string()) {
      const int found = LayerNames::Find(j.get_ref<const std::string&>());
      if (found < 0) throw RecordError(path, "no layer is named \"" + j.get<std::string>() + "\"");
      layer.value = found;
      return;
    }
    JsonField<int>::Read(j, layer.value, path);
  }
};

}  // namespace engine
