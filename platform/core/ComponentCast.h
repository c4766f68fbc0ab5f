#pragma once
// The type test of the component searches. A dynamic_cast that fails compares type names for every
// class on its way (the type_info of another library may be a different object), so searching a
// hierarchy for a type it mostly lacks is dear. Whether a component's own type is (or derives
// from) the searched type is a fact about the two types: it is remembered, keyed by the two
// type_info objects, and only a component known to be of the type is cast.
#include <cstddef>
#include <cstdint>
#include <typeinfo>

#include "platform/core/Component.h"

namespace engine {

namespace detail {

/// The remembered answers of one thread: an open-addressed table of (searched, own) type pairs.
/// A pair that finds no free place nearby takes the place of one of its neighbours (a game that
/// has run a while asks about more pairs than the table holds; a pair left out was cast each time).
class TypeTestMemo {
 public:
  static constexpr std::size_t kSize = 16384;  // a power of two
  static constexpr std::size_t kProbes = 8;

  /// 1 or 0 when remembered, -1 when not (then `slot` is where Remember puts the pair).
  static int Find(const std::type_info* searched, const std::type_info* own, std::size_t& slot) {
    Entry* table = Table();
    const std::size_t home = Hash(searched, own);
    slot = home;
    for (std::size_t i = 0; i < kProbes; ++i, slot = (slot + 1) & (kSize - 1)) {
      const Entry& e = table[slot];
      if (!e.own) return -1;  // the free place where the pair goes
      if (e.own == own && e.searched == searched) return e.isA ? 1 : 0;
    }
    // No free place: the pair goes over a neighbour, the one its own bits pick.
    slot = (home + ((Mix(searched, own) >> 44) & (kProbes - 1))) & (kSize - 1);
    return -1;
  }
  static void Remember(std::size_t slot, const std::type_info* searched, const std::type_info* own, bool isA) {
    if (slot < kSize) Table()[slot] = {searched, own, isA};
  }

 private:
  struct Entry {
    const std::type_info* searched;
    const std::type_info* own;
    bool isA;
  };
  static Entry* Table() {
    thread_local Entry table[kSize];  // trivially built: zeroes, no guard on each use
    return table;
  }
  static std::uint64_t Mix(const std::type_info* a, const std::type_info* b) {
    return (reinterpret_cast<std::uintptr_t>(a) * 0x9E3779B97F4A7C15ull) ^
           (reinterpret_cast<std::uintptr_t>(b) * 0xC2B2AE3D27D4EB4Full);
  }
  static std::size_t Hash(const std::type_info* a, const std::type_info* b) {
    return static_cast<std::size_t>(Mix(a, b) >> 50) & (kSize - 1);
  }
};

}  // namespace detail

template <class T>
T* ComponentCast(Component* c) {
  if (!c) return nullptr;
  const std::type_info* searched = &typeid(T);
  const std::type_info* own = &typeid(*c);
  std::size_t slot = 0;
  const int known = detail::TypeTestMemo::Find(searched, own, slot);
  if (known == 0) return nullptr;
  T* cast = dynamic_cast<T*>(c);
  if (known < 0) detail::TypeTestMemo::Remember(slot, searched, own, cast != nullptr);
  return cast;
}

}  // namespace engine
