/*
 * Brings the fighters into the arena, runs the countdown and opens the round, offline or in an
 * online room. Offline, Start spawns or adopts the player, enters the fighters in the health
 * ledger and starts the countdown at once. Online, each device spawns its own fighter and sends
 * Loaded; once both calls are in, the countdown runs and the master's StartGame call opens the
 * round. Update and the room callbacks end the match when the other player never arrives, leaves
 * or the connection drops.
 */
#include "match/MultiplayerManager.h"

#include "fighters/FoundationServices.h"
#include "fighters/InputSelector.h"
#include "fighters/NetworkAuthority.h"
#include "fighters/Player.h"
#include "fighters/Target.h"
#include "foundation/AudioManager.h"
#include "foundation/EnumNames.h"
#include "foundation/GameLog.h"
#include "foundation/Online.h"
#include "foundation/PlayerGlobalSettings.h"
#include "foundation/RemoteCalls.h"
#include "foundation/SavePoints.h"
#include "foundation/StaticSettings.h"
#include "match/CameraExtensions.h"
#include "match/GameplayBools.h"
#include "match/HealthDamageManager.h"
#include "match/IBotSpawner.h"
#include "match/MatchReport.h"
#include "match/MatchSettings.h"
#include "match/ResultsHandler.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/net/NetworkClient.h"
#include "platform/net/NetworkModule.h"
#include "platform/os/Vibration.h"
#include "platform/physics/Collider2D.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Text.h"
#include "rewards/DailyQuestData.h"
#include "rewards/IRouletteModManager.h"

