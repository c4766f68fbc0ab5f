#include "match/AvatarManager.h"

#include "fighters/NetworkAuthority.h"
#include "foundation/EnumNames.h"
#include "foundation/Online.h"
#include "foundation/PlayerGlobalSettings.h"
#include "foundation/SaveFile.h"
#include "foundation/Settings.h"
#include "match/MatchSettings.h"
#include "match/RemoteCalls.h"
#include "platform/core/GameObject.h"
#include "platform/net/NetworkClient.h"
#include "platform/ui/Text.h"

namespace Brawler::Matches {

namespace {
bool IsPremium() {
  const PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  return profile && profile->Premium();
}
}  // namespace

void AvatarData::SetAvatar(const std::string& hero) {
  if (avatar) avatar->setText(hero);
  if (effect) effect->SetActive(true);
}

void AvatarData::Clear() {
  if (avatar) avatar->setText("");
}

void AvatarManager::Awake() {
  enemy.clear();
  for (size_t i = 0; i < slotAvatars.size(); ++i) {
    AvatarData slot;
    slot.avatar = slotAvatars[i];
    if (i < slotPremium.size()) slot.premium = slotPremium[i];
    if (i < slotEffects.size()) slot.effect = slotEffects[i];
    if (i == 0) player = slot;
    else enemy.push_back(slot);
  }
  if (player.effect) player.effect->SetActive(false);
  for (AvatarData& slot : enemy)
    if (slot.effect) slot.effect->SetActive(false);
  if (TextSearch) TextSearch->SetActive(true);
}

HeroType AvatarManager::GetHeroType() const {
  const SaveFile* save = SaveFile::Find();
  return save ? save->heroSaveSettings.selectedHero : PlayerChar;
}

void AvatarManager::RegisterRpcs(engine::NetworkRpcs& rpcs) {
  rpcs.Add(RemoteCalls::SetAvatar, this, &AvatarManager::SetAvatar);
}

void AvatarManager::SetAvatar(int id, std::string type, const engine::RpcInfo& info) {
  if (id != info.sender) {
    NetworkAuthority::Refuse(info, RemoteCalls::SetAvatar, "names another player");
    return;
  }
  const std::optional<HeroType> hero = EnumFromName<HeroType>(type);
  if (!hero || *hero == HeroType::None) {
    NetworkAuthority::Refuse(info, RemoteCalls::SetAvatar, "no such hero");
    return;
  }
  ShowAvatar(id, type);
}

void AvatarManager::ShowAvatar(int id, const std::string& type) {
  const bool premium = IsPremium();
  const bool master = Online::IsMasterClient();
  AvatarData* own = master ? &player : (enemy.empty() ? nullptr : &enemy[0]);
  if (own && own->premium) own->premium->SetActive(premium);
  if (id == 1) {
    player.SetAvatar(type);
  } else if (!enemy.empty()) {
    enemy[0].SetAvatar(type);
    if (TextSearch) TextSearch->SetActive(false);
  }
}

void AvatarManager::SetLevelID() {
  const PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  if (player.premium) player.premium->SetActive(IsPremium());
  player.SetAvatar(EnumName(GetHeroType()));
  const GameSessionType session = MatchSettings::SessionType();
  if (session == GameSessionType::PVEDeathmatch) {
    if (deathMatchLines) deathMatchLines->SetActive(true);
    for (size_t i = 0; i < enemy.size(); ++i)
      if (profile && i < profile->deathmatchBots.size()) enemy[i].SetAvatar(EnumName(profile->deathmatchBots[i]));
  } else if (!enemy.empty()) {
    std::string opponent;
    if (session == GameSessionType::StoryMode1) {
      const auto& story = MatchSettings::GameSettings().storyModeSettings.story;
      const SaveFile* save = SaveFile::Find();
      const size_t level = save ? save->storySaveSettings.lastPlayedStory.size() : 0;
      opponent = level < story.size() ? story[level].LevelName : std::string();
    } else {
      const HeroType bot = profile ? profile->randomBot : HeroType::Man;
      opponent = EnumName(bot == HeroType::None ? HeroType::Man : bot);
    }
    enemy[0].SetAvatar(opponent);
  }
  if (TextSearch) TextSearch->SetActive(false);
}

void AvatarManager::DisableAvatars() {
  player.Clear();
  if (!enemy.empty()) enemy[0].Clear();
}

std::string AvatarManager::Shown(bool left) const {
  const AvatarData* slot = left ? &player : (enemy.empty() ? nullptr : &enemy[0]);
  return slot && slot->avatar ? slot->avatar->text() : std::string();
}

}  // namespace Brawler::Matches
