/*
 * Decides whether a bot may fire, punch or request a path, with all the work done in the
 * constructors, so no command object needs keeping. The static Allowed checks can also be asked
 * without acting. Firing needs a gun and punching needs none, so one bot state never permits both.
 */
#include "bots/Commands.h"

#include "bots/Bot.h"
#include "bots/FieldOfView.h"
#include "bots/MainCommander.h"
#include "bots/PathRequestManager.h"
#include "fighters/GunPosition.h"
#include "fighters/Target.h"
#include "platform/core/Transform.h"

namespace Brawler::ArtificialIntelligence::Commands {

namespace {
// The gun position is required even for a punch, because both yes answers receive it.
bool Present(const Bot* bot, const Targets::Target* target) { return bot && target && bot->gunPos; }
bool Scripted(const Bot* bot) { return bot->commander && bot->commander->useCustomSetup; }
}  // namespace

bool FireCommand::Allowed(const Bot* bot, const Targets::Target* target) {
  if (!Present(bot, target) || Scripted(bot) || !bot->IsBotHasGun() || !bot->sight) return false;
  // A dead target is no target: the line of sight (a ray across the arena) is asked only of a live one.
  if (target->TargetHealth() <= 0) return false;
  // Asking also stores the target and the result in the bot's sight.
  return bot->sight->IsOnSight(target->transform());
}

FireCommand::FireCommand(Bot* bot, Targets::Target* target, const TrueCallback& yes, const FalseCallback& no) {
  if (Allowed(bot, target)) {
    if (yes) yes(target, bot->gunPos.get());
  } else if (no) {
    no();
  }
}

bool MeleeCommand::Allowed(const Bot* bot, const Targets::Target* target) {
  if (!Present(bot, target) || Scripted(bot) || bot->IsBotHasGun()) return false;
  if (target->TargetHealth() <= 0) return false;
  // Only distance counts here, not walls: an offset of (3, 2) is about 3.6 and within reach, (3,
  // 3) is about 4.24 and not.
  return engine::Vector2::Distance(bot->transform()->position(), target->transform()->position()) <= kMeleeDistance;
}

MeleeCommand::MeleeCommand(Bot* bot, Targets::Target* target, const TrueCallback& yes, const FalseCallback& no) {
  if (Allowed(bot, target)) {
    if (yes) yes(target, bot->gunPos.get());
  } else if (no) {
    no();
  }
}

PathFindCommand::PathFindCommand(Bot* bot, engine::Vector2 target,
                                 const std::function<void(const std::vector<engine::Vector2>&, bool)>& found,
                                 const FalseCallback& failure) {
  if (!bot) {
    if (failure) failure();
    return;
  }
  Path::PathRequestManager::RequestPath({bot->transform()->position(), target, found});
}

}  // namespace Brawler::ArtificialIntelligence::Commands
