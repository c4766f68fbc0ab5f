/*
 * Turns a chosen mode into a session. LoadSession checks energy, stores the session type, prepares
 * the state that the mode needs and then asks for the level; modes that get that far are reported
 * and leave `started` true. Story mode can take a detour: with a banner injected it opens the
 * ladder and ends without a session. Initialize opens the same banner when the save asks for it,
 * so Inject has to come first.
 */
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
#include "match/ICustomMenuManager.h"
#include "match/MatchReport.h"
#include "match/MatchSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "progression/ProgressionLinks.h"
#include "rewards/ICustomOffer.h"
#include "services/AnalyticsModuleManager.h"

namespace Brawler::Matches {

namespace {
// The story ladder opens, and the start with a chosen hero is reported.
void OpenStoryBanner(IOpenBanner* banner) {
  banner->Open();
  if (AnalyticsController* analytics = AnalyticsModuleManager::Analytics())
    analytics->LobbyPressButtonStart_Character_Choosen();
}
}  // namespace

void SessionManager::Initialize() {
  const SaveFile* save = SaveFile::Find();
  if (save && save->storySaveSettings.ShowBanner && storyBannerOpen) OpenStoryBanner(storyBannerOpen);
}

void SessionManager::LoadSession(GameSessionType type) {
  // Cleared before anything else, so that each early return below leaves it false.
  started = false;
  if (AudioManager* audio = AudioManager::instance; audio && audio->audioFiles)
    audio->PlayOneShotUiMixer(audio->audioFiles->startGameClick);
  PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  // This comes before the type is stored, so a refused start leaves the earlier session type in
  // place. A missing profile counts as no energy.
  if (!profile || profile->Energy() <= 0) {
    // No energy: the energy panel opens instead of a session.
    if (IEnergyPanel* panel = ProgressionLinks::energyPanel)
      panel->OpenEnergy();
    else
      engine::Log::Info("SessionManager: no energy; the session does not start");
    return;
  }
  // Stored before the switch, so the type changes even when only the story banner opens or the
  // default case loads nothing.
  MatchSettings::SetSessionType(type);
  switch (type) {
    case GameSessionType::Tutorial:
      GameLog::Log("Tutorial session loading...");
      if (AnalyticsController* analytics = AnalyticsModuleManager::Analytics())
        analytics->LogTutorialStep(AnalyticsController::TutorialStatus::Undefined, kTutorialSessionStep);
      if (auto* guide = engine::FindObjectOfType<ICustomMenuManager>()) guide->Claim();
      if (auto* fader = engine::FindObjectOfType<FaderToLevel>())
        fader->FadeToLevel("Tutorial_3.1");
      else
        engine::SceneManager::LoadScene("Tutorial_3.1");
      break;
    case GameSessionType::PVPOneVSOne:
      // The flag is static and a bot match leaves it true, so an online session has to clear it.
      StaticSettings::IsThisGameThisBot = false;
      // A rent lasts until an online fight: the hero chosen before it comes back.
      if (Offers::ICustomOffer* offer = engine::FindObjectOfType<Offers::ICustomOffer>();
          offer && offer->IsCharacterRented())
        offer->OnRentingEnd();
      GameLog::Log("PVPOneVsOne session loading...");
      LevelManager::LoadGame(type);
      break;
    case GameSessionType::PVEOneVSOne:
    case GameSessionType::PVEDeathmatch: {
      const bool deathmatch = type == GameSessionType::PVEDeathmatch;
      StaticSettings::IsThisGameThisBot = true;
      // The count and the bots' looks must be set before LoadGame, because the level's bot spawner
      // reads the count in its Start: three bots for a deathmatch, one for a duel.
      StaticSettings::botCount = deathmatch ? 3 : 1;
      if (deathmatch)
        BotSkins::Get().SetDeathMatchBots();
      else
        BotSkins::Get().SetRandomBotObject(true);
      GameLog::Log("PVEOneVSOne session loading...");
      LevelManager::LoadGame(type);
      break;
    }
    case GameSessionType::StoryMode1:
      if (storyBannerOpen) {
        OpenStoryBanner(storyBannerOpen);
        // A return and not a break: opening the ladder is not yet a session, so nothing is
        // reported and `started` stays false.
        return;
      }
      LevelManager::LoadGame(type);
      break;
    default:
      return;
  }
  // Reached only by the cases that end in a break, after their level was requested.
  MatchReport::SessionStarted(EnumName(type));
  started = true;
}

}  // namespace Brawler::Matches
