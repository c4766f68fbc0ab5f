#pragma once

#include <memory>
#include <string>

#include "foundation/ShieldType.h"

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

  /// What every shield kind has: health, the share of each hit it takes (percent) and its time.
  struct ShieldBlock {
    float hp = 0, absorb = 0, workTime = 0;
  };

  // The values of a new record.
  float firstAidHp = 25;
  float antigravityWorkTime = 15;
  /// Gravity scale of the bodies inside an anti-gravity field.
  float gravity = 0;
  float jetWorkTime = 15;
  float amebaHp = 50;
  /// The ameba's chase force factor, its seconds before it explodes by itself and its blast's damage.
  float amebaSpeed = 250;
  float amebaWorkTime = 8;
  float amebaDamage = 90;
  BasicShieldBlock BasicShield;
  LightningShieldBlock LightningShield;
  SpinesShieldBlock SpinesShield;
  MirrorShieldBlock MirrorShield;

  /// The block of that shield kind; a kind outside the four gives nothing.
  bool Shield(Upgrades::ShieldType type, ShieldBlock& out) const {
    switch (type) {
      case Upgrades::ShieldType::basic:
        out = {BasicShield.hp, BasicShield.absorb, BasicShield.workTime};
        return true;
      case Upgrades::ShieldType::shock:
        out = {LightningShield.hp, LightningShield.absorb, LightningShield.workTime};
        return true;
      case Upgrades::ShieldType::thorns:
        out = {SpinesShield.hp, SpinesShield.absorb, SpinesShield.workTime};
        return true;
      case Upgrades::ShieldType::mirror:
        out = {MirrorShield.hp, MirrorShield.absorb, MirrorShield.workTime};
        return true;
    }
    return false;
  }

  /// The designer values from the asset; a new record's values (and a log line) when it is missing or
  /// broken.
  static std::shared_ptr<BoostData> LoadAsset(const std::string& relativePath = AssetPath);

  template <class V>
  void Fields(V& v) {
    v("firstAidHp", firstAidHp);
    v("antigravityWorkTime", antigravityWorkTime);
    v("gravity", gravity);
    v("jetWorkTime", jetWorkTime);
    v("amebaHp", amebaHp);
    v("amebaSpeed", amebaSpeed);
    v("amebaWorkTime", amebaWorkTime);
    v("amebaDamage", amebaDamage);
    v("BasicShield", BasicShield);
    v("LightningShield", LightningShield);
    v("SpinesShield", SpinesShield);
    v("MirrorShield", MirrorShield);
  }
};

}  // namespace Brawler
