/*
 * Leads from the chosen game mode into a level scene: a story level, a bot match or an online
 * arena. An online search runs through network callbacks: connect, join or create a room, swap
 * upgrade lists, confirm them, and then the master loads the arena. When the search cannot start,
 * times out or is cut off, StartAfterTimeOut turns it into a bot match. The timer, the
 * confirmation count and the answered players are shared by these steps and are reset when a
 * player leaves, so that the next search starts afresh.
 */
#include "match/Launcher.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <nlohmann/json.hpp>
#include <random>

#include "fighters/FoundationServices.h"
#include "fighters/NetworkAuthority.h"
#include "foundation/EnumNames.h"
#include "foundation/LevelManager.h"
#include "foundation/Online.h"
#include "foundation/PlayerGlobalSettings.h"
#include "foundation/RandomSeed.h"
#include "foundation/RemoteCalls.h"
#include "foundation/SaveFile.h"
#include "foundation/Settings.h"
#include "foundation/StaticSettings.h"
#include "foundation/TimeManager.h"
#include "match/AvatarManager.h"
#include "match/BotSkins.h"
#include "match/MatchReport.h"
#include "match/MatchSettings.h"
#include "match/MultiplayerManager.h"
#include "match/SceneManager.h"
#include "match/StoryRules.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Record.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/net/NetworkClient.h"
#include "progression/UpgradesData.h"
#include "services/AdsModel.h"
#include "services/AnalyticsModuleManager.h"

