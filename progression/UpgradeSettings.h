#pragma once
namespace Brawler {
struct UpgradeSettings {
  template <class V>
  void Fields(V& /*v*/) {}
};
}  // namespace Brawler
