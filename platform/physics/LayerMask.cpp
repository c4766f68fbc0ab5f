/*
 * Turns layer names into numbers and bit masks, and reads masks from JSON. Names are looked up in
 * the physics world when there is one, otherwise among the default names, so lookups work without
 * a world. GetMaskOf warns about an unknown name and skips it, while Read throws an error with the
 * path of the bad element.
 */
#include "platform/physics/LayerMask.h"

#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

int LayerMask::NameToLayer(std::string_view name) {
  if (name.empty()) return -1;
  if (PhysicsWorld* world = PhysicsWorld::Find()) return world->NameToLayer(name);
  for (int layer = 0; layer < kLayerCount; ++layer)
    if (PhysicsWorld::DefaultLayerName(layer) == name) return layer;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= kLayerCount) return {};
  if (PhysicsWorld* world = PhysicsWorld::Find()) return world->LayerToName(layer);
  return PhysicsWorld::DefaultLayerName(layer);
}

int LayerMask::GetMaskOf(std::initializer_list<std::string_view> names) {
  // Bits are gathered unsigned so that layer 31 can be shifted into the top bit; the resulting
  // mask is then a negative int.
  uint32_t bits = 0;
  for (std::string_view name : names) {
    int layer = NameToLayer(name);
    if (layer < 0) {
      Log::Warning("LayerMask: no layer is named \"" + std::string(name) + "\"");
      continue;
    }
    bits |= 1u << layer;
  }
  return static_cast<int>(bits);
}

int LayerMask::GetMaskOf(const std::vector<std::string>& names) {
  uint32_t bits = 0;
  for (const std::string& name : names) bits |= static_cast<uint32_t>(GetMaskOf({std::string_view(name)}));
  return static_cast<int>(bits);
}

void JsonField<LayerMask>::Read(const nlohmann::ordered_json& j, LayerMask& m, const std::string& path) {
  if (j.is_number_integer()) {
    // Both spellings of a full mask are accepted: 4294967295 arrives unsigned and becomes -1, the
    // same value as a signed -1. Each branch checks its own range before narrowing.
    if (j.is_number_unsigned()) {
      uint64_t v = j.get<uint64_t>();
      if (v > 0xFFFFFFFFull) throw RecordError(path, "a layer mask has 32 bits");
      m.value = static_cast<int>(static_cast<uint32_t>(v));
    } else {
      int64_t v = j.get<int64_t>();
      if (v < INT32_MIN || v > INT32_MAX) throw RecordError(path, "a layer mask has 32 bits");
      m.value = static_cast<int>(v);
    }
    return;
  }
  if (!j.is_array()) throw RecordError(path, "expected a layer mask (an integer or a list of layer names)");
  // The mask is assigned only after the whole list has been read, so an error leaves m unchanged.
  // An empty list gives 0, and a repeated name sets the same bit again.
  uint32_t bits = 0;
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_string()) throw RecordError(detail::ElementPath(path, i), "expected a layer name");
    const std::string name = j[i].get<std::string>();
    int layer = LayerMask::NameToLayer(name);
    if (layer < 0) throw RecordError(detail::ElementPath(path, i), "no layer is named \"" + name + "\"");
    bits |= 1u << layer;
  }
  m.value = static_cast<int>(bits);
}

}  // namespace engine
