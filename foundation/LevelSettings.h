#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/EnumNames.h"
#include "foundation/ShieldType.h"
#include "foundation/UpgradeSettings.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/DateTime.h"
#include "platform/core/Math.h"
#include "platform/core/MathJson.h"

namespace Brawler {

/// Effects of a mid-game respawn in deathmatch.
struct DMSpawnEffects {
  engine::PrefabRef midGameSpawn;
  engine::PrefabRef midGameSpawnFlash;
  template <class V>
  void Fields(V& v) {
    v("midGameSpawn", midGameSpawn);
    v("midGameSpawnFlash", midGameSpawnFlash);
  }
};

/// The aiming line.
struct AimSettings {
  float margin = 0;
  std::string material;
  float width = 0;
  std::vector<engine::Color> color;  // the line's colour gradient, start to end
  template <class V>
  void Fields(V& v) {
    v("margin", margin);
    v("material", material);
    v("width", width);
    v("color", color);
  }
};

/// The kinds of reminder the game schedules.
enum class NotificationType : int { chest = 0, quest = 1, roulette = 2 };

/// Texts of sharing and notifications, and the timers of the three reminders.
struct Notifications {
  /// Schedules a reminder (the notification front end, filled in by start-up); unset does nothing.
  static inline std::function<void(NotificationType, engine::DateTime)> addNotification;

  /// Store now + `delayMinutes` as the daily gift's, the next quests' or the free spin's ready time,
  /// save the profile and send the reminder as a placeholder that never fires: the next pass to the
  /// background schedules it for the stored time.
  void ChestNotification(int delayMinutes) const;
  void QuestNotification(int delayMinutes) const;
  void RouletteReady(int delayMinutes) const;
  /// A random share text, two line breaks and `facebookLinkText` of the active tuning asset.
  std::string GetShareWinText() const;
  std::string GetShareLoseText() const;

