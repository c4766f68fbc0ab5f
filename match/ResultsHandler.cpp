/*
 * Takes a round from its result to the results screen and on to what follows. YouWin or YouLose
 * latches gameOver and counts the result while slow motion runs; ShowGameOver then brings the
 * slide, whose middle either reloads the scene for another round or calls MatchEnd to book the
 * match. The flags isLastRound, lose, otherLeft and roundBooked_ carry the decision between these
 * steps, so the ledger has to be judged before OnSlideMiddle reads them. Online the ledger is
 * judged once two devices have reported, offline at once. Next and ExitGame lead away from the
 * results.
 */
#include "match/ResultsHandler.h"

#include <algorithm>
#include <random>

#include "fighters/FoundationServices.h"
#include "fighters/InputManager.h"
#include "fighters/NetworkAuthority.h"
#include "fighters/Player.h"
#include "fighters/Target.h"
#include "foundation/AudioManager.h"
#include "foundation/FaderToLevel.h"
#include "foundation/LevelManager.h"
#include "foundation/LevelSettingInfo.h"
#include "foundation/LocalizationLoader.h"
#include "foundation/ObjectPooler.h"
#include "foundation/Online.h"
#include "foundation/PlayerGlobalSettings.h"
#include "foundation/RandomSeed.h"
#include "foundation/RemoteCalls.h"
#include "foundation/SaveFile.h"
#include "foundation/SavePoints.h"
#include "foundation/Screenshot.h"
#include "foundation/StaticSettings.h"
#include "foundation/TimeManager.h"
#include "match/BotSkins.h"
#include "match/Emotes.h"
#include "match/HealthDamageManager.h"
#include "match/IMatchSettingsMenu.h"
#include "match/IStopsAtGameOver.h"
#include "match/MatchReport.h"
#include "match/MatchRules.h"
#include "match/MatchSettings.h"
#include "match/MultiplayerManager.h"
#include "match/SceneManager.h"
#include "match/StoryRules.h"
#include "platform/core/DateTime.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/net/NetworkClient.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"
#include "progression/AchievementStats.h"
#include "progression/EnergyHandler.h"
#include "progression/LocalStatsData.h"
#include "progression/LocalStatsMenu.h"
#include "progression/ProgressionLinks.h"
#include "progression/RankBadge.h"
#include "progression/UpgradesMenu.h"
#include "rewards/DailyQuestData.h"
#include "rewards/ICustomOffer.h"
#include "rewards/IPackTransition.h"
#include "rewards/IRouletteModManager.h"
#include "services/AdsModel.h"
#include "services/AnalyticsModuleManager.h"
#include "services/InetChecker.h"
#include "services/ServiceContext.h"

