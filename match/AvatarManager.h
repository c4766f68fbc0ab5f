#pragma once
// The versus screen of "Load": the player's hero on the left, the opponent (or a deathmatch's three
// bots) on the right, and a search text until the opponent is known.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/net/NetworkView.h"
#include "foundation/HeroType.h"
#include "foundation/IAvatarLevels.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace Brawler::Matches {

/// One slot of the versus screen: the hero's name where its picture goes, and the premium badge.
struct AvatarData {
  engine::Ref<engine::Text> avatar;
  engine::Ref<engine::GameObject> premium;
  engine::Ref<engine::GameObject> effect;
  void SetAvatar(const std::string& hero);
  void Clear();
};

class AvatarManager : public engine::Component, public engine::NetworkRpcReceiver, public IAvatarLevels {
 public:
  /// The fixed id of the versus screen's networked view in "Load".
  static constexpr int kViewId = 6;

  AvatarData player;
  std::vector<AvatarData> enemy;
  engine::Ref<engine::GameObject> deathMatchLines;
  engine::Ref<engine::GameObject> TextSearch;
  HeroType PlayerChar = HeroType::Man;

  // The slots as the scene gives them: element 0 is the left slot, the others the right ones.
  std::vector<engine::Ref<engine::Text>> slotAvatars;
  std::vector<engine::Ref<engine::GameObject>> slotPremium;
  std::vector<engine::Ref<engine::GameObject>> slotEffects;

  template <class V>
  void Fields(V& v) {
    v("slotAvatars", slotAvatars);
    v("slotPremium", slotPremium);
    v("slotEffects", slotEffects);
    v("deathMatchLines", deathMatchLines);
    v("TextSearch", TextSearch);
  }

  void Awake() override;
  void RegisterRpcs(engine::NetworkRpcs& rpcs) override;
  /// "SetAvatar": a player's hero, from that player.
  void SetAvatar(int id, std::string type, const engine::RpcInfo& info);
  void ShowAvatar(int id, const std::string& type);
  /// The offline versus screen.
  void SetLevelID() override;
  void DisableAvatars();
  HeroType GetHeroType() const;
  /// What a slot shows now (the report and the tests read it).
  std::string Shown(bool left) const;
};

}  // namespace Brawler::Matches
