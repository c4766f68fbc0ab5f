/*
 * Fills the slots of the versus screen, each an image, an animator, an effect and a badge. Awake()
 * builds the slots from the scene's parallel lists and must run before anything is shown. Offline,
 * SetLevelID() fills both sides in one go from the save, the profile and the session type. Online,
 * SetAvatar() checks a received hero and passes it to ShowAvatar(), which picks the side by player
 * id. Both ways end in AvatarData::SetAvatar(), with animator controllers kept in a cache shared
 * by the slots.
 */
#include "match/AvatarManager.h"

#include "fighters/NetworkAuthority.h"
#include "foundation/EnumNames.h"
#include "foundation/Online.h"
#include "foundation/PlayerGlobalSettings.h"
#include "foundation/RemoteCalls.h"
#include "foundation/SaveFile.h"
#include "foundation/Settings.h"
#include "match/MatchSettings.h"
#include "platform/core/GameObject.h"
#include "platform/net/NetworkClient.h"

namespace Brawler::Matches {

namespace {
// Without a profile the player counts as not premium.
bool IsPremium() {
  const PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  return profile && profile->Premium();
}
}  // namespace

void AvatarData::SetAvatar(const std::string& sprite, int animHash,
                           const std::shared_ptr<engine::AnimatorController>& controller) {
  // The controller goes in before the trigger is fired, because the trigger has to reach the
  // controller that will play it. A null controller leaves the current one in place.
  if (anim && controller) anim->setRuntimeAnimatorController(controller);
  if (avatar) {
    avatar->setSpritePath(sprite);
    // A hero without a portrait hides the image instead of showing an empty one; the trigger and
    // the effect still run.
    avatar->setEnabled(!sprite.empty());
  }
  if (anim) anim->SetTrigger(animHash);
  if (effect) effect->SetActive(true);
}

// Removes only the picture and the name; the effect, the badge and the animator stay as they are.
void AvatarData::Clear() {
  if (avatar) {
    avatar->setSpritePath("");
    avatar->setEnabled(false);
  }
  shown.clear();
}

void AvatarManager::Awake() {
  // The slots are rebuilt from nothing, so a second call does not add them twice.
  enemy.clear();
  for (size_t i = 0; i < slotAvatars.size(); ++i) {
    AvatarData slot;
    slot.avatar = slotAvatars[i];
    if (slot.avatar) {
      slot.anim = slot.avatar->GetComponent<engine::Animator>();
      slot.avatar->setEnabled(false);  // no picture until a hero is known
    }
    // The badge and effect lists may be shorter than the portrait list; slots beyond their end
    // simply have none, and later uses test for that.
    if (i < slotPremium.size()) slot.premium = slotPremium[i];
    if (i < slotEffects.size()) slot.effect = slotEffects[i];
    if (i == 0)
      player = slot;
    else
      enemy.push_back(slot);
  }
  if (player.effect) player.effect->SetActive(false);
  for (AvatarData& slot : enemy)
    if (slot.effect) slot.effect->SetActive(false);
  if (TextSearch) TextSearch->SetActive(true);
}

// Loads each path once and then hands out the same controller. The result is stored whatever it
// was, so a path that gave nothing is not tried again.
std::shared_ptr<engine::AnimatorController> AvatarManager::Controller(const std::string& path) {
  if (path.empty()) return nullptr;
  for (const auto& [known, controller] : controllers_)
    if (known == path) return controller;
  std::shared_ptr<engine::AnimatorController> controller = engine::AnimatorController::Load(path);
  controllers_.emplace_back(path, controller);
  return controller;
}

std::string AvatarManager::SpriteOf(HeroType hero) const {
  // The first entry for a hero wins if the list holds several.
  for (const Avatar& entry : all)
    if (entry.type == hero) return entry.sprite;
  return {};
}

void AvatarManager::Fill(AvatarData& slot, HeroType hero, const std::string& controller) {
  slot.SetAvatar(SpriteOf(hero), TriggerHash, Controller(controller));
  slot.shown = EnumName(hero);
}

HeroType AvatarManager::GetHeroType() const {
  const SaveFile* save = SaveFile::Find();
  // Without a save the hero set in PlayerChar stands in.
  return save ? save->heroSaveSettings.selectedHero : PlayerChar;
}

void AvatarManager::RegisterRpcs(engine::NetworkRpcs& rpcs) {
  rpcs.Add(RemoteCalls::SetAvatar, this, &AvatarManager::SetAvatar);
}

void AvatarManager::SetAvatar(int id, std::string type, const engine::RpcInfo& info) {
  // A player may announce only their own hero, so the id in the message has to match its sender.
  if (id != info.sender) {
    NetworkAuthority::Refuse(info, RemoteCalls::SetAvatar.name, "names another player");
    return;
  }
  const std::optional<HeroType> hero = EnumFromName<HeroType>(type);
  // Checked here because ShowAvatar() does not refuse an unknown name: it would show
  // HeroType::Man.
  if (!hero || *hero == HeroType::None) {
    NetworkAuthority::Refuse(info, RemoteCalls::SetAvatar.name, "no such hero");
    return;
  }
  ShowAvatar(id, type);
}

void AvatarManager::ShowAvatar(int id, const std::string& type) {
  const bool premium = IsPremium();
  const bool master = Online::IsMasterClient();
  // The badge reflects this device's own profile, so it goes to this device's own slot, left for
  // the master and right for the other, whichever player's hero is being shown.
  AvatarData* own = master ? &player : (enemy.empty() ? nullptr : &enemy[0]);
  if (own && own->premium) own->premium->SetActive(premium);
  const HeroType hero = EnumFromName<HeroType>(type).value_or(HeroType::Man);
  // Player 1 is shown on the left and any other id on the right. Only the right side ends the
  // search, since that is where the opponent was awaited.
  if (id == 1) {
    Fill(player, hero, leftBig);
  } else if (!enemy.empty()) {
    Fill(enemy[0], hero, rightBig);
    if (TextSearch) TextSearch->SetActive(false);
  }
}

void AvatarManager::SetLevelID() {
  const PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  if (player.premium) player.premium->SetActive(IsPremium());
  const GameSessionType session = MatchSettings::SessionType();
  const bool deathmatch = session == GameSessionType::PVEDeathmatch;
  Fill(player, GetHeroType(), deathmatch ? leftSmall : leftBig);
  if (deathmatch) {
    if (deathMatchLines) deathMatchLines->SetActive(true);
    // Stops at the shorter of slots and bots, so surplus slots stay hidden as Awake() left them.
    for (size_t i = 0; i < enemy.size(); ++i)
      if (profile && i < profile->deathmatchBots.size()) Fill(enemy[i], profile->deathmatchBots[i], rightSmall);
  } else if (!enemy.empty()) {
    if (session == GameSessionType::StoryMode1) {
      // The story level's own picture stands for its enemies.
      const auto& story = MatchSettings::GameSettings().storyModeSettings.story;
      const SaveFile* save = SaveFile::Find();
      // The number of entries in lastPlayedStory serves as the level index: two entries select
      // story[2]. Once it passes the last level the right slot is left unfilled.
      const size_t level = save ? save->storySaveSettings.lastPlayedStory.size() : 0;
      if (level < story.size()) {
        enemy[0].SetAvatar(story[level].levelSprite, TriggerHash, Controller(rightBig));
        enemy[0].shown = story[level].LevelName;
      }
    } else {
      const HeroType bot = profile ? profile->randomBot : HeroType::Man;
      // A profile that holds no bot yet gives None, which has no hero to show, so Man takes its
      // place.
      Fill(enemy[0], bot == HeroType::None ? HeroType::Man : bot, rightBig);
    }
  }
  // Offline the opponent is known at once, so there is nothing to search for.
  if (TextSearch) TextSearch->SetActive(false);
}

void AvatarManager::DisableAvatars() {
  player.Clear();
  if (!enemy.empty()) enemy[0].Clear();
}

std::string AvatarManager::Shown(bool left) const {
  // Without a right slot the answer is an empty string.
  const AvatarData* slot = left ? &player : (enemy.empty() ? nullptr : &enemy[0]);
  return slot ? slot->shown : std::string();
}

}  // namespace Brawler::Matches