namespace Brawler::Matches {

namespace {
/// The template of a hero's fighter: the hero's own when there is one, else the common fighter.
std::string FighterTemplate(HeroType hero) {
  const std::string name = EnumName(hero);
  return engine::Prefabs::Exists(name) ? name : std::string("Fighter");
}

// Goes by name alone: the common fighter or any hero's name counts, whether or not that hero has a
// template here. MayPeerCreate relies on it to tell fighters from other objects.
bool IsFighterTemplate(const std::string& name) {
  if (name == "Fighter") return true;
  for (const auto& hero : EnumNames<HeroType>::names)
    if (name == hero) return true;
  return false;
}

// Searches the scene on each call and may return null, so callers test the result.
Managers::HealthDamageManager* Ledger() { return engine::FindObjectOfType<Managers::HealthDamageManager>(); }

// Takes a pointer to the clip member, so the caller names a clip without needing the audio
// manager. Without a manager or its clips, nothing plays.
void PlayUi(Clip AudioFiles::*clip) {
  if (AudioManager* audio = AudioManager::instance; audio && audio->audioFiles)
    audio->PlayOneShotUiMixer(audio->audioFiles.get()->*clip);
}
}  // namespace

void MultiplayerManager::Construct(InputSelector* selector, GameplayBools* bools) {
  inputSelector = selector;
  gpBools = bools;
}

// The match is in play from its arena's load: what its bots and pickups save for it on their first
// wake waits for the match's end with its counters.
void MultiplayerManager::Awake() { SavePoints::ArenaLoaded(); }

// The flag keeps the object from being added twice and lets OnDisable remove only what was added.
// With no network client, nothing is registered.
void MultiplayerManager::OnEnable() {
  if (engine::NetworkClient* client = Online::Client(); client && !registered_) {
    client->AddCallbackTarget(this);
    registered_ = true;
  }
}

void MultiplayerManager::OnDisable() {
  if (engine::NetworkClient* client = Online::Client(); client && registered_) client->RemoveCallbackTarget(this);
  registered_ = false;
}

void MultiplayerManager::Start() {
  PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  // The saved choice is loaded before the current hero is read from the profile below.
  if (profile) profile->LoadSelectedCharacter();
  const HeroType hero = profile ? profile->GetCurrentType() : HeroType::Man;
  if (Online::InRoom()) {
    // Update measures its wait for the other player from this moment.
    waitingSince_ = engine::Time::unscaledTime();
    // Worked out before this device reports its fighter, because RegisterLoaded passes these
    // bounds to the fighters it finds.
    levelBounds_ = LevelBounds();
    PlayUi(&AudioFiles::waitCharacters);
    if (ping) ping->SetActive(FoundationServices::Settings().showPing);
    // Input stays blocked until StartGame lifts both this blocker and the raycaster switch.
    if (inputBlocker) inputBlocker->SetActive(true);
    if (raycaster) raycaster->setEnabled(false);
    // A fighter that already exists is kept: no second one is spawned and the daily statistic
    // isn't counted again.
    if (!Person::Player::LocalPlayerInstance) {
      if (DailyQuestData* quests = DailyQuestData::Instance())
        quests->AddStatistic(DailyStatName::charPlayed, std::string(EnumName(hero)));
      // The master starts on the left and the other player on the right, so the two devices choose
      // different points without having to agree.
      const bool master = Online::IsMasterClient();
      engine::Transform* at = master ? left.get() : right.get();
      SpawnLocalPlayer(at ? at->position() : engine::Vector2{}, false, true);
    } else {
      engine::Log::Info("MultiplayerManager: the local fighter is already there");
    }
  } else {
    StaticSettings::IsGameStarted = false;
    Targets::Target* placed = nullptr;
    std::vector<Targets::Target*> bots;
    for (Targets::Target* t : engine::FindObjectsOfType<Targets::Target>()) {
      // The first player fighter found becomes the local one; bots are collected for the ledger.
      if (t->type == Targets::TargetType::Player && !placed)
        placed = t;
      else if (t->type == Targets::TargetType::Bot)
        bots.push_back(t);
    }
    if (placed) {
      SetPlayerDependencies(placed->gameObject(), false);
    } else {
      // The left point is the default; a deathmatch takes the bot spawner's player point if there
      // is a spawner.
      engine::Vector2 point = left ? left->position() : engine::Vector2{};
      if (MatchSettings::SessionType() == GameSessionType::PVEDeathmatch)
        if (IBotSpawner* spawner = engine::FindObjectOfType<IBotSpawner>()) point = spawner->PlayerPoint();
      SpawnLocalPlayer(point, false, false);
      if (DailyQuestData* quests = DailyQuestData::Instance())
        quests->AddStatistic(DailyStatName::charPlayed, std::string(EnumName(hero)));
    }
    // Bots enter the ledger after the player, whose entry SetPlayerDependencies has already made.
    if (Managers::HealthDamageManager* ledger = Ledger())
      for (Targets::Target* bot : bots) ledger->OnSpawn(bot);
    if (inputBlocker && !skipCounter) inputBlocker->SetActive(true);
    if (ping) ping->SetActive(false);
  }
  // After the spawn.
  if (Online::InRoom()) {
    // The Loaded call carries the fighter's view id, by which the receiver finds the fighter;
    // without a local fighter it carries 0.
    engine::GameObject* local = Person::Player::LocalPlayerInstance;
    const int viewId = local ? NetworkAuthority::ViewIdOf(local->GetComponent<Targets::Target>()) : 0;
    RemoteCalls::Send(GetComponent<engine::NetworkView>(), RemoteCalls::Loaded,
                      static_cast<int>(Online::Client()->LocalActorNumber()), viewId);
  } else {
    // Offline there is nobody to wait for, so the countdown starts right away.
    countdownStarted_ = true;
    StartCoroutine(CounterRoutine());
  }
  const engine::Scene* scene = gameObject()->scene();
  // In this one scene the local player starts with health 10.
  if (scene && scene->name() == "Tutorial_3.2")
    if (engine::GameObject* local = Person::Player::LocalPlayerInstance)
      if (auto* player = local->GetComponent<Person::Player>()) player->SetHealth(10);
}

// Makes the local fighter from the profile's hero and hands it to SetPlayerDependencies. With
// `multi` it is created through the network client and then looked up by its view id; otherwise it
// is a plain local instance. A failure at any step is logged and returns null, leaving the local
// player unset.
engine::GameObject* MultiplayerManager::SpawnLocalPlayer(engine::Vector2 point, bool midGame, bool multi) {
  PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  const HeroType hero = profile ? profile->GetCurrentType() : HeroType::Man;
  const std::string name = FighterTemplate(hero);
  engine::GameObject* fighter = nullptr;
  if (multi) {
    engine::NetworkClient* client = Online::Client();
    const std::int32_t id = client ? client->Instantiate(name, {point.x, point.y}, 0) : 0;
    engine::NetworkView* view = id ? engine::NetworkModule::Get()->FindView(id) : nullptr;
    fighter = view ? view->gameObject() : nullptr;
  } else {
    fighter = engine::Prefabs::Instantiate(name, point, 0);
  }
  if (!fighter) {
    engine::Log::Error("MultiplayerManager: the fighter template '" + name + "' could not be made");
    return nullptr;
  }
  // Only the common fighter needs to be told its hero; a hero's own template is left as it is.
  if (auto* target = fighter->GetComponent<Targets::Target>(); target && name == "Fighter") target->heroType = hero;
  SetPlayerDependencies(fighter, midGame);
  return fighter;
}

// Makes `fighter` the local player and connects it to the input. Offline it joins the ledger here;
// online that waits for RegisterLoaded. `fighter` must not be null.
void MultiplayerManager::SetPlayerDependencies(engine::GameObject* fighter, bool midGame) {
  Person::Player::LocalPlayerInstance = fighter;
  if (!Online::InRoom())
    if (Managers::HealthDamageManager* ledger = Ledger()) ledger->OnSpawn(fighter->GetComponent<Targets::Target>());
  auto* player = fighter->GetComponent<Person::Player>();
  if (inputSelector) inputSelector->pl = player;
  // A fighter that joins a running round is marked as started here, because StartGame has already
  // passed over the players.
  if (midGame && player) player->IsGameStart = true;
}

void MultiplayerManager::RegisterRpcs(engine::NetworkRpcs& rpcs) {
  rpcs.Add(RemoteCalls::Loaded, this, &MultiplayerManager::Loaded);
  rpcs.Add(RemoteCalls::StartGame, this, &MultiplayerManager::StartGameCall);
}

void MultiplayerManager::Loaded(int actorID, int viewID, const engine::RpcInfo& info) {
  // Each device reports its own fighter: the actor is the sender the server stamped.
  if (actorID != info.sender) {
    NetworkAuthority::Refuse(info, RemoteCalls::Loaded.name, "names another player");
    return;
  }
  // A fighter of the sender's can only have a view id of the sender's block; anything else
  // (999999, another player's) is ignored rather than waited for and given up on.
  if (!engine::NetProtocol::IsInViewBlock(actorID, viewID)) {
    NetworkAuthority::Refuse(info, RemoteCalls::Loaded.name,
                             "the view id " + std::to_string(viewID) + " is not the sender's");
    return;
  }
  engine::Log::Info(std::to_string(actorID) + " loaded");
  // Actor 1 fills the first slot and any other actor the second. The flags record that the call
  // came; finding the fighter is left to the coroutine.
  if (actorID == 1)
    p1Loaded = true;
  else
    p2Loaded = true;
  StartCoroutine(RegisterLoaded(viewID));
}

// Looks for the fighter behind `viewID` once per frame until it is found or the time is up. A
// found fighter joins the ledger and gets its stream bounds; a missing one sends the match back to
// the menu.
engine::Routine MultiplayerManager::RegisterLoaded(int viewID) {
  // The fighter may not be here yet when its call comes: it is looked for again on later frames.
  const float until = engine::Time::unscaledTime() + kLoadedRetrySeconds;
  Targets::Target* target = nullptr;
  while (true) {
    engine::NetworkView* view = viewID > 0 ? NetworkAuthority::FindView(viewID) : nullptr;
    target = view ? view->GetComponent<Targets::Target>() : nullptr;
    // The deadline is tested after the lookup, so there is at least one try, and it uses unscaled
    // time so that a changed time scale can't stretch it.
    if (target || engine::Time::unscaledTime() >= until) break;
    co_await engine::NextFrame();
  }
  if (!target) {
    engine::Log::Error("MultiplayerManager: no fighter has view " + std::to_string(viewID) +
                       "; the match goes back to the menu");
    if (results) results->FaderToMenu();
    co_return;
  }
  if (Managers::HealthDamageManager* ledger = Ledger()) ledger->OnSpawn(target);
  if (auto* player = target->GetComponent<Person::Player>(); player && levelBounds_)
    player->SetStreamBounds(*levelBounds_);
  // One of these coroutines runs for each accepted call; the flag lets only the first to get here
  // with both calls in start the countdown.
  if (p1Loaded && p2Loaded && !countdownStarted_) {
    countdownStarted_ = true;
    StartCoroutine(CounterRoutine());
  }
}

// Shows 3, 2 and 1 for one second each, then opens the round. With `skipCounter` the numbers,
// sounds and vibration are left out, but the start below still happens.
engine::Routine MultiplayerManager::CounterRoutine() {
  if (clock) clock->SetActive(false);
  if (!skipCounter) {
    for (int i = 3; i >= 1; --i) {
      PlayUi(&AudioFiles::startTimerSecond);
      if (counter) counter->setText(std::to_string(i));
      MatchReport::Countdown(i);
      co_await engine::RealSeconds(1.0f);
    }
    if (counter) counter->setText("");
    PlayUi(&AudioFiles::startTimerEnd);
    if (const PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance(); profile && profile->vibro)
      engine::Vibration::Vibrate({0, 100, 100, 100}, -1);
  }
  // Each device counts down by itself, but only the master announces the start; the other device
  // waits for that call. Offline, the round is opened directly.
  if (Online::InRoom() && Online::IsMasterClient())
    RemoteCalls::Send(GetComponent<engine::NetworkView>(), RemoteCalls::StartGame);
  if (!Online::InRoom()) StartGame();
}

void MultiplayerManager::StartGameCall(const engine::RpcInfo& info) {
  // A start call that doesn't come from the master is dropped, so another player can't open the
  // round.
  if (!NetworkAuthority::FromMaster(info, RemoteCalls::StartGame.name)) return;
  StartGame();
}

void MultiplayerManager::StartGame() {
  // A repeated start call does nothing, so the timer and the listeners are started once.
  if (roundStarted_) return;
  roundStarted_ = true;
  if (inputBlocker) inputBlocker->SetActive(false);
  if (raycaster) raycaster->setEnabled(true);
  if (results) results->Timer();
  // These flags tell the spawners that the round is open.
  if (gpBools) {
    gpBools->startSpawn = true;
    gpBools->gunSpawnerStart = true;
  }
  if (!Online::InRoom())
    StaticSettings::IsGameStarted = true;
  else if (auto* roulette = engine::FindObjectOfType<Roulette::IRouletteModManager>())
    roulette->OnPlayWithPeople();
  for (Person::Player* player : engine::FindObjectsOfType<Person::Player>()) {
    // Only the fighters this device controls start; a bot's body waits for its brain.
    auto* target = player->GetComponent<Targets::Target>();
    if (target && target->type == Targets::TargetType::Player) player->OnStartGame();
  }
  MatchReport::RoundStarted();
  SavePoints::RoundStarted();
  // Listeners come last, when input is open, the fighters have started and the round has been
  // reported.
  onTimerFinished.Invoke();
}

// Widens the confiner's box by kStreamMargin on all four sides. Without a confiner or its shape
// there are no bounds, and RegisterLoaded then sets none.
std::optional<engine::Bounds> MultiplayerManager::LevelBounds() {
  // The camera's confining shape spans the level; a fighter may fly well past it (knocked
  // out, falling), so the margin is wide.
  const CameraCustomConfiner* confiner = engine::FindObjectOfType<CameraCustomConfiner>();
  if (!confiner || !confiner->m_BoundingShape2D) return std::nullopt;
  const engine::Bounds shape = confiner->m_BoundingShape2D->bounds();
  const engine::Vector2 margin{kStreamMargin, kStreamMargin};
  return engine::Bounds::FromMinMax(shape.min() - margin, shape.max() + margin);
}

// Decides whether a peer may create a networked object. Owner 0 means a room object, which may be
// anything but a fighter; a player may own only a fighter, and just one. `why` is filled in only
// on refusal.
bool MultiplayerManager::MayPeerCreate(const engine::NetworkClient& client, const engine::NetworkSpawn& spawn,
                                       std::string& why) {
  const bool fighter = IsFighterTemplate(spawn.templateName);
  if (spawn.owner == 0) {
    if (fighter) why = "a fighter as a room object";
    return !fighter;
  }
  if (!fighter) {
    why = "only the master creates \"" + spawn.templateName + "\" (as a room object)";
    return false;
  }
  // Fighters are all a player may create, so owning any object means the fighter is already there.
  if (client.ObjectsOwnedBy(spawn.owner) > 0) {
    why = "actor " + std::to_string(spawn.owner) + " already has its fighter";
    return false;
  }
  return true;
}

void MultiplayerManager::Update() {
  // Online, the match waits for both fighters as long as a fighter's "Loaded" is looked for;
  // an opponent whose fighter never comes ends the wait as a failed lookup does.
  if (Online::InRoom() && !countdownStarted_ && !waitGivenUp_ &&
      engine::Time::unscaledTime() - waitingSince_ > kLoadedRetrySeconds + 5.0f) {
    waitGivenUp_ = true;
    engine::Log::Error("MultiplayerManager: the other player's fighter never came; the match goes back to the menu");
    if (results) results->FaderToMenu();
  }
  if (!ping) return;
  const engine::NetworkClient* client = Online::Client();
  // The ping display appears only while connected with a round trip above kBadPingMs.
  const bool bad = client && client->IsConnected() && client->RoundTripTime() > kBadPingMs;
  // Switches the object only when its state has to change, not on every frame.
  if (ping->activeSelf() != bad) ping->SetActive(bad);
}

// A player who leaves hands the win to this device. The camera is pointed at the local fighter
// before the result is raised.
void MultiplayerManager::OnPlayerLeftRoom(std::int32_t actorNumber) {
  engine::Log::Info("MultiplayerManager: player " + std::to_string(actorNumber) + " left the room");
  if (!results) return;
  if (engine::GameObject* local = Person::Player::LocalPlayerInstance)
    results->UpdateDeathCamTarget(local->transform());
  results->YouWin(true);
}

void MultiplayerManager::OnLeftRoom() {
  // Leaving after the match is decided must not turn its result into a loss.
  if (!results || results->gameOver) return;
  if (engine::GameObject* local = Person::Player::LocalPlayerInstance)
    results->UpdateDeathCamTarget(local->transform());
  results->YouLose(true);
}

void MultiplayerManager::OnDisconnected(engine::DisconnectCause /*cause*/) {
  // While an ad is showing, the fade to the menu isn't started from here.
  if (results && !results->showingAds) results->FaderToMenu();
}

}  // namespace Brawler::Matches
