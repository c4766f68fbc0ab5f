#include "match/SessionManager.h"

#include "foundation/AudioManager.h"
#include "foundation/EnumNames.h"
#include "foundation/FaderToLevel.h"
#include "foundation/GameLog.h"
#include "foundation/LevelManager.h"
#include "foundation/PlayerGlobalSettings.h"
#include "foundation/SaveFile.h"
#include "foundation/StaticSettings.h"
#include "match/BotSkins.h"
#include "match/MatchReport.h"
#include "match/MatchSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace Brawler::Matches {

void SessionManager::Initialize() {
  const SaveFile* save = SaveFile::Find();
  if (save && save->storySaveSettings.ShowBanner && storyBannerOpen) storyBannerOpen->Open();
}

void SessionManager::LoadSession(GameSessionType type) {
  started = false;
  if (AudioManager* audio = AudioManager::instance; audio && audio->audioFiles)
    audio->PlayOneShotUiMixer(audio->audioFiles->startGameClick);
  PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  if (!profile || profile->Energy() <= 0) {
    // The energy panel of the store opens here once it exists.
    engine::Log::Info("SessionManager: no energy; the session does not start");
    return;
  }
  MatchSettings::SetSessionType(type);
  switch (type) {
    case GameSessionType::Tutorial:
      GameLog::Log("Tutorial session loading...");
      if (auto* fader = engine::FindObjectOfType<FaderToLevel>()) fader->FadeToLevel("Tutorial_3.1");
      else engine::SceneManager::LoadScene("Tutorial_3.1");
      break;
    case GameSessionType::PVPOneVSOne:
      StaticSettings::IsThisGameThisBot = false;
      GameLog::Log("PVPOneVsOne session loading...");
      LevelManager::LoadGame(type);
      break;
    case GameSessionType::PVEOneVSOne:
    case GameSessionType::PVEDeathmatch: {
      const bool deathmatch = type == GameSessionType::PVEDeathmatch;
      StaticSettings::IsThisGameThisBot = true;
      StaticSettings::botCount = deathmatch ? 3 : 1;
      if (deathmatch) BotSkins::Get().SetDeathMatchBots();
      else BotSkins::Get().SetRandomBotObject(true);
      GameLog::Log("PVEOneVSOne session loading...");
      LevelManager::LoadGame(type);
      break;
    }
    case GameSessionType::StoryMode1:
      if (storyBannerOpen) {
        storyBannerOpen->Open();
        return;
      }
      LevelManager::LoadGame(type);
      break;
    default:
      return;
  }
  MatchReport::SessionStarted(EnumName(type));
  started = true;
}

}  // namespace Brawler::Matches
