/*
 * Connects the bot code to the rest of the game. RegisterBots makes the component types known by
 * name, installs the source of random heroes that the match asks through an interface, and hooks
 * the bot details into the fighters' report. The match and report code can thus use bots without
 * naming their classes.
 */
#include "bots/BotsRegistration.h"

#include <iterator>

#include "bots/Bot.h"
#include "bots/BotCustomizer.h"
#include "bots/BotSkinManager.h"
#include "bots/Database.h"
#include "bots/FieldOfView.h"
#include "bots/Grid.h"
#include "bots/MainCommander.h"
#include "bots/NodeTrigger.h"
#include "bots/PathRequestManager.h"
#include "bots/Pathfinding.h"
#include "bots/TargetingSystem.h"
#include "fighters/FighterReport.h"
#include "fighters/GunPosition.h"
#include "fighters/InputManager.h"
#include "fighters/Target.h"
#include "foundation/EnumNames.h"
#include "match/BotSkins.h"
#include "platform/di/ComponentTypes.h"

namespace Brawler {

namespace {

// The names stand in the order of the Command values, so a command added or moved there must be
// added or moved here too. Values past the table give "?".
const char* CommandName(ArtificialIntelligence::Commands::Command command) {
  static constexpr const char* names[] = {"WeaponSearch", "BoostSearch",  "ShieldSearch",    "FirstAidKitSearch",
                                          "TargetSearch", "EscapeSearch", "LumbarZoneSearch"};
  // The unsigned cast turns a negative value into a huge one, so the single bound check covers
  // both ends.
  const auto i = static_cast<size_t>(command);
  return i < std::size(names) ? names[i] : "?";
}

/// A bot's entry in the run report's fighters section: its command, combat target and path.
void DescribeBot(const Person::Player& fighter, nlohmann::ordered_json& entry) {
  // The report passes fighters of the base type; one that is not a bot leaves its entry untouched.
  const auto* bot = dynamic_cast<const ArtificialIntelligence::Bot*>(&fighter);
  if (!bot) return;
  nlohmann::ordered_json brain;
  const ArtificialIntelligence::Commands::MainCommander* commander = bot->commander.get();
  brain["command"] = commander ? CommandName(commander->commandType) : "none";
  // A bot may have no commander or no target yet, so both are checked and the report gets "none"
  // or an empty name instead.
  const Targets::Target* target = commander ? commander->targetForCombat.get() : nullptr;
  brain["target"] = target ? target->gameObject()->name() : "";
  brain["pathLength"] = bot->PathLength();
  brain["followingPath"] = bot->followingPath;
  brain["armed"] = bot->IsBotHasGun();
  entry["bot"] = brain;
}

/// The roster's random heroes, as the match asks for them.
class RosterSkins final : public Matches::IBotSkinManager {
 public:
  HeroType SetRandomBotObject(bool save) override {
    return ArtificialIntelligence::BotSkinManager::SetRandomBotObject(save);
  }
  void SetDeathMatchBots() override { ArtificialIntelligence::BotSkinManager::SetDeathMatchBots(); }
};

}  // namespace

// Must run after the match's own registration, since the spawner registered here is meant to take
// the place of the one under the same name.
void RegisterBots() {
  using namespace ArtificialIntelligence;
  engine::RegisterComponent<Path::Grid>("Grid");
  engine::RegisterComponent<Path::NodeTrigger>("NodeTrigger");
  engine::RegisterComponent<Path::Pathfinding>("Pathfinding");
  engine::RegisterComponent<Path::PathRequestManager>("PathRequestManager");
  engine::RegisterComponent<Bot>("Bot");
  engine::RegisterComponent<Commands::MainCommander>("MainCommander");
  engine::RegisterComponent<TargetingSystem>("TargetingSystem");
  engine::RegisterComponent<FieldOfView>("FieldOfView");
  engine::RegisterComponent<RaycastObjects>("RaycastObjects");
  engine::RegisterComponent<BotDatabase::Database>("Database");
  // Over the match's stand-in spawner of the same name.
  engine::RegisterComponent<BotCustomizer>(BotCustomizer::DataName);
  Matches::BotSkins::Install(std::make_shared<RosterSkins>());
  // A plain assignment: the report has one such hook, and setting it again elsewhere would drop
  // the bot details.
  FighterReport::describeMore = DescribeBot;
}

}  // namespace Brawler
