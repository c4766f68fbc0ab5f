/*
 * Places the bots of a level when it starts and supplies deathmatch respawn points. Start takes
 * one of two paths: outside a bot game the story level's enemy list is used, otherwise the hero
 * choices in the profile and the bot count. Both end in SpawnBot, which builds one fighter and
 * enters it in the health ledger. In a deathmatch, Start also collects the points from which
 * GetDeathmatchPoint later draws.
 */
#include "match/StandInBotCustomizer.h"

#include <algorithm>

#include "fighters/FoundationServices.h"
#include "fighters/InputManager.h"
#include "fighters/Player.h"
#include "fighters/Target.h"
#include "foundation/PlayerGlobalSettings.h"
#include "foundation/StaticSettings.h"
#include "foundation/StoryModSettings.h"
#include "match/HealthDamageManager.h"
#include "match/MatchSettings.h"
#include "match/SpawnInLevelBounds.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace Brawler::Matches {

StandInBotCustomizer::StandInBotCustomizer() = default;
// Defined here, where SpawnInLevelBounds is a complete type; the header only declares it, and the
// unique_ptr could not delete it there.
StandInBotCustomizer::~StandInBotCustomizer() = default;

void StandInBotCustomizer::Start() {
  if (!StaticSettings::IsThisGameThisBot) {
    // A story level names its own enemies.
    const engine::Scene* scene = gameObject()->scene();
    // The level is found by scene name, and a scene that is no story level gets no bots. Enemy i
    // stands at point i, so enemies beyond the last point are left out; -1 asks for the default
    // enemy layer.
    if (const StoryLevel* level = MatchSettings::StoryLevelOf(scene ? scene->name() : ""))
      for (size_t i = 0; i < level->enemyTypesOnThisLevel.size() && i < points.size(); ++i)
        if (points[i]) SpawnBot(level->enemyTypesOnThisLevel[i], -1, points[i]->position());
    return;
  }
  // Three is the most that the layer choice below can keep apart.
  StaticSettings::botCount = std::min(StaticSettings::botCount, 3);
  const bool deathmatch = MatchSettings::SessionType() == GameSessionType::PVEDeathmatch;
  if (deathmatch) {
    deathMatchPoints.clear();
    for (const auto& p : enemyPoints)
      if (p) deathMatchPoints.push_back(p->position());
    // The player's start also serves as a respawn point.
    if (playerPoint) deathMatchPoints.push_back(playerPoint->position());
    spawnInLevelBounds = std::make_unique<SpawnInLevelBounds>();
  }
  const PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  const auto& layers = FoundationServices::Settings().layerMask;
  for (int i = 0; i < StaticSettings::botCount; ++i) {
    // In a deathmatch each bot takes its own entry. With two entries and three bots, the third
    // falls back to randomBot, which is also the duel's choice; without a profile the hero is Man.
    const HeroType hero = deathmatch && profile && i < static_cast<int>(profile->deathmatchBots.size())
                              ? profile->deathmatchBots[static_cast<size_t>(i)]
                          : profile ? profile->randomBot
                                    : HeroType::Man;
    const auto& list = deathmatch ? enemyPoints : points;
    // The first missing point ends the spawning, so later bots are not placed even if their points
    // exist.
    if (i >= static_cast<int>(list.size()) || !list[static_cast<size_t>(i)]) break;
    const int layer = i == 0 ? layers.enemyBodyLayer : i == 1 ? layers.secondEnemyBodyLayer : layers.secondBodyLayer;
    SpawnBot(hero, layer, list[static_cast<size_t>(i)]->position());
  }
}

engine::Vector2 StandInBotCustomizer::PlayerPoint() const {
  return playerPoint ? playerPoint->position() : engine::Vector2{};
}

engine::Vector2 StandInBotCustomizer::GetDeathmatchPoint() {
  // Created on demand, in case a point is asked for before Start made it or outside a deathmatch.
  if (!spawnInLevelBounds) spawnInLevelBounds = std::make_unique<SpawnInLevelBounds>();
  // Reorders deathMatchPoints, and returns the largest-float point when none is free, so callers
  // must check for it.
  return spawnInLevelBounds->GetFreePosition(deathMatchPoints);
}

Targets::Target* StandInBotCustomizer::SpawnDeathmatch(HeroType hero, int layer, engine::Vector2 point) {
  return SpawnBot(hero, layer, point);
}

Targets::Target* StandInBotCustomizer::SpawnBot(HeroType hero, int layer, engine::Vector2 point) {
  engine::GameObject* bot = engine::Prefabs::Instantiate("Fighter", point, 0);
  if (!bot) return nullptr;
  bot->setName(std::string("Bot ") + EnumName(hero));
  auto* target = bot->GetComponent<Targets::Target>();
  if (!target) return nullptr;
  // Type and hero are set first, so they are in place when Initialization runs.
  target->type = Targets::TargetType::Bot;
  target->heroType = hero;
  target->Initialization();
  if (auto* input = bot->GetComponent<Managers::InputManager>()) input->disableControls = true;
  if (layer < 0) layer = FoundationServices::Settings().layerMask.enemyBodyLayer;
  // Done after Initialization, so this layer is the one that holds, for the bot and its child
  // objects.
  for (engine::Transform* t : bot->GetComponentsInChildren<engine::Transform>(true)) t->gameObject()->setLayer(layer);
  if (auto* ledger = engine::FindObjectOfType<Managers::HealthDamageManager>()) ledger->OnSpawn(target);
  return target;
}

}  // namespace Brawler::Matches
