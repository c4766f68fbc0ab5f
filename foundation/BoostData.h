#pragma once

#include <memory>
#include <string>

namespace Brawler {

/// The pick-up tuning asset ("Settings/BoostData.json"): the base values of the boosts, the first-aid
/// kit and the four shields, to which the upgrades add.
struct BoostData {
  static constexpr const char* AssetPath = "Settings/BoostData.json";

  struct BasicShieldBlock {
    float hp = 0, absorb = 0, workTime = 0;
    template <class V>
    void Fields(V& v) {
      v("hp", hp);
      v("absorb", absorb);
      v("workTime", workTime);
    }
  };
  struct LightningShieldBlock {
    float hp = 0, absorb = 0, workTime = 0, force = 0, damage = 0;
    template <class V>
    void Fields(V& v) {
      v("hp", hp);
      v("absorb", absorb);
      v("workTime", workTime);
      v("force", force);
      v("damage", damage);
    }
  };
  struct SpinesShieldBlock {
    float hp = 0, distance = 0, absorb = 0, workTime = 0, damage = 0;
    template <class V>
    void Fields(V& v) {
      v("hp", hp);
      v("distance", distance);
      v("absorb", absorb);
      v("workTime", workTime);
      v("damage", damage);
    }
  };
  struct MirrorShieldBlock {
    float hp = 0, absorb = 0, workTime = 0, force = 0, reflection = 0;
    template <class V>
    void Fields(V& v) {
      v("hp", hp);
      v("absorb", absorb);
      v("workTime", workTime);
      v("force", force);
      v("reflection", reflection);
    }
  };

  float firstAidHp = 0;
  float antigravityWorkTime = 0;
  float jetWorkTime = 0;
  float amebaHp = 0;
  BasicShieldBlock BasicShield;
  LightningShieldBlock LightningShield;
  SpinesShieldBlock SpinesShield;
  MirrorShieldBlock MirrorShield;

  /// The designer values from the asset; zeros (and a log line) when it is missing or broken.
  static std::shared_ptr<BoostData> LoadAsset(const std::string& relativePath = AssetPath);

  template <class V>
  void Fields(V& v) {
    v("firstAidHp", firstAidHp);
    v("antigravityWorkTime", antigravityWorkTime);
    v("jetWorkTime", jetWorkTime);
    v("amebaHp", amebaHp);
    v("BasicShield", BasicShield);
    v("LightningShield", LightningShield);
    v("SpinesShield", SpinesShield);
    v("MirrorShield", MirrorShield);
  }
};

}  // namespace Brawler