namespace Brawler::Matches {

namespace {
constexpr int kMaxUpgradeLevel = 3;  // three tiers of upgrades
constexpr float kMaxUpgradeValue = 1000.0f;

template <class Data, class Type>
void CheckRecords(std::vector<Data>& records) {
  // One record per kind, the kind a known one, the numbers finite and bounded, the level in range.
  std::vector<Data> kept;
  const int kinds = static_cast<int>(EnumNames<Type>::names.size());
  for (Data& d : records) {
    const int kind = static_cast<int>(d.type);
    // The kind arrives as a number from JSON, so it is checked against the table of names before
    // the record is kept.
    if (kind < 0 || kind >= kinds) continue;
    // The first record of a kind wins; later ones are dropped, not merged.
    if (std::any_of(kept.begin(), kept.end(), [&](const Data& k) { return k.type == d.type; })) continue;
    d.level = std::clamp(d.level, 0, kMaxUpgradeLevel);
    d.currentTier = std::clamp(d.currentTier, 0, kMaxUpgradeLevel);
    kept.push_back(d);
  }
  records = std::move(kept);
}

// Walks arrays and objects to any depth and stops at the first number out of bounds. Fractions and
// whole numbers have different limits: 1000.5 is refused, while 5000 written as an integer passes.
// Strings, booleans and nulls are accepted here and left to the later population step.
bool NumbersFit(const nlohmann::json& j) {
  if (j.is_number_float()) return std::isfinite(j.get<double>()) && std::abs(j.get<double>()) <= kMaxUpgradeValue;
  if (j.is_number_integer()) return std::abs(j.get<long long>()) <= 1'000'000;
  if (j.is_structured())
    for (const auto& item : j)
      if (!NumbersFit(item)) return false;
  return true;
}
}  // namespace

std::string Launcher::GameVersion() {
  return FoundationServices::Settings().OverallMultiVersion + MatchSettings::Server().appVersion;
}

// Gives a checked list, or nothing when a step fails. The length is tested before parsing, so an
// oversized text costs no parse, and the parser is told not to throw but to return a discarded
// value. Number limits come before population, and duplicates and levels are put right last, on
// typed records.
std::optional<Upgrades::UpgradesList> Launcher::ReadUpgrades(const std::string& json) {
  if (json.size() > kMaxUpgradesJson) return std::nullopt;
  const nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(json, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object() || !NumbersFit(parsed)) return std::nullopt;
  Upgrades::UpgradesList list;
  std::string error;
  if (!engine::TryPopulateFromJson(list, parsed, &error)) return std::nullopt;
  CheckRecords<Upgrades::WeaponUpgradeData, WeaponType>(list.weaponUpgrades);
  CheckRecords<Upgrades::ShieldUpgradeData, Upgrades::ShieldType>(list.shieldUpgrades);
  CheckRecords<Upgrades::BonusUpgradeData, Upgrades::BonusType>(list.bonusUpgrades);
  return list;
}

void Launcher::Awake() {
  if (engine::NetworkClient* client = Online::Client()) {
    // LoadArena runs on the master alone, so the other device depends on this setting to follow it
    // into the arena.
    client->SetAutomaticallySyncScene(true);
    client->SetSpawnPolicy(&MultiplayerManager::MayPeerCreate);
  }
}

void Launcher::OnEnable() {
  // The flag keeps repeated enabling from adding this callback target twice; OnDisable clears it
  // even if the client is gone by then.
  if (engine::NetworkClient* client = Online::Client(); client && !registered_) {
    client->AddCallbackTarget(this);
    registered_ = true;
  }
  if (AdsModel* ads = AdsModel::Instance()) ads->ShowBannerAndHideOthers(BannerPlace::VS, false);
}

void Launcher::OnDisable() {
  if (engine::NetworkClient* client = Online::Client(); client && registered_) client->RemoveCallbackTarget(this);
  registered_ = false;
}

// Both events are static and outlive this component, so its handlers must be taken out before it
// goes.
void Launcher::OnDestroy() {
  LevelManager::onPlayGame.RemoveAll(this);
  LevelManager::onPlayGameSession.RemoveAll(this);
}

// Clears the last match's scores, then picks one of four ways in: leave a room still held, search
// on an existing connection, search again after an online match, or wait for a choice. The play
// events are subscribed in the last case alone, since the other three are already on their way
// into a search.
void Launcher::Start() {
  pView = GetComponent<engine::NetworkView>();
  PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  if (profile) {
    profile->matchPoints = 0;
    profile->matchData.clear();
    profile->pvpPlayedLevels.clear();
  }
  engine::NetworkClient* client = Online::Client();
  if (client && client->IsConnected() && client->InRoom()) {
    CloseRoom();
    // Nothing more is needed here: OnLeftRoom calls Connect once the room is left.
    client->LeaveRoom();
    return;
  }
  if (client && client->IsConnected()) {
    Connect();
    return;
  }
  if (profile && profile->isFromPvp) {
    Connect();
    return;
  }
  // StartGame is overloaded, so the casts tell the compiler which version each event calls.
  LevelManager::onPlayGame.Add(this, static_cast<void (Launcher::*)(int)>(&Launcher::StartGame));
  LevelManager::onPlayGameSession.Add(this, static_cast<void (Launcher::*)(GameSessionType)>(&Launcher::StartGame));
}

void Launcher::StartGame(GameSessionType type) {
  PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  MatchReport::Lobby(std::string("session ") + EnumName(type));
  if (type == GameSessionType::StoryMode1) {
    if (avatars) avatars->SetLevelID();
    StartCoroutine(LoadStoryMode1());
    return;
  }
  if (type == GameSessionType::PVPOneVSOne) {
    StaticSettings::IsThisGameThisBot = false;
    if (profile) profile->winCountForAdsPvP = 0;
    Connect();
    return;
  }
  if (profile) profile->isFromPvp = false;
  if (avatars) avatars->SetLevelID();
  StartCoroutine(LoadSingle());
}

// Indices 2 and 5 start an online search and differ in the bot flag; any other index, such as the
// 1 passed by StartAfterTimeOut, loads a bot level.
void Launcher::StartGame(int index) {
  PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  if (index == 2 || index == 5) {
    StaticSettings::IsThisGameThisBot = index == 5;
    if (profile) profile->winCountForAdsPvP = 0;
    Connect();
    return;
  }
  if (profile) profile->isFromPvp = false;
  StartCoroutine(LoadSingle());
}

engine::Routine Launcher::LoadSingle() {
  if (AnalyticsController* analytics = AnalyticsModuleManager::Analytics())
    analytics->LogPVEDesign(AnalyticsController::Status::Start);
  Project::SceneManager::SceneManager pick;
  co_await engine::Seconds(FoundationServices::Settings().delayBeforeSceneLoad);
  // A level asked for by name takes precedence over the picked one. Both can be empty, which the
  // check below sends back to the menu.
  const std::string level = MatchSettings::ChosenLevel().empty() ? pick.GetLevel() : MatchSettings::ChosenLevel();
  StaticSettings::IsThisGameThisBot = true;
  if (level.empty()) {
    engine::Log::Error("Launcher: the tuning lists no bot level; back to the menu");
    engine::SceneManager::LoadScene("Menu");
    co_return;
  }
  MatchReport::Lobby("loading " + level);
  engine::SceneManager::LoadScene(level);
}

engine::Routine Launcher::LoadStoryMode1() {
  co_await engine::Seconds(FoundationServices::Settings().delayBeforeSceneLoad);
  const auto& story = MatchSettings::GameSettings().storyModeSettings.story;
  SaveFile* save = SaveFile::Instance();
  StorySave& progress = save->storySaveSettings;
  StoryRules::PadLists(progress, static_cast<int>(story.size()));
  // A level found by name below replaces even a negative result, so it can still be played when
  // the ladder is finished.
  int level = StoryRules::NextBattle(progress, static_cast<int>(story.size()));
  // A ladder level asked for by name is played out of the ladder's order (and books nothing).
  for (size_t i = 0; i < story.size(); ++i)
    if (!MatchSettings::ChosenLevel().empty() && story[i].LevelName == MatchSettings::ChosenLevel())
      level = static_cast<int>(i);
  if (level < 0) {
    // Every level of the ladder is won: there is no next battle.
    engine::Log::Info("Launcher: the story ladder is finished; back to the menu");
    engine::SceneManager::LoadScene("Menu");
    co_return;
  }
  StaticSettings::IsThisGameThisBot = false;
  const std::string scene = story[static_cast<size_t>(level)].LevelName;
  MatchReport::Lobby("story level " + std::to_string(level) + ": " + scene);
  if (AnalyticsModuleManager* holder = AnalyticsModuleManager::instance(); holder && holder->facebook)
    holder->facebook->LogLevelStart(level);
  if (AnalyticsController* analytics = AnalyticsModuleManager::Analytics()) {
    analytics->LogLeagueProgression(engine::AnalyticsProgressionStatus::Start, level);
    analytics->LogLeagueDesign(AnalyticsController::Status::Start, level);
  }
  engine::SceneManager::LoadScene(scene);
}

// Starts or resumes the online search. It returns before any room is joined; the callbacks carry
// on from there. Without internet or a client it goes straight to a bot match.
void Launcher::Connect() {
  // Without start-up (tests) there is no internet check, and the network counts as reachable.
  if (Server::Time::TimeManager::hasInet && !Server::Time::TimeManager::hasInet()) {
    MatchReport::Lobby("no internet: bot match");
    StartAfterTimeOut();
    return;
  }
  engine::NetworkClient* client = Online::Client();
  if (!client) {
    StartAfterTimeOut();
    return;
  }
  // Must be set before the client connects, because OnConnectedToMaster joins a room just when
  // this is set.
  isConnecting = true;
  if (client->IsConnected()) {
    client->SetMessageQueueRunning(true);
    // A client that is connected but not yet in the lobby is left to the callbacks, which join
    // when it is ready.
    if (client->InLobby()) client->JoinRandomRoom();
    return;
  }
  const ServerSettings& server = MatchSettings::Server();
  bool started = false;
  try {
    // An exception leaves `started` false, so it takes the same fallback as a plain refusal.
    started = client->Connect(server.address, static_cast<std::uint16_t>(server.port), GameVersion());
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Launcher: connecting failed: ") + e.what());
  }
  MatchReport::Lobby("connecting to " + server.address + ":" + std::to_string(server.port));
  if (!started) {
    // If the connection came up all the same, it is closed first and OnDisconnected starts the bot
    // match; setting the flag beforehand keeps Update from disconnecting a second time. With no
    // connection there is nothing to close, so the fallback is called directly.
    if (client->IsConnected()) {
      afterTimeOutSingle = true;
      client->Disconnect();
    } else {
      StartAfterTimeOut();
    }
  }
}

void Launcher::OnConnectedToMaster() {
  engine::NetworkClient* client = Online::Client();
  if (isConnecting) {
    const LevelSettings& tuning = FoundationServices::Settings();
    client->SetKeepAliveInBackground(tuning.networkTimeOut);
    if (tuning.changeRate) {
      client->SetSendRate(tuning.sendRate);
      client->SetSerializationRate(tuning.sendRateOnSerialize);
    }
    client->JoinRandomRoom();
  }
  // Time spent connecting is not charged to the search: the wait for an opponent begins at zero
  // here.
  timeToLoadSingle = 0;
}

void Launcher::OnJoinedLobby() {
  if (engine::NetworkClient* client = Online::Client()) client->JoinRandomRoom();
}

// Failing to find a room is the normal case for the first player to arrive, who then opens one and
// waits in it.
void Launcher::OnJoinRandomFailed(engine::OperationError /*code*/, const std::string& message) {
  engine::Log::Info("Launcher: no random room (" + message + "); making one");
  engine::RoomOptions options;
  options.maxPlayers = MaxPlayersPerRoom;
  Online::Client()->CreateRoom(options);
}

// Closes the circle for Start and OnPlayerLeftRoom, which both leave a room in order to search
// again.
void Launcher::OnLeftRoom() { Connect(); }

void Launcher::OnJoinedRoom() {
  engine::NetworkClient* client = Online::Client();
  const int actor = client->LocalActorNumber();
  MatchReport::Lobby("in a room as player " + std::to_string(actor));
  if (avatars)
    RemoteCalls::Send(avatars->GetComponent<engine::NetworkView>(), RemoteCalls::SetAvatar, actor,
                      std::string(EnumName(avatars->GetHeroType())));
  // The second player to arrive finds the count at 2 and closes the room itself; the master does
  // the same in OnPlayerEnteredRoom.
  if (client->CurrentRoom()->PlayerCount() >= 2) CloseRoom();
  // Without upgrade data an empty object is sent. It still parses as an object, whereas an empty
  // text would be refused and never confirmed.
  std::string json = "{}";
  if (Upgrades::UpgradesData* upgrades = Upgrades::UpgradesData::Instance())
    json = engine::ToJson(upgrades->localPlayer).dump();
  RemoteCalls::Send(pView.get(), RemoteCalls::SetUpgradeSettings, json, actor);
}

void Launcher::OnPlayerEnteredRoom(std::int32_t actorNumber) {
  MatchReport::Lobby("player " + std::to_string(actorNumber) + " came in");
  if (Online::IsMasterClient()) CloseRoom();
}

void Launcher::CloseRoom() {
  engine::NetworkClient* client = Online::Client();
  if (!client || !client->InRoom()) return;
  // Closed and hidden, so that no third player joins or is offered the room.
  client->SetRoomOpen(false);
  client->SetRoomVisible(false);
}

void Launcher::RegisterRpcs(engine::NetworkRpcs& rpcs) {
  rpcs.Add(RemoteCalls::SetUpgradeSettings, this, &Launcher::SetUpgradeSettings);
  rpcs.Add(RemoteCalls::SetReceived, this, &Launcher::SetReceived);
}

void Launcher::SetUpgradeSettings(std::string json, int id, const engine::RpcInfo& info) {
  // The sender's own list only: its actor number is the one the server stamped.
  if (id != info.sender) {
    NetworkAuthority::Refuse(info, RemoteCalls::SetUpgradeSettings.name, "names another player");
    return;
  }
  // One answer per player and match: every answer is a buffered call of this device's, and a
  // peer repeating its list would spend this device's share of the server's rate.
  if (!upgradesAnswered_.insert(id).second) {
    if (!repeatLogged_)
      NetworkAuthority::Refuse(info, RemoteCalls::SetUpgradeSettings.name, "repeated; dropped from now on");
    repeatLogged_ = true;
    return;
  }
  const engine::NetworkClient* client = Online::Client();
  // This device's own list needs no reading when it arrives here, but it is confirmed like the
  // other one.
  if (client && id != client->LocalActorNumber()) {
    std::optional<Upgrades::UpgradesList> list = ReadUpgrades(json);
    if (!list) {
      NetworkAuthority::Refuse(info, RemoteCalls::SetUpgradeSettings.name, "the upgrades do not parse");
      return;
    }
    if (Upgrades::UpgradesData* upgrades = Upgrades::UpgradesData::Instance()) {
      // No more than the tables let anyone buy, whatever the other device claims.
      if (const Upgrades::UpgradeSettings* tables = upgrades->Settings()) tables->Bound(*list);
      upgrades->SetOtherMultiUpgrades(*list);
      upgrades->CheckWeaponList(true);
      upgrades->CheckShieldList(true);
      upgrades->CheckBonusList(true);
    }
  }
  // Refused lists return before this line. Without their confirmation the count may never reach
  // two, and the timer in Update then ends the search.
  RemoteCalls::Send(pView.get(), RemoteCalls::SetReceived);
}

void Launcher::SetReceived(const engine::RpcInfo& /*info*/) {
  if (PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance()) profile->isFromPvp = true;
  StaticSettings::IsThisGameThisBot = false;
  const int before = upgradesReceived++;
  // The value before the increment is compared, so the second confirmation starts the arena: the
  // first sees 0, the second 1, and a third sees 2 and changes nothing.
  if (before == 1 && Online::IsMasterClient() && !arenaLoading_) {
    // Set before the delay in LoadArena begins, because Update stops counting the wait as soon as
    // this is true.
    arenaLoading_ = true;
    StartCoroutine(LoadArena());
  }
}

engine::Routine Launcher::LoadArena() {
  co_await engine::Seconds(FoundationServices::Settings().delayBeforeSceneLoad);
  const LevelPack& pack = FoundationServices::Settings().pvpLevels;
  // An empty list must be caught before the draw, since size() - 1 would wrap around to a huge
  // index.
  if (pack.sceneNames.empty()) {
    engine::Log::Error("Launcher: the tuning lists no online arena");
    co_return;
  }
  static std::mt19937 rng{RandomSeed()};
  size_t index = pack.random ? std::uniform_int_distribution<size_t>(0, pack.sceneNames.size() - 1)(rng) : size_t{0};
  const auto chosen = std::find(pack.sceneNames.begin(), pack.sceneNames.end(), MatchSettings::ChosenLevel());
  // A chosen level counts only if the arena list contains it; otherwise the drawn index stands, or
  // 0 when the pack is not random.
  if (chosen != pack.sceneNames.end()) index = static_cast<size_t>(chosen - pack.sceneNames.begin());
  if (AnalyticsController* analytics = AnalyticsModuleManager::Analytics())
    analytics->LogPVPDesign(AnalyticsController::Status::Start);
  MatchReport::Lobby("master loads " + pack.sceneNames[index]);
  Online::Client()->LoadLevel(pack.sceneNames[index]);
}

void Launcher::Update() {
  engine::NetworkClient* client = Online::Client();
  if (!client || !client->IsConnected()) return;
  // The wait counts until the arena loads, full room or not: a silent opponent, or a room
  // that never gets going, falls back like an empty search. In the arena the match waits
  // for both fighters itself (MultiplayerManager).
  if (!arenaLoading_) timeToLoadSingle += engine::Time::deltaTime();
  // The flag lets this happen once. The bot match is not started here: Disconnect leads to
  // OnDisconnected, which does it.
  if (timeToLoadSingle >= FoundationServices::Settings().timeToLoadSingle && !afterTimeOutSingle) {
    afterTimeOutSingle = true;
    MatchReport::Lobby("nobody came: bot match");
    client->Disconnect();
  }
}

void Launcher::OnPlayerLeftRoom(std::int32_t actorNumber) {
  MatchReport::Lobby("player " + std::to_string(actorNumber) + " left");
  // An arena load still in its delay is stopped, so the master does not enter an arena without an
  // opponent.
  StopAllCoroutines();
  arenaLoading_ = false;
  upgradesReceived = 0;
  // Actor numbers can come up again in the next room, and a number still listed here would have
  // its upgrades dropped as repeated.
  upgradesAnswered_.clear();
  repeatLogged_ = false;
  if (avatars) avatars->DisableAvatars();
  engine::NetworkClient* client = Online::Client();
  if (client && client->InRoom()) {
    CloseRoom();
    client->LeaveRoom();
  }
}

void Launcher::OnDisconnected(engine::DisconnectCause cause) {
  engine::Log::Error(std::string("Disconnect cause: ") + engine::DisconnectCauseName(cause));
  MatchReport::Lobby(std::string("disconnected: ") + engine::DisconnectCauseName(cause));
  // Tested before the cause, so that going back leads to the menu whatever the client reports.
  if (backPressed) {
    engine::SceneManager::LoadScene("Menu");
    return;
  }
  // A client time-out goes home; a search that ends in a disconnect of any other kind falls back to
  // a bot match, never to a search screen that waits for ever.
  if (cause == engine::DisconnectCause::ClientTimeout) {
    engine::SceneManager::LoadScene("Menu");
    return;
  }
  StartAfterTimeOut();
}

// Sets up a match against one random bot. The bot is drawn and stored in the profile before the
// level load is started.
void Launcher::StartAfterTimeOut() {
  StaticSettings::IsThisGameThisBot = true;
  StaticSettings::botCount = 1;
  BotSkins::Get().SetRandomBotObject(true);
  StartGame(1);
  // Has to follow StartGame, which clears this flag on its way to a bot level. Set again here, it
  // makes the next Start search online straight away.
  if (PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance()) profile->isFromPvp = true;
}

void Launcher::BackButton() {
  engine::NetworkClient* client = Online::Client();
  if (client && client->IsConnected()) {
    if (auto* manager = engine::FindObjectOfType<LevelManager>()) manager->Cansel(false);
    // Must be set before Disconnect, as OnDisconnected reads it to choose the menu over a bot
    // match. While connected, the menu is loaded there and not here.
    backPressed = true;
    client->Disconnect();
    return;
  }
  if (auto* manager = engine::FindObjectOfType<LevelManager>())
    manager->Cansel(true);
  else
    engine::SceneManager::LoadScene("Menu");
}

}  // namespace Brawler::Matches
