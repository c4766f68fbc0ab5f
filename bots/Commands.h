#pragma once
// The brain's intents and its one-shot commands: creating a command checks its conditions and then
// calls exactly one of its two answers.
#include <functional>
#include <vector>

#include "platform/core/Math.h"

namespace Brawler {
class GunPosition;
namespace Targets {
class Target;
}
}  // namespace Brawler

namespace Brawler::ArtificialIntelligence {
class Bot;
}

namespace Brawler::ArtificialIntelligence::Commands {

/// What the brain is after.
enum class Command : int {
  WeaponSearch = 0,
  BoostSearch = 1,
  ShieldSearch = 2,
  FirstAidKitSearch = 3,
  TargetSearch = 4,
  EscapeSearch = 5,
  LumbarZoneSearch = 6
};

using TrueCallback = std::function<void(Targets::Target* target, GunPosition* gunPosition)>;
using FalseCallback = std::function<void()>;

/// A punch is allowed within this distance of the target (inclusive).
inline constexpr float kMeleeDistance = 4.0f;

/// Fire when armed, the target alive and in sight.
class FireCommand {
 public:
  FireCommand(Bot* bot, Targets::Target* target, const TrueCallback& yes, const FalseCallback& no);
  static bool Allowed(const Bot* bot, const Targets::Target* target);
};

/// Punch when unarmed and the target alive within reach.
class MeleeCommand {
 public:
  MeleeCommand(Bot* bot, Targets::Target* target, const TrueCallback& yes, const FalseCallback& no);
  static bool Allowed(const Bot* bot, const Targets::Target* target);
};

/// Asks for a path from the bot to a point; a missing bot answers the failure at once.
class PathFindCommand {
 public:
  PathFindCommand(Bot* bot, engine::Vector2 target,
                  const std::function<void(const std::vector<engine::Vector2>&, bool)>& found,
                  const FalseCallback& failure);
};

}  // namespace Brawler::ArtificialIntelligence::Commands