  std::vector<std::string> shareWinText;
  std::vector<std::string> shareLoseText;
  std::string title;
  std::string rouletteReady;
  std::string chestReady;
  std::string dailyQuestReady;
  template <class V>
  void Fields(V& v) {
    v("shareWinText", shareWinText);
    v("shareLoseText", shareLoseText);
    v("title", title);
    v("rouletteReady", rouletteReady);
    v("chestReady", chestReady);
    v("dailyQuestReady", dailyQuestReady);
  }
};

/// Tuning of the hero specials.
struct SpecialSetup {
  int hitsToBlock = 0;
  engine::PrefabRef wwShield;
  float shieldAbsorb = 0, shieldHealth = 0, healthToEnable = 0;
  engine::PrefabRef shield, shieldHit;
  float damage = 0, rate = 0, timeEnabled = 0;
  engine::PrefabRef witcherShieldPrefab;
  float witcherHealthBonus = 0, witcherShieldTime = 0, raycastLength = 0, harleyHitCooldown = 0, hammerLiveTime = 0;
  engine::PrefabRef harleyGround, harleyHit, teleport, portalExpl;
  float rickMoveTime = 0;
  int cyclesToCheck = 0;
  float hpToHeal = 0, healDeltaTime = 0, jackStartDelay = 0, jackShootDelay = 0, jackShootSpeed = 0;
  template <class V>
  void Fields(V& v) {
    v("hitsToBlock", hitsToBlock);
    v("wwShield", wwShield);
    v("shieldAbsorb", shieldAbsorb);
    v("shieldHealth", shieldHealth);
    v("healthToEnable", healthToEnable);
    v("shield", shield);
    v("shieldHit", shieldHit);
    v("damage", damage);
    v("rate", rate);
    v("timeEnabled", timeEnabled);
    v("witcherShieldPrefab", witcherShieldPrefab);
    v("witcherHealthBonus", witcherHealthBonus);
    v("witcherShieldTime", witcherShieldTime);
    v("raycastLength", raycastLength);
    v("harleyHitCooldown", harleyHitCooldown);
    v("hammerLiveTime", hammerLiveTime);
    v("harleyGround", harleyGround);
    v("harleyHit", harleyHit);
    v("teleport", teleport);
    v("portalExpl", portalExpl);
    v("rickMoveTime", rickMoveTime);
    v("cyclesToCheck", cyclesToCheck);
    v("hpToHeal", hpToHeal);
    v("healDeltaTime", healDeltaTime);
    v("jackStartDelay", jackStartDelay);
    v("jackShootDelay", jackShootDelay);
    v("jackShootSpeed", jackShootSpeed);
  }
};

/// The physics layers and masks. A mask is a 32-bit set of layers, a layer a number 0 to 31.
struct LayerSetup {
  uint32_t bodyLayerMask = 0;
  int bodyLayer = 0, enemyBodyLayer = 0, secondBodyLayer = 0, secondEnemyBodyLayer = 0;
  uint32_t bulletsLayerMask = 0;
  int playerBulletLayer = 0, enemyBulletLayer = 0, secondPlayerBulletLayer = 0, secondEnemyBulletLayer = 0;
  int turretBulletLayer = 0, shieldLayer = 0;
  uint32_t walkableLayer = 0;
  template <class V>
  void Fields(V& v) {
    v("bodyLayerMask", bodyLayerMask);
    v("bodyLayer", bodyLayer);
    v("enemyBodyLayer", enemyBodyLayer);
    v("secondBodyLayer", secondBodyLayer);
    v("secondEnemyBodyLayer", secondEnemyBodyLayer);
    v("bulletsLayerMask", bulletsLayerMask);
    v("playerBulletLayer", playerBulletLayer);
    v("enemyBulletLayer", enemyBulletLayer);
    v("secondPlayerBulletLayer", secondPlayerBulletLayer);
    v("secondEnemyBulletLayer", secondEnemyBulletLayer);
    v("turretBulletLayer", turretBulletLayer);
    v("shieldLayer", shieldLayer);
    v("walkableLayer", walkableLayer);
  }
};

/// The effect object of each shield type.
struct ShieldEffects {
  struct Entry {
    Upgrades::ShieldType type = Upgrades::ShieldType::basic;
    engine::PrefabRef shield;
    template <class V>
    void Fields(V& v) {
      v("type", type);
      v("shield", shield);
    }
  };
  std::vector<Entry> shieldEffects;
  template <class V>
  void Fields(V& v) {
    v("shieldEffects", shieldEffects);
  }
};

/// The level lists of bot matches.
struct BotLevels {
  bool random = false;
  std::vector<std::string> levelNames;
  std::vector<std::string> easeLevelNames;
  template <class V>
  void Fields(V& v) {
    v("random", random);
    v("levelNames", levelNames);
    v("easeLevelNames", easeLevelNames);
  }
};

/// A list of arenas.
struct LevelPack {
  bool random = false;
  std::vector<std::string> sceneNames;
  template <class V>
  void Fields(V& v) {
    v("random", random);
    v("sceneNames", sceneNames);
  }
};

/// The global tuning asset; its values are designer data in "Settings/LevelSettings.json".
struct LevelSettings {
  static constexpr const char* AssetPath = "Settings/LevelSettings.json";

  std::string testLevel;
  float notchOffset = 0;
  float inetCheckTime = 0;
  float timeOutTime = 0;
  bool jsonSaves = false;
  DMSpawnEffects _playerSpawnEffects;
  DMSpawnEffects _enemySpawnEffects;
  engine::PrefabRef healthUI;
  std::vector<int> deathMatchPoints;
  float deathMatchTime = 0;
  float roundTime = 60;
  float energyCheckTime = 0;
  float coinAnimationTime = 0;
  float soulAnimationTime = 0;
  float delayBeforeSceneLoad = 0;
  int effectsForScreenshot1 = 0;
  int effectsForScreenshot2 = 0;
  float disableGunTime = 0;
  float trampolineCooldown = 0;
  engine::PrefabRef healEffect;
  engine::PrefabRef damageEffect;
  BotLevels botLevels;
  LevelPack pvpLevels;
  /// The arenas of deathmatches against bots (the level pick's list in a deathmatch session).
  LevelPack deathmatchLevels;
  float timeToLoadSingle = 0;
  std::string OverallMultiVersion;
  bool changeRate = false;
  int sendRate = 0;
  int sendRateOnSerialize = 0;
  bool showPing = false;
  float networkTimeOut = 0;
  float distanceToCheck = 0;
  float assistAngle = 0;
  AimSettings aimSettings;
  float punchDamage = 0;
  float punchDeathForce = 0;
  engine::PrefabRef punchEffect;
  float punchForce = 0;
  engine::Vector2 dropGunForce;
  float dropChance = 0;
  float takeCooldown = 0;
  float knuckleRadius = 0;
  float meleeCooldown = 0;
  float charStopTimer = 0;
  std::string facebookLinkText;
  std::string instagramText;
  Notifications notifications;
  SpecialSetup specials;
  LayerSetup layerMask;
  std::shared_ptr<Upgrades::UpgradeSettings> upgradeSettings;  // "Settings/UpgradeSettings.json" unless given here
  ShieldEffects shieldEffects;