namespace Brawler::Matches {

namespace {
// Without an AchievementStats instance the count is dropped silently.
void CountAchievement(StatName stat, bool saveNow) {
  if (AchievementStats* stats = AchievementStats::instance) stats->IncrementLocalStat(stat, 1, saveNow);
}

// One generator, seeded at first use, serves both the hazard and the arena draws, so later draws
// continue its sequence instead of starting again.
std::mt19937& Rng() {
  static std::mt19937 rng{RandomSeed()};
  return rng;
}

std::string ActiveSceneName() {
  const engine::Scene* scene = engine::SceneManager::GetActiveScene();
  return scene ? scene->name() : std::string();
}

// Searching backwards from position 0 can match only at the very start, so the rest of the text is
// not scanned.
bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

void SetStatus(engine::Text* text, const std::string& value) {
  if (text) text->setText(value);
}

// Null also when the manager has no audio files, so one test lets callers use audio->audioFiles
// directly.
AudioManager* Audio() {
  AudioManager* audio = AudioManager::instance;
  return audio && audio->audioFiles ? audio : nullptr;
}
}  // namespace

void ResultsHandler::Construct(MultiplayerManager* multiplayer) { mm = multiplayer; }

void ResultsHandler::OnEnable() {
  // registered_ keeps repeated enabling from adding the target twice. Without a client it stays
  // false, and OnDisable then removes nothing.
  if (engine::NetworkClient* client = Online::Client(); client && !registered_) {
    client->AddCallbackTarget(this);
    registered_ = true;
  }
}

void ResultsHandler::OnDisable() {
  if (engine::NetworkClient* client = Online::Client(); client && registered_) client->RemoveCallbackTarget(this);
  // Cleared even when the client is already gone, so the next OnEnable can register again.
  registered_ = false;
  if (auto* screenshot = engine::FindObjectOfType<Screenshot>()) screenshot->DestroyScreenshot();
}

// References that are already set win over a search of the scene. The popup is created only when
// no list was found and there is a canvas to hold it.
void ResultsHandler::Start() {
  if (!achievements) achievements = engine::FindObjectOfType<IAchievementList>();
  if (!offer) offer = engine::FindObjectOfType<IMatchOffers>();
  if (!achievements && !achievementPopup.empty() && gameOverCanvas)
    if (engine::GameObject* popup = achievementPopup.Instantiate(gameOverCanvas->transform()))
      achievements = popup->GetComponentInChildren<IAchievementList>(true);
  if (!Packs.empty()) {
    const engine::Transform* at = gameOverCanvas ? gameOverCanvas->transform() : transform();
    if (engine::GameObject* overlay = Packs.Instantiate(at->position(), at->rotation()))
      transition = overlay->GetComponentInChildren<Offers::IPackTransition>(true);
  }
  DisableObjects();
  // The upgrade control opens the scene's upgrades screen, when the scene has one.
  if (!openUpgrades)
    if (Upgrades::UpgradesMenu* upgrades = Upgrades::UpgradesMenu::Find()) {
      // The callback keeps a Ref and asks it for the menu at every use, so it does nothing once
      // the Ref yields null.
      engine::Ref<Upgrades::UpgradesMenu> ref(upgrades);
      openUpgrades = [ref] {
        if (Upgrades::UpgradesMenu* u = ref.get()) u->OpenUpgrades();
      };
    }
  if (!Online::InRoom()) {
    const PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
    // Offline, WinCount books a won round under side 1 and a lost one under side 2, so an entry
    // under 2 is read as a round the bot has won. An empty ledger, as before the first round,
    // gives false.
    const bool botWonARound = profile && !profile->matchData.empty() && profile->matchData.count(2) != 0;
    onLastRoundEvent.Invoke(botWonARound);
  }
}

void ResultsHandler::DisableObjects() {
  if (!Online::InRoom() && mpStatusText) mpStatusText->setEnabled(false);
  if (ppLayer) ppLayer->setEnabled(false);
  time = 0;
  for (engine::GameObject* go : {slidePanel.get(), gameOverCanvas.get()})
    if (go) go->SetActive(false);
}

// otherLeft is set before the gameOver check on purpose: an opponent who leaves after the round
// was decided must still stop OnSlideMiddle from starting another round.
void ResultsHandler::YouWin(bool left) {
  SavePoints::RoundEnded();
  if (left) {
    otherLeft = true;
    SetOtherLeftState(false);
  }
  // A tutorial round goes neither to the ledger nor to the match report. Tutorial_3 scenes get the
  // slow motion; the others show the slide at once and have to close the settings here, since
  // ChangeTimeScale would otherwise do it.
  if (hdm && hdm->tutorial) {
    if (gameOver) return;
    if (StartsWith(ActiveSceneName(), "Tutorial_3")) {
      StartCoroutine(ChangeTimeScale());
    } else {
      if (gameSettings) gameSettings->SetActive(false);
      ShowGameOver();
    }
    gameOver = true;
    startTimer = false;
    return;
  }
  if (gameOver) return;
  // Placed after the gameOver check, so a repeated result does not count a second kill.
  CountAchievement(StatName::kill, true);
  gameOver = true;
  startTimer = false;
  // With the opponent gone no second report would reach the ledger, so the round is reported here
  // and WinCount is skipped.
  if (left) {
    MatchReport::RoundEnded(true, true, hdm.get());
    ShowGameOver();
    return;
  }
  // ChangeTimeScale waits 3.5 real seconds in total before the slide, which gives the other
  // device's result time to arrive before OnSlideMiddle reads isLastRound.
  StartCoroutine(ChangeTimeScale());
  WinCount(true);
  if (hdm && hdm->GetCurrentPlayerHealth() == 100.0f)
    if (AudioManager* audio = Audio()) audio->PlayOneShotEffectsMixer(audio->audioFiles->flawless);
}

// A lost round does not by itself lose the match, so lose is set here only when this side has
// left. Otherwise CheckWinCount decides it from the ledger.
void ResultsHandler::YouLose(bool left) {
  SavePoints::RoundEnded();
  if (left) otherLeft = true;
  if (gameOver) return;
  gameOver = true;
  startTimer = false;
  if (left) {
    lose = true;
    SetOtherLeftState(true);
    MatchReport::RoundEnded(false, true, hdm.get());
    ShowGameOver();
    return;
  }
  StartCoroutine(ChangeTimeScale());
  WinCount(false);
}

// Changes only the status text. It does not set gameOver, so the round goes on.
void ResultsHandler::YouWinReal(bool left) {
  if (left) SetOtherLeftState(false);
}

void ResultsHandler::YouLoseReal(bool left) {
  lose = true;
  if (left) SetOtherLeftState(true);
}

// The time scale belongs to the whole engine, not to the scene, so slow motion still running would
// carry over into the loaded level.
void ResultsHandler::LoadLevel(const std::string& levelName) {
  engine::Time::SetTimeScale(1);
  engine::Time::SetFixedDeltaTime(0.02f);
  engine::SceneManager::LoadScene(levelName);
}

void ResultsHandler::LoadLevel(int buildIndex) {
  const std::string levelName = engine::SceneLibrary::SceneAt(buildIndex);
  // An index without a scene is logged and the current scene stays.
  if (levelName.empty()) {
    engine::Log::Error("No scene at build index " + std::to_string(buildIndex));
    return;
  }
  LoadLevel(levelName);
}

// The text on screen changes only when the opponent left; the match report hears of both cases.
void ResultsHandler::SetOtherLeftState(bool youDisc) {
  if (!youDisc) SetStatus(mpStatusText.get(), PlayerLeftText);
  MatchReport::Status(youDisc ? "You left" : PlayerLeftText);
}

void ResultsHandler::SetWaitingText() {
  SetStatus(mpStatusText.get(), WaitingText);
  MatchReport::Status(WaitingText);
}

// Calls after gameOver are ignored, so the camera stays on the target it had when the round was
// decided. The target is remembered even without a death camera.
void ResultsHandler::UpdateDeathCamTarget(engine::Transform* target) {
  if (gameOver) return;
  deathCamTarget = target;
  if (!deathCam) return;
  // The main camera's size is copied before following, so the zoom does not jump between the two
  // cameras.
  if (cam) deathCam->lens().orthographicSize = cam->orthographicSize();
  deathCam->setFollow(target);
}

engine::Routine ResultsHandler::EnablePP() {
  if (ppLayer) ppLayer->setEnabled(true);
  if (!ppVolume) co_return;
  float weight = 0;
  ppVolume->setWeight(0);
  while (weight < 1) {
    weight += engine::Time::deltaTime() / std::max(ppEnableTime, 0.001f);
    // Tested again on each pass because the volume can disappear while the routine waits for the
    // next frame.
    if (ppVolume) ppVolume->setWeight(weight);
    co_await engine::NextFrame();
  }
}

// Update calls this every frame while disableHud is set, so canvases already in the wanted state
// are left untouched.
void ResultsHandler::SetCanvases(bool b) {
  for (engine::GameObject* canvas : {inputCanvas.get(), HUDCanvas.get()})
    if (canvas && canvas->activeSelf() != b) canvas->SetActive(b);
}

void ResultsHandler::FadeToLevel(const std::string& levelName) {
  if (fader) fader->FadeToLevel(levelName);
}

// Slows the game to endTimeScale, holds it there for two real seconds, runs at normal speed for
// another 1.5 and then shows the slide. If the routine is stopped midway the scale stays as it
// was, so whoever stops it has to reset the time.
engine::Routine ResultsHandler::ChangeTimeScale() {
  if (gameSettings) gameSettings->SetActive(false);
  if (auto* settingsScript = engine::FindObjectOfType<IMatchSettingsMenu>()) settingsScript->ClosePanels();
  if (deathCam && !deathCam->enabled()) deathCam->setEnabled(true);
  float p = 0;
  do {
    p += engine::Time::deltaTime() / std::max(timeScaleTime, 0.001f);
    // Moves in a straight line from 1 to endTimeScale. With an end of 0.2 and p at 0.5 it gives 1
    // - 0.8 * 0.5 = 0.6.
    const float scale = 1.0f + (endTimeScale - 1.0f) * std::clamp(p, 0.0f, 1.0f);
    engine::Time::SetTimeScale(scale);
    // The physics step shrinks with the scale, so the number of steps per real second stays the
    // same: 0.012 at scale 0.6 is still 50 a second, and slow motion stays smooth.
    engine::Time::SetFixedDeltaTime(scale * 0.02f);
    co_await engine::NextFrame();
  } while (p < 1);
  engine::Time::SetTimeScale(endTimeScale);
  engine::Time::SetFixedDeltaTime(endTimeScale * 0.02f);
  // Counted in real seconds, because game seconds would be stretched by the slow motion.
  co_await engine::RealSeconds(2.0f);
  engine::Time::SetTimeScale(1);
  engine::Time::SetFixedDeltaTime(0.02f);
  co_await engine::RealSeconds(1.5f);
  ShowGameOver();
}

void ResultsHandler::ShowGameOver() {
  if (slidePanel) {
    // The slide grows with the camera's view so that it covers the same share of the screen: size
    // 5 gives 1.0503 and size 10 gives 2.1006. Without a camera 5 is assumed.
    const float scale = (cam ? cam->orthographicSize() : 5.0f) * 1.0503f / 5.0f;
    slidePanel->transform()->setLocalScale({scale, scale});
    slidePanel->SetActive(true);
  }
  SetCanvases(false);
  for (Emotes* emotes : engine::FindObjectsOfType<Emotes>()) emotes->Hide();
  if (mm && mm->inputBlocker) mm->inputBlocker->SetActive(false);
  // From now on Update hides the canvases every frame, so anything that switches them on again is
  // overruled.
  disableHud = true;
  for (Managers::InputManager* input : engine::FindObjectsOfType<Managers::InputManager>())
    input->disableControls = true;
  // The gun spawners and the way-point movers stop with the slide.
  for (IStopsAtGameOver* stopping : engine::FindObjectsOfType<IStopsAtGameOver>())
    if (auto* component = dynamic_cast<engine::Component*>(stopping)) component->setEnabled(false);
  // Without a slide in the scene the slide's events come at once.
  if (!slidePanel) {
    // The order is that of the real slide: OnSlideStart stops the routines and restores the time
    // before OnSlideMiddle chooses the next step.
    OnSlideStart();
    OnSlideMiddle();
  }
}

void ResultsHandler::WinCount(bool win) {
  // Stored before the result is counted, because offline AddWinCount runs CheckWinCount within the
  // same call, and that reads roundWon_.
  roundWon_ = win;
  if (!Online::InRoom()) {
    AddWinCount(win ? 1 : 2, win);
    return;
  }
  // The call goes to all devices, this one included, so the local result is booked in
  // AddWinCountCall when it comes back and not here.
  RemoteCalls::Send(GetComponent<engine::NetworkView>(), RemoteCalls::AddWinCount,
                    static_cast<int>(Online::Client()->LocalActorNumber()), win);
}

void ResultsHandler::RegisterRpcs(engine::NetworkRpcs& rpcs) {
  rpcs.Add(RemoteCalls::AddWinCount, this, &ResultsHandler::AddWinCountCall);
  rpcs.Add(RemoteCalls::SetSuddenDeath, this, &ResultsHandler::SetSuddenDeathCall);
}

void ResultsHandler::AddWinCountCall(int actorWin, bool win, const engine::RpcInfo& info) {
  // Each device reports its own round result: the side is the sender the server stamped, once per round.
  if (actorWin != info.sender) {
    NetworkAuthority::Refuse(info, RemoteCalls::AddWinCount.name, "reports for another player");
    return;
  }
  // updatedList is also the counter that releases CheckWinCount, so a repeated report would make
  // one device stand for both.
  if (std::find(updatedList.begin(), updatedList.end(), actorWin) != updatedList.end()) {
    NetworkAuthority::Refuse(info, RemoteCalls::AddWinCount.name, "a second result of the round");
    return;
  }
  AddWinCount(actorWin, win);
}

void ResultsHandler::AddWinCount(int actorWin, bool win) {
  PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  if (!profile) return;
  const bool online = Online::InRoom();
  // The ledger is written before the check below, which reads it. Online the first report is only
  // stored; the second, from the other actor, triggers the check.
  MatchRules::AddWin(profile->matchData, actorWin, win, online);
  updatedList.push_back(actorWin);
  if (!online || updatedList.size() >= 2) CheckWinCount();
}

void ResultsHandler::CheckWinCount() {
  PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  const bool online = Online::InRoom();
  // Offline the local player is side 1, the same number WinCount books under.
  const int localActor = online ? Online::Client()->LocalActorNumber() : 1;
  const MatchOutcome outcome = MatchRules::Check(profile->matchData, online, localActor);
  if (outcome == MatchOutcome::Won) {
    isLastRound = true;
  } else if (outcome == MatchOutcome::Lost) {
    lose = true;
    isLastRound = true;
  } else if (MatchSettings::SessionType() == GameSessionType::PVEDeathmatch) {
    // A deathmatch is one round: its result is the match's (a lost one is no won match).
    profile->matchPoints = 0;
    isLastRound = true;
    lose = !roundWon_;
  } else {
    // Points are carried over only while the match goes on. Without a health manager nothing is
    // added.
    profile->matchPoints += hdm ? hdm->GetCurrentPoints() : 0;
  }
  // OnSlideMiddle tests the same flag, so the round is reported from one of the two places, not
  // both.
  if (!roundBooked_) {
    roundBooked_ = true;
    MatchReport::RoundEnded(roundWon_, false, hdm.get());
    if (isLastRound) MatchReport::MatchEnded(!lose, false);
  }
}

void ResultsHandler::Update() {
  if (disableHud) SetCanvases(false);
  // Round time runs only between the start of the timer and the end of the round, so sudden death
  // cannot fall due during the slow motion.
  if (startTimer && !gameOver) time += engine::Time::deltaTime();
  GameTimer();
  if (engine::Input::GetBackKeyDown()) {
    // Leaving for home takes precedence. Otherwise the key acts as the claim button, but only once
    // the shockwave has stopped and the button can be pressed.
    if (BackKeyLeadsHome())
      ExitGame();
    else if (shockwaveStopped_ && claimButton && claimButton->interactable())
      Claim();
  }
}

void ResultsHandler::GameTimer() {
  if (!useTimer) return;
  const float limit = FoundationServices::Settings().GetRoundTime();
  // The display stops changing once the limit is passed or sudden death has begun.
  if (!sudDeath && timerText && time <= limit)
    timerText->setText(std::to_string(MatchRules::TimerDisplay(limit - time)));
  if (time < limit || sudDeath) return;
  // Set on every device, including one that only waits for the master's call, so the draw below
  // happens once per round and not every frame.
  sudDeath = true;
  const int count = static_cast<int>(suddenDeath.size());
  // A distribution from 0 to -1 is not valid, so an empty list yields 0, and the later range
  // checks then find no hazard.
  const int rnd = count > 0 ? std::uniform_int_distribution<int>(0, count - 1)(Rng()) : 0;
  // Online only the master's draw is sent, so both devices get the same hazard; the number drawn
  // on the other device is discarded.
  if (!Online::InRoom())
    SetSuddenDeath(rnd);
  else if (Online::IsMasterClient())
    RemoteCalls::Send(GetComponent<engine::NetworkView>(), RemoteCalls::SetSuddenDeath, rnd);
}

void ResultsHandler::SetSuddenDeathCall(int rnd, const engine::RpcInfo& info) {
  if (!NetworkAuthority::FromMaster(info, RemoteCalls::SetSuddenDeath.name)) return;
  // The index comes from the network and is about to select an element, so it is checked against
  // this device's own list.
  if (rnd < 0 || rnd >= static_cast<int>(suddenDeath.size())) {
    NetworkAuthority::Refuse(info, RemoteCalls::SetSuddenDeath.name, "no such hazard");
    return;
  }
  // The call can arrive before this device's own clock reaches the limit. Setting the flag stops
  // the clock display and keeps GameTimer from drawing again.
  sudDeath = true;
  SetSuddenDeath(rnd);
}

void ResultsHandler::SetSuddenDeath(int rnd) {
  if (death) return;  // one hazard per round
  MatchReport::SuddenDeath();
  StartCoroutine(SuddenDeathEffects());
  // The report and the siren come before this check, so sudden death is still announced when there
  // is no hazard to spawn.
  if (rnd < 0 || rnd >= static_cast<int>(suddenDeath.size())) return;
  const engine::PrefabRef& hazard = suddenDeath[static_cast<size_t>(rnd)];
  engine::GameObject* copy = FoundationServices::SpawnPooled(hazard, {}, 0);
  if (!copy) return;
  death = copy;
  copy->SetActive(true);
}

// OnSlideStart stops all routines, so a round that ends during the siren does not start the drums
// afterwards.
engine::Routine ResultsHandler::SuddenDeathEffects() {
  AudioManager* audio = Audio();
  if (!audio) co_return;
  audio->MuteBgAndPlaySound(audio->audioFiles->endSiren);
  co_await engine::Seconds(audio->audioFiles->sirenDrumsDelay);
  // The manager is fetched again because it may have gone during the wait.
  if ((audio = Audio())) audio->PlayEffectWithNewSourceMixer(audio->audioFiles->endDrums);
}

void ResultsHandler::OnSlideStart() {
  SetCanvases(false);
  // Ends the slow motion, the siren wait and any fade of effects. The time is reset after this,
  // since a stopped ChangeTimeScale cannot restore it and a running one would overwrite it.
  StopAllCoroutines();
  engine::Time::SetTimeScale(1);
  engine::Time::SetFixedDeltaTime(0.02f);
}

void ResultsHandler::OnSlideMiddle() {
  if (AudioManager* audio = AudioManager::instance) audio->StopDrums();
  // The hazard came from the pool, so it is switched off rather than destroyed.
  if (death) death->SetActive(false);
  const std::string scene = ActiveSceneName();
  // These two tutorial parts lead straight into the next one and skip the results screen.
  if (scene == "Tutorial 1") {
    FadeToLevel("Tutorial 2");
    return;
  }
  if (scene == "Tutorial_3.1") {
    FadeToLevel("Tutorial_3.2");
    return;
  }
  const bool deathmatchSession = MatchSettings::SessionType() == GameSessionType::PVEDeathmatch;
  // Another round needs all of this: the ledger has no winner yet, it is no tutorial, the opponent
  // is still there, and the session is no deathmatch, which has one round.
  if (!isLastRound && !(hdm && hdm->tutorial) && !otherLeft && !deathmatchSession) {
    SavePoints::NextRound();
    // Has to come before the fade, which reloads this same scene for the next round.
    if (ObjectPooler* pool = ObjectPooler::instance) pool->KeepForNextRound();
    FadeToLevel(scene);
    return;
  }
  // Covers a deathmatch whose round CheckWinCount did not report, for instance because AddWinCount
  // returned early without a profile.
  if (deathmatchSession && !roundBooked_) {
    roundBooked_ = true;
    MatchReport::RoundEnded(!lose, false, hdm.get());
  }
  MatchEnd();
}

// Runs the end of the match in order: ads and energy first, then the results canvas and its text,
// the story ladder, the statistics and finally the report. The outcome is read from lose
// throughout, so it must be settled before this is called.
void ResultsHandler::MatchEnd() {
  SavePoints::MatchEnded();
  SetAds();
  if (ServiceContext::inetChecker)
    if (InetChecker* inet = ServiceContext::inetChecker()) inet->check = true;
  StopAllCoroutines();
  if (ppLayer) ppLayer->setEnabled(false);
  deathCamTarget = nullptr;
  if (deathCam) deathCam->setFollow(nullptr);
  const bool tutorialLevel = hdm && hdm->tutorial;
  // Tutorials cost no energy, even when lost.
  if (!tutorialLevel) {
    if (auto* energy = engine::FindObjectOfType<EnergyHandler>()) {
      energy->UpdateEnergyTillNow(false);
      energy->onUpdate = true;
    }
    if (lose) SetLoseEnergy();
  }
  if (tutorialLevel && skipButton) skipButton->SetActive(false);
  for (Targets::Target* target : engine::FindObjectsOfType<Targets::Target>()) target->gameObject()->SetActive(false);
  if (gameOverCanvas) gameOverCanvas->SetActive(true);
  if (resultText)
    resultText->setText(
        LocalizationLoader::GetString(lose ? LocalizationString::YouLose : LocalizationString::Victory));
  if (MatchSettings::SessionType() == GameSessionType::StoryMode1 && !MatchSettings::ChosenLevel().empty()) {
    // A ladder level played by name (--level) is out of the ladder's order: booking it would put
    // it in the wrong place of the player's progress.
    engine::Log::Info("ResultsHandler: " + ActiveSceneName() + " was chosen by name; the ladder books nothing");
  } else if (MatchSettings::SessionType() == GameSessionType::StoryMode1) {
    SaveFile* save = SaveFile::Instance();
    StoryRules::BookResult(save->storySaveSettings, ActiveSceneName(), !lose);
    save->Save();
  }
  SetStats();
  // Without a health manager the match is reported with 0 points.
  currentPoints = hdm ? hdm->GetCurrentPoints() : 0;
  MatchReport::MatchEnded(!lose, otherLeft);
  MatchReport::Points(currentPoints);
  // The results screen opens its chest; a scene without one goes home at the back key at once.
  if (chestBanner)
    ChestOpen();
  else
    afterChest = true;
}

void ResultsHandler::SetAds() {
  if (AdsModel* ads = AdsModel::Instance()) ads->ShowBannerAndHideOthers(BannerPlace::AfterBattleReward, false);
  const std::string scene = ActiveSceneName();
  // Tutorial scenes get the banner but count neither towards ads nor in the analytics.
  if (StartsWith(scene, "Tutorial")) return;
  if (StaticSettings::IsThisGameThisBot)
    if (Offers::ICustomOffer* offer = engine::FindObjectOfType<Offers::ICustomOffer>()) offer->LoosesCounting(lose);
  PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  if (!profile) return;
  // The counter stops at 5: a value of 4 becomes 5, and 5 stays. Lost matches raise it too.
  if (profile->winCountForAds <= 4) profile->winCountForAds += 1;
  if (MatchSettings::SessionType() == GameSessionType::StoryMode1) return;
  if (AnalyticsController* analytics = AnalyticsModuleManager::Analytics()) {
    const auto status = lose ? AnalyticsController::Status::Loose : AnalyticsController::Status::Win;
    if (profile->isFromPvp)
      analytics->LogPVPDesign(status);
    else
      analytics->LogPVEDesign(status);
  }
  profile->SaveToDefaultPath();
}

// An EnergyHandler in the scene does the whole deduction itself. Only without one is the profile
// changed directly, so the cost is not taken twice.
void ResultsHandler::SetLoseEnergy() {
  if (auto* energy = engine::FindObjectOfType<EnergyHandler>()) {
    energy->TakeLostMatchEnergy();
    return;
  }
  PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  if (!profile) return;
  // Going from 5 to 4 sets the clock; going from 4 to 3 leaves the running one alone, so further
  // losses do not push the refill back.
  profile->SetEnergy(profile->Energy() - 1);
  // With four energy left the refill clock starts.
  if (profile->Energy() == 4) profile->SetTimeEnergy(engine::DateTime::Now());
  profile->SaveToDefaultPath();
}

void ResultsHandler::MarkPlayed(AchievementStats* achievements, int buildIndex) {
  CustomAchievementData* data = achievements ? achievements->customAchievementData() : nullptr;
  if (!data) return;
  // Keeps each list free of duplicates and in the order of first play.
  auto addOnce = [](auto& list, auto value) {
    if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
  };
  // A scene without a build index is not listed, but its level setting below is still recorded.
  if (buildIndex >= 0) addOnce(data->levelsPlayed, buildIndex);
  if (const auto* info = engine::FindObjectOfType<LevelSettingInfo>())
    addOnce(data->settingsPlayed, info->levelSetting);
  else
    engine::Log::Error("No Level Setting info. Please add.");
}

// One open panel is enough to hold the key. A panel missing from the scene counts as closed.
bool ResultsHandler::PanelHoldsBackKey() const {
  if (const Upgrades::UpgradesMenu* upgrades = Upgrades::UpgradesMenu::Find())
    if (upgrades->IsOpen() || upgrades->ShopPanelOpen()) return true;
  if (const auto* settingsScript = engine::FindObjectOfType<IMatchSettingsMenu>())
    if (settingsScript->HoldsBackKey()) return true;
  const auto* offer = engine::FindObjectOfType<Offers::ICustomOffer>();
  return offer && offer->BannerShowing();
}

void ResultsHandler::SetStats() {
  const std::string scene = ActiveSceneName();
  PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  AchievementStats* achievements = AchievementStats::instance;
  // These two tutorial scenes record progress of their own, so they must be tested before the
  // general tutorial check further down, which returns without recording anything.
  if (scene == "Tutorial 2") {
    if (profile) {
      profile->tutorialsFinished = 1;
      profile->SaveToDefaultPath();
    }
    return;
  }
  if (scene == "Tutorial_3.2") {
    if (achievements) achievements->SetTutorialAchievement(2, true);
    if (profile) {
      profile->tutorialsFinished = 2;
      profile->SaveToDefaultPath();
    }
    if (achievements) achievements->SetUserAchievementData();
    return;
  }
  if (StartsWith(scene, "Tutorial")) return;
  DailyQuestData* quests = DailyQuestData::Instance();
  const int buildIndex = engine::SceneLibrary::BuildIndex(scene);
  if (quests) {
    quests->AddStatistic(DailyStatName::gamesPlayed, 1);
    // The level is recorded by build index, written as text.
    quests->AddStatistic(DailyStatName::levelPlayed, std::to_string(buildIndex));
    if (hdm && hdm->GetCurrentPlayerHealth() >= 100) quests->AddStatistic(DailyStatName::flawless, 1);
  }
  CountAchievement(StatName::winStreak, false);
  MarkPlayed(achievements, buildIndex);
  const bool fromPvp = profile && profile->isFromPvp;
  if (!fromPvp && achievements && achievements->GetStatistic(StatName::testXP) == 2)
    achievements->SetTutorialAchievement(3, false);
  LocalStatsData* stats = LocalStatsData::Instance();
  if (stats) stats->AddLocalStat(fromPvp ? LocalStat::pvp : LocalStat::pve);
  AnalyticsController* analytics = AnalyticsModuleManager::Analytics();
  const bool story = MatchSettings::SessionType() == GameSessionType::StoryMode1;
  IRankBadge* rank = engine::FindObjectOfType<IRankBadge>();
  auto* roulette = engine::FindObjectOfType<Roulette::IRouletteModManager>();
  if (lose) {
    if (story && analytics) analytics->StoryLose();
    if (fromPvp) {
      if (analytics) analytics->IncrementPvpLoses();
      if (rank)
        rank->AddRank(false);
      else
        RankBadge::CountRank(false);  // no emblem on this results screen: the stars still count
    } else {
      // Outside PvP the badge is only shown; the rank itself does not change.
      if (rank) rank->ShowRank();
      if (analytics) analytics->IncrementPveLoses();
    }
    if (roulette) roulette->OnLooseCount(true);
  } else {
    if (story && analytics) analytics->StoryWin();
    if (fromPvp) {
      if (rank)
        rank->AddRank(true);
      else
        RankBadge::CountRank(true);
      if (quests) {
        quests->AddStatistic(DailyStatName::getRank, 1);
        quests->AddStatistic(DailyStatName::winMulti, 1);
      }
      if (analytics) analytics->IncrementPvpWins();
    } else {
      if (rank) rank->ShowRank();
      if (analytics) analytics->IncrementPveWins();
    }
    if (stats) stats->AddLocalStat(LocalStat::victories);
    CountAchievement(StatName::wins, false);
    if (quests) quests->AddStatistic(DailyStatName::wins, 1);
    if (roulette) roulette->OnLooseCount(false);
    // Wins count towards the starter pack only once both of these flags are set in the profile.
    if (profile && profile->rateFirstTimeShowed && profile->isStarterShowed) {
      profile->winCountForStarterPack += 1;
      profile->SaveToDefaultPath();
    }
    if (profile) OfferMasterPack(*profile);
  }
  if (fromPvp) {
    CountAchievement(StatName::multiPlay, false);
    if (quests) quests->AddStatistic(DailyStatName::playMulti, 1);
    // "Battles played PvP" is sent once for the match.
    if (analytics) analytics->IncrementPVPPlays();
  }
  if (achievements) {
    // Comes last because the counts above were made without saving, so the upload has to follow
    // them to include this match.
    achievements->UploadAllStats();
    achievements->SetUserAchievementData();
  }
}

void ResultsHandler::OfferMasterPack(PlayerGlobalSettings& profile) {
  // Once, after a won match three days or more after the first play, while the pack was neither
  // offered nor bought.
  if (!profile.firstPlayDateSaved || profile.isMasterShowed || profile.isMasterPurchased) return;
  const Server::Time::TimeManager clock;
  // The date check needs the server's time, which is asked for only when logged in. Without a
  // login nothing is marked, so a later win can try again.
  if (!clock.IsLoginIn()) return;
  clock.ServerTime([this](engine::DateTime now) {
    // The answer may arrive later, so the profile is fetched and its flag tested again instead of
    // relying on the reference passed in.
    PlayerGlobalSettings* p = PlayerGlobalSettings::Instance();
    if (!p || p->ShowMasterBannerFirstTimeOnGO || !transition) return;
    // The comparison is strict: after a first play at noon on the 10th, the offer opens just after
    // noon on the 13th.
    if (!(p->firstPlay.AddDays(3) < now)) return;
    transition->ShowMasterBanner(true);
    p->ShowMasterBannerFirstTimeOnGO = true;
    p->SaveToDefaultPath();
  });
}

void ResultsHandler::Next() {
  PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  if (!profile) return;
  // Checked before anything is cleared, so a refusal for lack of energy leaves the match data as
  // it was.
  if (profile->Energy() < 1) {
    if (IEnergyPanel* panel = ProgressionLinks::energyPanel)
      panel->OpenEnergy();
    else
      engine::Log::Info("ResultsHandler: no energy for the next battle");
    return;
  }
  if (AudioManager* audio = Audio()) audio->PlayOneShotUiMixer(audio->audioFiles->fightButton);
  profile->matchPoints = 0;
  // The next match must start from an empty ledger, or the old rounds would count towards it.
  profile->matchData.clear();
  if (MatchSettings::SessionType() == GameSessionType::StoryMode1) {
    // The next story battle starts from the ladder in the menu.
    FaderToMenu();
    return;
  }
  if (profile->isFromPvp) {
    // A lost connection is treated like a departed opponent, so the player goes to the loading
    // scene instead of waiting for an answer.
    if (!Online::IsConnected()) otherLeft = true;
    if (Online::InRoom() && !otherLeft) {
      AskRematch();
      return;
    }
    FadeToLevel(LevelManager::LoadSceneName);
    return;
  }
  // Against bots a new opponent and a new level are picked for every battle.
  BotSkins::Get().SetRandomBotObject(true);
  Project::SceneManager::SceneManager pick;
  FadeToLevel(pick.GetLevel());
}

// Only the master draws an arena. Any other device sends -1, which says it is ready and leaves the
// choice open.
void ResultsHandler::AskRematch() {
  engine::NetworkClient* client = Online::Client();
  PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  int arena = -1;
  if (client->IsMasterClient()) {
    const LevelPack& pack = FoundationServices::Settings().pvpLevels;
    arena = MatchRules::RematchArena(pack.sceneNames, ActiveSceneName(), profile->pvpPlayedLevels, pack.random,
                                     [](int n) { return std::uniform_int_distribution<int>(0, n - 1)(Rng()); });
  }
  client->RaiseEvent(RemoteCalls::RematchEvent, {client->LocalActorNumber(), arena}, true);
  SetWaitingText();
}

void ResultsHandler::OnEvent(const engine::EventData& event) {
  if (event.code != RemoteCalls::RematchEvent) return;
  const LevelPack& pack = FoundationServices::Settings().pvpLevels;
  int actor = 0, arena = -1;
  // ReadRematch checks the shape and the arena range; comparing the actor with the sender keeps
  // one player from answering for another.
  if (!RemoteCalls::ReadRematch(event, static_cast<int>(pack.sceneNames.size()), actor, arena) ||
      actor != event.sender) {
    engine::Log::Warning("ResultsHandler: a rematch event that does not fit was dropped");
    return;
  }
  // Only the master decides the arena.
  const engine::NetworkClient* client = Online::Client();
  if (arena >= 0 && client && event.sender != client->MasterClientActorNumber()) {
    engine::Log::Warning("ResultsHandler: an arena chosen by a player who is not the master was dropped");
    // Only the arena is dropped; the sender still counts as ready for the rematch.
    arena = -1;
  }
  // Asking twice does not count as two players.
  if (std::find(readyRestart.begin(), readyRestart.end(), actor) == readyRestart.end()) readyRestart.push_back(actor);
  if (arena >= 0) nextLevel = arena;
  // The two requests may come in either order: a guest's -1 followed by the master's 2 starts
  // arena 2, and so does the reverse. The index was range-checked against this same list above.
  if (readyRestart.size() >= 2 && nextLevel >= 0) FadeToLevel(pack.sceneNames[static_cast<size_t>(nextLevel)]);
}

void ResultsHandler::ExitGame() {
  if (AudioManager* audio = Audio()) audio->PlayOneShotUiMixer(audio->audioFiles->homeButton);
  HomePressed.Invoke();
  if (ActiveSceneName() == "Tutorial_3.2")
    if (AnalyticsController* analytics = AnalyticsModuleManager::Analytics())
      analytics->LogTutorialSteps(AnalyticsController::TutorialSteps::Press_Home);
  if (Online::IsConnected()) {
    engine::NetworkClient* client = Online::Client();
    if (client->InRoom()) {
      // The room is closed and hidden while still inside it, so nobody is matched into it as this
      // player leaves.
      client->SetRoomOpen(false);
      client->SetRoomVisible(false);
    }
    client->Disconnect();
    return;
  }
  FaderToMenu();
}

}  // namespace Brawler::Matches
