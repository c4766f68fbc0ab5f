/*
 * Puts a level's bots into the scene. Awake readies the hero roster that the spawning looks heroes
 * up in, then Start takes exactly one of three routes: session, test or story. Each route only
 * settles which hero goes to which point; SpawnBot does the creating for all of them and gives
 * null when it cannot. A deathmatch also leaves behind the gathered points and the position
 * finder, which GetDeathmatchPoint uses later and builds itself if they are not there yet.
 */
#include "bots/BotCustomizer.h"

#include <algorithm>
#include <optional>
#include <string>

#include "bots/Bot.h"
#include "fighters/FoundationServices.h"
#include "fighters/Target.h"
#include "foundation/EnumNames.h"
#include "foundation/PlayerGlobalSettings.h"
#include "foundation/StaticSettings.h"
#include "match/HealthDamageManager.h"
#include "match/MatchSettings.h"
#include "match/SpawnInLevelBounds.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Record.h"
#include "platform/core/Scene.h"

namespace Brawler::ArtificialIntelligence {

namespace {
/// The roster asset's form.
struct Roster {
  // The member name given in Fields is the key the roster's JSON must use for its list.
  std::vector<BotStruct> allBots;
  template <class V>
  void Fields(V& v) {
    v("allBots", allBots);
  }
};

// An object that belongs to no scene falls back to the active one; with neither, the name is empty
// and matches no named story level.
std::string SceneName(const engine::Component& c) {
  const engine::Scene* scene = c.gameObject()->scene();
  if (!scene) scene = engine::SceneManager::GetActiveScene();
  return scene ? scene->name() : std::string();
}
}  // namespace

// Defined here because the header only forward-declares SpawnInLevelBounds, and the unique_ptr to
// it needs the complete type to be destroyed.
BotCustomizer::BotCustomizer() = default;
BotCustomizer::~BotCustomizer() = default;

// A missing asset gives an empty list. A faulty one gives whatever entries were filled in before
// the fault and is not remembered, so the next call parses and logs again.
std::vector<BotStruct> BotCustomizer::DefaultRoster() {
  // Asked at every arena's load, a round's reload too: the file is read each time, and parsed again
  // only when its text is not the one last read without a fault.
  struct Read {
    std::string text;
    std::vector<BotStruct> bots;
  };
  static std::optional<Read> last;
  auto text = engine::Assets::ReadText(RosterAsset);
  if (!text) return {};
  if (last && last->text == *text) return last->bots;
  last.reset();
  Roster roster;
  // With exceptions turned off, broken JSON comes back as a discarded value, which the next check
  // catches, instead of throwing.
  const auto json = nlohmann::ordered_json::parse(*text, nullptr, false);
  std::string error;
  if (json.is_discarded() || !engine::TryPopulateFromJson(roster, json, &error)) {
    engine::Log::Error(std::string("The bot roster ") + RosterAsset + " could not be read" +
                       (error.empty() ? std::string() : ": " + error));
    return roster.allBots;
  }
  last = Read{std::move(*text), roster.allBots};
  return roster.allBots;
}

// A list set in the level wins over the shared roster. The names written there are overwritten
// either way, so only heroType decides what an entry is.
void BotCustomizer::Awake() {
  if (allBots.empty()) allBots = DefaultRoster();
  // The roster's names follow the hero types.
  for (BotStruct& entry : allBots) entry.botname = EnumName(entry.heroType);
}

void BotCustomizer::Start() {
  // The override flag makes a level ignore the running bot session: with it set and the test flag
  // clear, the story route runs.
  if (!IsOverrideBotInstantiatingAsset && StaticSettings::IsThisGameThisBot)
    SpawnSessionBots();
  else if (IsSelectBotsToTest)
    SpawnTestBots();
  else
    SpawnStoryBots();
}

// A bot that lacks a hero or a point is skipped with a log line and the loop goes on, so a gap at
// point 1 still lets bots 0 and 2 appear.
void BotCustomizer::SpawnSessionBots() {
  // The cap is written back to the shared setting, so other readers see it too. Three is also as
  // far as the layer choice below tells bots apart.
  StaticSettings::botCount = std::min(StaticSettings::botCount, 3);
  const bool deathmatch = Matches::MatchSettings::SessionType() == GameSessionType::PVEDeathmatch;
  if (deathmatch) {
    SetEnemyPointsVec();
    spawnInLevelBounds = std::make_unique<Matches::SpawnInLevelBounds>();
  }
  const PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  const auto& layers = FoundationServices::Settings().layerMask;
  const auto& spawnPoints = deathmatch ? enemyPoints : points;
  for (int i = 0; i < StaticSettings::botCount; ++i) {
    const auto index = static_cast<size_t>(i);
    // In a single fight each bot takes the profile's one random hero, or Man without a profile; a
    // deathmatch replaces it by index.
    HeroType hero = profile ? profile->randomBot : HeroType::Man;
    if (deathmatch) {
      if (!profile || index >= profile->deathmatchBots.size()) {
        engine::Log::Error("No deathmatch hero for bot " + std::to_string(i + 1) + "; it is not spawned");
        continue;
      }
      hero = profile->deathmatchBots[index];
    }
    if (index >= spawnPoints.size() || !spawnPoints[index]) {
      engine::Log::Error("The level " + SceneName(*this) + " has no spawn point for bot " + std::to_string(i + 1) +
                         "; it is not spawned");
      continue;
    }
    // Gives each deathmatch bot its own layer: bot 0 keeps its template's layers (-1), bot 1 gets
    // secondEnemyBodyLayer and bot 2 secondBodyLayer.
    const int layer = i == 0 ? -1 : i == 1 ? layers.secondEnemyBodyLayer : layers.secondBodyLayer;
    SpawnBot(hero, layer, spawnPoints[index]->position());
  }
}

void BotCustomizer::SpawnTestBots() {
  // Counts the entries used, not the roster position, so points fill without gaps: if only entries
  // 0 and 2 are flagged, they take points 0 and 1.
  size_t i = 0;
  for (const BotStruct& entry : allBots) {
    if (!entry.useThisBot) continue;
    if (i >= points.size() || !points[i]) {
      engine::Log::Error("Too few spawn points for the test bots; the rest are not spawned");
      return;
    }
    SpawnBot(entry.heroType, -1, points[i]->position());
    ++i;
  }
}

void BotCustomizer::SpawnStoryBots() {
  const std::string name = SceneName(*this);
  // Points into the settings' own list, which must stay unchanged while the enemies are spawned.
  // In given settings, the last level of a matching name is taken.
  const StoryLevel* level = nullptr;
  if (settings) {
    for (const StoryLevel& l : settings->storyModeSettings.story)
      if (l.LevelName == name) level = &l;
  } else {
    level = Matches::MatchSettings::StoryLevelOf(name);
  }
  if (!level) {
    // An online match in an arena has no bots; only a story level missing from the list is a fault.
    if (Matches::MatchSettings::SessionType() == GameSessionType::StoryMode1)
      engine::Log::Error("The level " + name + " is not in the story list; no bots are spawned");
    return;
  }
  // Enemy i stands at point i. With three enemies and two points, two are spawned and the third
  // ends the loop with the log line.
  for (size_t i = 0; i < level->enemyTypesOnThisLevel.size(); ++i) {
    if (i >= points.size() || !points[i]) {
      engine::Log::Error("The story level " + name + " has " + std::to_string(level->enemyTypesOnThisLevel.size()) +
                         " enemies but " + std::to_string(points.size()) + " spawn points; the rest are not spawned");
      return;
    }
    SpawnBot(level->enemyTypesOnThisLevel[i], -1, points[i]->position());
  }
}

// The first entry of the hero counts; later duplicates are ignored. The pointer is into allBots
// and holds only until that list changes.
const BotStruct* BotCustomizer::EntryOf(HeroType hero) const {
  for (const BotStruct& entry : allBots)
    if (entry.heroType == hero) return &entry;
  return nullptr;
}

Targets::Target* BotCustomizer::SpawnBot(HeroType hero, int layer, engine::Vector2 point) {
  const BotStruct* entry = EntryOf(hero);
  if (!entry || entry->botPrefab.name.empty()) {
    engine::Log::Error(std::string("The hero ") + EnumName(hero) + " has no bot in the roster; it is not spawned");
    return nullptr;
  }
  engine::GameObject* go = engine::Prefabs::Instantiate(entry->botPrefab.name, point, 0);
  if (!go) return nullptr;
  auto* target = go->GetComponent<Targets::Target>();
  if (!target) {
    engine::Log::Error("The bot template " + entry->botPrefab.name + " has no Target");
    return nullptr;
  }
  // The match's ledger and health display learn of the new fighter.
  if (auto* ledger = engine::FindObjectOfType<Managers::HealthDamageManager>()) ledger->OnSpawn(target);
  // Runs over the whole tree because the body is made of many jointed parts, each with a layer of
  // its own.
  if (layer >= 0)
    for (engine::Transform* t : go->GetComponentsInChildren<engine::Transform>(true)) t->gameObject()->setLayer(layer);
  return target;
}

Targets::Target* BotCustomizer::SpawnDeathmatch(HeroType hero, int layer, engine::Vector2 point) {
  return SpawnBot(hero, layer, point);
}

// Clearing first keeps repeated calls from piling up duplicates. Empty references are left out, so
// indices here need not match those of enemyPoints; the player's point comes last.
void BotCustomizer::SetEnemyPointsVec() {
  deathMatchPoints.clear();
  for (const auto& p : enemyPoints)
    if (p) deathMatchPoints.push_back(p->position());
  if (playerPoint) deathMatchPoints.push_back(playerPoint->position());
}

// Both parts are made on demand, so this also works when no deathmatch spawn ran before. If the
// level has no points at all, an empty list is passed on.
engine::Vector2 BotCustomizer::GetDeathmatchPoint() {
  if (!spawnInLevelBounds) spawnInLevelBounds = std::make_unique<Matches::SpawnInLevelBounds>();
  if (deathMatchPoints.empty()) SetEnemyPointsVec();
  return spawnInLevelBounds->GetFreePosition(deathMatchPoints);
}

// A level without a player point yields the origin, which a caller cannot tell from a real point
// there.
engine::Vector2 BotCustomizer::PlayerPoint() const { return playerPoint ? playerPoint->position() : engine::Vector2{}; }

}  // namespace Brawler::ArtificialIntelligence
