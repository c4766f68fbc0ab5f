/*
 * Decides at start-up which scene the player goes to and whether saved files may be cleared on the
 * way. The start routine prepares time, permissions and the scene's context, then SelectScene
 * reads the profile's load status and progress. A finished player goes to the menu, one part way
 * through resumes, and the rest start the tutorial. Each way stores the scene in the shared field,
 * reports it and starts LoadScene, which holds the change of scene until consent is given and
 * analytics has loaded. The checks for lost or set-aside profiles have to come before the wipe.
 */
#include "startup/SceneSelector.h"

#include <exception>
#include <filesystem>

#include "foundation/PlayerGlobalSettings.h"
#include "foundation/SaveFile.h"
#include "foundation/SaveManager.h"
#include "foundation/SavePoints.h"
#include "foundation/SettingsInstaller.h"
#include "platform/core/Log.h"
#include "platform/core/RunReport.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/os/DataFolder.h"
#include "platform/os/Permissions.h"
#include "platform/os/SystemLanguage.h"
#include "progression/LocalStatsData.h"
#include "progression/UpgradesData.h"
#include "services/AdsModel.h"
#include "services/GDPR.h"
#include "startup/GlobalController.h"
#include "startup/SelectorEnabler.h"

namespace Brawler {

void SceneSelector::Start() { StartCoroutine(StartRoutine()); }

engine::Routine SceneSelector::StartRoutine() {
  engine::Time::SetTimeScale(1);
  // 0.02 seconds makes 50 fixed steps for each second of game time.
  engine::Time::SetFixedDeltaTime(0.02f);
  for (const char* permission : {ReadPermission, WritePermission})
    if (!engine::Permissions::HasUserAuthorizedPermission(permission))
      engine::Permissions::RequestUserPermission(permission);
  co_await engine::EndOfFrame();
  if (sc && !sc->IsRun()) {
    try {
      sc->AddInstaller(std::make_unique<SettingsInstaller>());
      sc->Run();
    } catch (const std::exception& e) {
      // A context that fails to run is logged and the choice of scene still follows, so the player
      // is not left on the start scene by it.
      engine::Log::Error(std::string("SceneSelector: the start scene's context failed to run: ") + e.what());
    }
  }
  SelectScene();
  // The way is chosen: what the start-up set up is written, each file once.
  SavePoints::StartUpDone();
}

// Acts only while no language is set, so a player's own choice stands. The code has to be exactly
// "pt-BR" for Portuguese; "pt-PT", like the rest, gets English.
void SceneSelector::ChooseLanguage() {
  PlayerGlobalSettings* p = PlayerGlobalSettings::Instance();
  if (!p || p->language != Languages::none) return;
  p->language = engine::SystemLanguage::Code() == "pt-BR" ? Languages::ptBR : Languages::en;
  p->SaveToDefaultPath();
}

// Looks beside both places a profile can be kept: the saver's own file and the JSON file. With
// another kind of handler the cast gives null and the JSON path alone is checked.
bool SceneSelector::ProfileWasSetAside(PlayerGlobalSettings& p) {
  auto* saver = dynamic_cast<SaveManager*>(p.saveLoadDataHandler.get());
  return (saver && SaveManager::HasSetAsideCopy(saver->FilePath())) ||
         SaveManager::HasSetAsideCopy(PlayerGlobalSettings::JsonPath());
}

// One record is enough. A load status other than Missing counts, so a file that is there but
// unreadable also protects the folder from being cleared.
bool SceneSelector::OtherRecordsStand() {
  const SaveFile* save = SaveFile::Find();
  const auto* upgrades = Upgrades::UpgradesData::Instance();
  const LocalStatsData* stats = LocalStatsData::Instance();
  std::error_code ec;
  const std::string heroes = engine::DataFolder::Path() + "/Save/Characters";
  const bool heroRecords = std::filesystem::is_directory(heroes, ec) && !std::filesystem::is_empty(heroes, ec);
  return (save && save->FoundOnDisk()) || (upgrades && upgrades->LastLoad().status != LoadStatus::Missing) ||
         (stats && stats->LastLoad().status != LoadStatus::Missing) || heroRecords;
}

// Asks for signs of real play, not just files. A single unlocked hero is no sign; a second one, a
// story played last or a statistic above zero is.
bool SceneSelector::OtherRecordsShowPlay() {
  if (LocalStatsData* stats = LocalStatsData::Instance())
    for (const auto& [stat, count] : stats->stats)
      if (count > 0) return true;
  if (const SaveFile* save = SaveFile::Find())
    return !save->storySaveSettings.lastPlayedStory.empty() || save->heroSaveSettings.unlockedHeroes.size() > 1;
  return false;
}

// The maximum only raises progress. From 0 and 0 with signs of play the profile gets 2 and 5,
// which SelectScene takes as finished; without them it gets 2 and 0, which resumes the first
// start.
void SceneSelector::RebuildLostProfile(PlayerGlobalSettings& p) {
  const bool played = OtherRecordsShowPlay();
  p.tutorialsFinished = std::max(p.tutorialsFinished, 2);
  if (played) p.customMenu = std::max(p.customMenu, 5);
  engine::Log::Warning(std::string("SceneSelector: the player profile and its copy are gone while the player's "
                                   "other records stand; the profile is rebuilt from them (tutorials done") +
                       (played ? ", guided menu over" : "") + ") and no saved file is deleted");
  p.SaveToDefaultPath();
}

void SceneSelector::StartSelectorEnabler() {
  if (se) se->Initialize();
}

// The scene, the branch and the panel's state are copied now, so this is called after the panel
// may have been shown. The profile is looked up when the section is built, so its values are those
// of that moment.
void SceneSelector::Report(const std::string& branch) {
  const std::string scene = chosen;
  const bool consentShown = gdpr && gdpr->IsShown();
  engine::RunReport::AddSection("startup", [scene, branch, consentShown] {
    nlohmann::ordered_json report;
    report["branch"] = branch;
    report["nextScene"] = scene;
    report["consentPanelShown"] = consentShown;
    if (const PlayerGlobalSettings* p = PlayerGlobalSettings::Instance()) {
      report["profile"] = ToString(p->LastLoad().status);
      report["gdpr"] = p->gdpr;
      report["tutorialsFinished"] = p->tutorialsFinished;
      report["customMenu"] = p->customMenu;
    }
    return report;
  });
}

void SceneSelector::SelectScene() {
  PlayerGlobalSettings* p = PlayerGlobalSettings::Instance();
  if (!p) {
    engine::Log::Error("SceneSelector: there is no player profile");
    return;
  }
  // A returning player whose profile alone is lost is never taken for a new one.
  const bool rebuilt = p->LastLoad().status == LoadStatus::Missing && !ProfileWasSetAside(*p) && OtherRecordsStand();
  if (rebuilt) RebuildLostProfile(*p);
  // Both thresholds have to be met: 2 and 5 go to the menu here, while 2 and 4 go on to the resume
  // below.
  if (p->tutorialsFinished >= 2 && p->customMenu >= 5) {
    ChooseLanguage();
    if (p->gdpr)
      StartSelectorEnabler();
    else if (gdpr)
      gdpr->ShowPanel();
    chosen = MenuScene;
    Report(rebuilt ? "profile rebuilt" : "returning player");
    StartCoroutine(LoadScene(chosen));
    return;
  }

  // An unreadable profile is kept out of the resume, whatever progress it shows in memory, and
  // gets the handling below that deletes nothing.
  if (p->tutorialsFinished >= 1 && p->LastLoad().status != LoadStatus::Unreadable) {
    ResumeFirstStart(*p, rebuilt);
    return;
  }

  // Progress and consent are copied before the wipe, since it replaces the profile they are read
  // from.
  const int finished = p->tutorialsFinished;
  // Consent the player gave outlives the wipe of a tutorial started again; none is ever assumed.
  const bool consented = p->gdpr;
  const bool unreadable = p->LastLoad().status == LoadStatus::Unreadable;
  const bool setAside = !unreadable && ProfileWasSetAside(*p);
  if (unreadable) {
    // A profile that is there but cannot be read is no new player: nothing is deleted.
    engine::Log::Error("SceneSelector: the player profile could not be read (" + p->LastLoad().error +
                       "); no saved file is deleted, and the game starts with a fresh profile in memory");
  } else if (setAside) {
    // The profile read is one started after an unreadable one, which is still kept: the folder holds
    // that player's saves, so it is never cleared as a new player's.
    engine::Log::Warning(
        "SceneSelector: an unreadable player profile is still kept beside this one; "
        "no saved file is deleted");
  } else if (rebuilt) {
    // Logged by the rebuild: the other records are the player's and stay.
  } else if (GlobalController* global = GlobalController::instance) {
    // The folder is cleared first, so the new records do not load the old files. CreateNewSaves
    // destroys the profile instance, which leaves the old pointer dangling until it is fetched
    // again just below.
    global->ClearPersistentData();
    global->CreateNewSaves();
    p = PlayerGlobalSettings::Instance();
  }
  ChooseLanguage();
  // The ad timer starts from 0 so that the first ad waits the full pacing time. With consent set
  // to false, LoadScene keeps waiting until the player agrees.
  if (finished <= 0) {
    if (GlobalController::instance) GlobalController::instance->adTimer = 0;
    p->gdpr = false;
    if (gdpr) {
      gdpr->SetText();
      gdpr->ShowPanel();
    }
  } else if (consented) {
    p->gdpr = true;
    StartSelectorEnabler();
  } else if (gdpr) {
    gdpr->SetText();
    gdpr->ShowPanel();
  }
  p->SaveToDefaultPath();
  SaveFile::Instance()->sessionSettings.sessionType = GameSessionType::Tutorial;
  chosen = TutorialScene;
  Report(unreadable      ? "unreadable profile kept"
         : rebuilt       ? "profile rebuilt"
         : setAside      ? "profile after an unreadable one"
         : finished <= 0 ? "first start"
                         : "tutorial again");
  StartCoroutine(LoadScene(chosen));
}

// A player past the first two lessons has consented and earned what the saves hold: the first start
// goes on where it was left, and nothing is deleted, whatever step the guided menu stands at.
void SceneSelector::ResumeFirstStart(PlayerGlobalSettings& p, bool rebuilt) {
  ChooseLanguage();
  if (p.gdpr)
    StartSelectorEnabler();
  else if (gdpr) {
    gdpr->SetText();
    gdpr->ShowPanel();
  }
  // A guided battle left before its end is played again; any other step goes on in the menu.
  const bool battle = p.tutorialsFinished == 1 && p.customMenu >= 3;
  // With one tutorial finished, guided step 3 or later replays the battle and step 2 goes to the
  // menu. With two finished it is the menu at each step.
  if (battle) {
    SaveFile::Instance()->sessionSettings.sessionType = GameSessionType::Tutorial;
    SaveFile::Instance()->Save();
  }
  chosen = battle ? GuidedBattleScene : MenuScene;
  engine::Log::Info("SceneSelector: the first start goes on (tutorials finished " +
                    std::to_string(p.tutorialsFinished) + ", guided step " + std::to_string(p.customMenu) +
                    "); no saved file is deleted");
  Report(rebuilt ? "profile rebuilt" : "first start resumed");
  StartCoroutine(LoadScene(chosen));
}

// The name is taken by value because the routine outlives the call that started it.
engine::Routine SceneSelector::LoadScene(std::string sceneName) {
  while (true) {
    // The profile is fetched anew on each pass, every half second, so consent given in the panel
    // meanwhile is seen without a signal.
    const PlayerGlobalSettings* p = PlayerGlobalSettings::Instance();
    if (analyticsLoaded && p && p->gdpr) break;
    co_await engine::Seconds(0.5f);
  }
  // Ads are initialized only past the consent check, and the pacing timer starts counting here,
  // not while the player is still reading the panel.
  AdsModel::Instance()->Initialize();
  if (GlobalController::instance) GlobalController::instance->startAdTimer = true;
  engine::Log::Info("SceneSelector: loading " + sceneName);
  engine::SceneManager::LoadSceneAsync(sceneName);
}

}  // namespace Brawler