  /// The round time of the current session: deathMatchTime in a deathmatch, else roundTime.
  float GetRoundTime() const;
  const DMSpawnEffects& GetSpawnEffects(bool player) const { return player ? _playerSpawnEffects : _enemySpawnEffects; }

  /// The designer values from the asset; the defaults (and a log line) when it is missing or broken.
  static std::shared_ptr<LevelSettings> LoadAsset(const std::string& relativePath = AssetPath);

  /// The tuning asset the running game uses, as start-up provides it; null when none is provided.
  static LevelSettings* Active() { return activeSource ? activeSource() : nullptr; }
  /// Filled in by start-up: where Active() finds the running tuning asset.
  static inline std::function<LevelSettings*()> activeSource;

  template <class V>
  void Fields(V& v) {
    v("testLevel", testLevel);
    v("notchOffset", notchOffset);
    v("inetCheckTime", inetCheckTime);
    v("timeOutTime", timeOutTime);
    v("jsonSaves", jsonSaves);
    v("_playerSpawnEffects", _playerSpawnEffects);
    v("_enemySpawnEffects", _enemySpawnEffects);
    v("healthUI", healthUI);
    v("deathMatchPoints", deathMatchPoints);
    v("deathMatchTime", deathMatchTime);
    v("roundTime", roundTime);
    v("energyCheckTime", energyCheckTime);
    v("coinAnimationTime", coinAnimationTime);
    v("soulAnimationTime", soulAnimationTime);
    v("delayBeforeSceneLoad", delayBeforeSceneLoad);
    v("effectsForScreenshot1", effectsForScreenshot1);
    v("effectsForScreenshot2", effectsForScreenshot2);
    v("disableGunTime", disableGunTime);
    v("trampolineCooldown", trampolineCooldown);
    v("healEffect", healEffect);
    v("damageEffect", damageEffect);
    v("botLevels", botLevels);
    v("pvpLevels", pvpLevels);
    v("deathmatchLevels", deathmatchLevels);
    v("timeToLoadSingle", timeToLoadSingle);
    v("OverallMultiVersion", OverallMultiVersion);
    v("changeRate", changeRate);
    v("sendRate", sendRate);
    v("sendRateOnSerialize", sendRateOnSerialize);
    v("showPing", showPing);
    v("networkTimeOut", networkTimeOut);
    v("distanceToCheck", distanceToCheck);
    v("assistAngle", assistAngle);
    v("aimSettings", aimSettings);
    v("punchDamage", punchDamage);
    v("punchDeathForce", punchDeathForce);
    v("punchEffect", punchEffect);
    v("punchForce", punchForce);
    v("dropGunForce", dropGunForce);
    v("dropChance", dropChance);
    v("takeCooldown", takeCooldown);
    v("knuckleRadius", knuckleRadius);
    v("meleeCooldown", meleeCooldown);
    v("charStopTimer", charStopTimer);
    v("facebookLinkText", facebookLinkText);
    v("instagramText", instagramText);
    v("notifications", notifications);
    v("specials", specials);
    v("layerMask", layerMask);
    v("upgradeSettings", upgradeSettings);
    v("shieldEffects", shieldEffects);
  }
};

/// A level scene's arena setting.
enum class LevelSetting : int { asia, space, city, fantasy };
template <>
struct EnumNames<LevelSetting> {
  static constexpr std::array<const char*, 4> names = {"asia", "space", "city", "fantasy"};
};

}  // namespace Brawler
