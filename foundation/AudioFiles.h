/*
 * Holds the audio data that designers edit and the lookups that turn a weapon, trap or scene name
 * into clips. Each struct describes itself through a Fields template, which passes key and member
 * pairs to a visitor; LoadAsset relies on this to fill the object from JSON. Clips are shared
 * pointers and start out null, so a user must expect any of them to be missing. The lookups only
 * read the lists, and they report a missing entry with null.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/TrapsType.h"
#include "foundation/WeaponType.h"
#include "platform/audio/AudioClip.h"

namespace Brawler {

using Clip = std::shared_ptr<engine::AudioClip>;

/// The music theme of the scenes whose names start with a prefix.
struct BgAudio {
  // Compared with the start of the scene's name, case included; the position in the list decides
  // between several matching prefixes.
  std::string sceneNameStartsWith;
  Clip bgTheme;
  // The strings are the asset's keys, so renaming one here means renaming it in the JSON too.
  template <class V>
  void Fields(V& v) {
    v("sceneNameStartsWith", sceneNameStartsWith);
    v("bgTheme", bgTheme);
  }
};

/// The sounds of one gun kind.
struct GunAudioFiles {
  // The key of the row: the lookups compare only this value and return the first row that has it.
  WeaponType type = WeaponType::None;
  Clip shootAudio, wallImpactAudio, obstacleImpactAudio, bodyImpactAudio;
  template <class V>
  void Fields(V& v) {
    v("type", type);
    v("shootAudio", shootAudio);
    v("wallImpactAudio", wallImpactAudio);
    v("obstacleImpactAudio", obstacleImpactAudio);
    v("bodyImpactAudio", bodyImpactAudio);
  }
};

/// The sounds of one turret kind.
struct TurretAudioFiles : GunAudioFiles {};

/// The damage sound of one trap kind.
struct TrapAudioFiles {
  // None until the asset gives a kind, so a row without a type is found only by asking for None.
  TrapsType type = TrapsType::None;
  Clip damageClip;
  template <class V>
  void Fields(V& v) {
    v("type", type);
    v("damageClip", damageClip);
  }
};

/// The game's clips (by name in the audio library), the scenes' music themes and the sounds of each
/// weapon, turret and trap kind. Designer data: "Settings/AudioFiles.json".
struct AudioFiles {
  static constexpr const char* AssetPath = "Settings/AudioFiles.json";

  Clip endSiren;
  float sirenDrumsDelay = 0;
  Clip endDrums;
  // Its length also sets how long AudioManager::WinBG waits before it starts the music source
  // again.
  Clip winAudio;
  Clip loseAudio;
  // AudioManager cross-fades to this clip when the active scene is the one named "Load", whatever
  // theme the list holds for it.
  Clip loadSceneBG;
  // Order matters, because GetBgTheme stops at the first match.
  std::vector<BgAudio> bgAudio;
  Clip shieldPickUp;
  Clip firstAidPickUp;
  Clip jumpAudio;
  Clip deathAudio;
  Clip damageAudio;
  Clip addRewardForQuest;
  Clip addRewardForAchievement;
  Clip homeButton;
  Clip fightButton;
  Clip waitCharacters;
  Clip selectSound;
  Clip buttonMenuAndSettingsClick;
  Clip scrolling;
  // AudioManager plays this one past the sound switch, unlike its other one-shot interface sounds.
  Clip turnSoundOn;
  Clip turnSoundOff;
  Clip slidePlane;
  Clip backButton;
  Clip click;
  Clip addEnergy;
  Clip addCoins;
  Clip addSouls;
  Clip removeCoins;
  Clip removeSouls;
  Clip notEnoughtCoins;
  Clip notEnoughSouls;
  Clip startTimerSecond;
  Clip startTimerEnd;
  Clip achievementAudio;
  Clip startGameClick;
  Clip rouletteCellAudio;
  Clip roulettePrizeAudio;
  Clip flawless;
  Clip gameOverChestOpenWin;
  Clip gameOverChestOpenLose;
  Clip barrelExplosion;
  Clip trampolineAudio;
  Clip objectDestroy;
  Clip otherObjectDestroy;
  Clip activateTurret;
  Clip firstBlood;
  Clip punchAudio;
  // AudioManager::RandomPunch picks one of these with equal chance; an empty list plays nothing.
  std::vector<Clip> punches;
  Clip takeGunAudio;
  Clip shellAudio;
  Clip laserOverload;
  Clip acidPoolAudio;
  std::vector<GunAudioFiles> gunAudioList;
  std::vector<TurretAudioFiles> turretAudioList;
  std::vector<TrapAudioFiles> trapAudioList;

  // These three return pointers into the lists, or null when the kind has no row. Changing a list
  // or releasing the AudioFiles object leaves such a pointer dangling, so it should not be kept
  // for long.
  const GunAudioFiles* GetAudioByEnum(WeaponType type) const;
  const TrapAudioFiles* GetTrapAudioByEnum(TrapsType type) const;
  const TurretAudioFiles* GetTurretAudioByEnum(WeaponType type) const;
  /// The theme of the first entry whose prefix starts `name` (in list order), or none.
  Clip GetBgTheme(const std::string& name) const;

  /// The asset's values (clips are looked up in the running audio module); defaults when broken.
  static std::shared_ptr<AudioFiles> LoadAsset(const std::string& relativePath = AssetPath);

  // A new clip needs a line here as well as a member, or its value in the asset never reaches the
  // member.
  template <class V>
  void Fields(V& v) {
    v("endSiren", endSiren);
    v("sirenDrumsDelay", sirenDrumsDelay);
    v("endDrums", endDrums);
    v("winAudio", winAudio);
    v("loseAudio", loseAudio);
    v("loadSceneBG", loadSceneBG);
    v("bgAudio", bgAudio);
    v("shieldPickUp", shieldPickUp);
    v("firstAidPickUp", firstAidPickUp);
    v("jumpAudio", jumpAudio);
    v("deathAudio", deathAudio);
    v("damageAudio", damageAudio);
    v("addRewardForQuest", addRewardForQuest);
    v("addRewardForAchievement", addRewardForAchievement);
    v("homeButton", homeButton);
    v("fightButton", fightButton);
    v("waitCharacters", waitCharacters);
    v("selectSound", selectSound);
    v("buttonMenuAndSettingsClick", buttonMenuAndSettingsClick);
    v("scrolling", scrolling);
    v("turnSoundOn", turnSoundOn);
    v("turnSoundOff", turnSoundOff);
    v("slidePlane", slidePlane);
    v("backButton", backButton);
    v("click", click);
    v("addEnergy", addEnergy);
    v("addCoins", addCoins);
    v("addSouls", addSouls);
    v("removeCoins", removeCoins);
    v("removeSouls", removeSouls);
    // The key has the member's spelling; correcting it on one side only would lose the clip.
    v("notEnoughtCoins", notEnoughtCoins);
    v("notEnoughSouls", notEnoughSouls);
    v("startTimerSecond", startTimerSecond);
    v("startTimerEnd", startTimerEnd);
    v("achievementAudio", achievementAudio);
    v("startGameClick", startGameClick);
    v("rouletteCellAudio", rouletteCellAudio);
    v("roulettePrizeAudio", roulettePrizeAudio);
    v("flawless", flawless);
    v("gameOverChestOpenWin", gameOverChestOpenWin);
    v("gameOverChestOpenLose", gameOverChestOpenLose);
    v("barrelExplosion", barrelExplosion);
    v("trampolineAudio", trampolineAudio);
    v("objectDestroy", objectDestroy);
    v("otherObjectDestroy", otherObjectDestroy);
    v("activateTurret", activateTurret);
    v("firstBlood", firstBlood);
    v("punchAudio", punchAudio);
    v("punches", punches);
    v("takeGunAudio", takeGunAudio);
    v("shellAudio", shellAudio);
    v("laserOverload", laserOverload);
    v("acidPoolAudio", acidPoolAudio);
    v("gunAudioList", gunAudioList);
    v("turretAudioList", turretAudioList);
    v("trapAudioList", trapAudioList);
  }
};

}  // namespace Brawler
