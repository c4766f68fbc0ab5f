#pragma once
// Whom a bot fights and which pickup lies nearest. The candidates are the match ledger's fighters;
// without a ledger (a practice scene), every fighter's identity in the scene.
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/KeptSearch.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace Brawler::Targets {
class Target;
}

namespace Brawler::ArtificialIntelligence {

namespace BotDatabase {
class Database;
}

class TargetingSystem : public engine::Component {
 public:
  engine::Ref<BotDatabase::Database> db;
  engine::Ref<Targets::Target> currentBot;
  bool isStart = false;

  /// Stands in for the ledger's fighters when set (tests).
  static inline std::function<std::vector<Targets::Target*>()> ledgerFighters;

  void Start() override;

  /// The fighter to attack: the nearest when it is also the weakest, else the weakest; other bots
  /// only in a deathmatch; never itself, never the dead.
  Targets::Target* GetTargetForShoot() const;
  engine::Component* GetGun() const;
  engine::Component* GetBoost() const;
  engine::Component* GetFirstAidKit() const;
  engine::Component* GetShield() const;
  bool IsStart() const { return isStart; }

  /// The fighters that may be targets, in ledger order (the ledger this bot registered with).
  std::vector<Targets::Target*> Candidates() const;

 private:
  engine::Routine WaitForFighters();
  /// A scene without a match (tests, the practice arena): its targets, searched again only when
  /// they change.
  mutable engine::KeptSearch<Targets::Target> sceneTargets_;
};

}  // namespace Brawler::ArtificialIntelligence
