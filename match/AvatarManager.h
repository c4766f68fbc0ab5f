#pragma once
// The versus screen of "Load": the player's hero on the left, the opponent (or a deathmatch's three
// bots) on the right, and a search text until the opponent is known. Each slot shows the hero's
// portrait, which its animator brings in ("Enable"), and its effect.
#include <memory>
#include <string>
#include <vector>

#include "foundation/HeroType.h"
#include "foundation/IAvatarLevels.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/net/NetworkView.h"
#include "platform/render/Animator.h"
#include "platform/render/AnimatorController.h"
#include "platform/ui/UiImage.h"

namespace Brawler::Matches {

/// One slot of the versus screen.
struct AvatarData {
  engine::Ref<engine::UiImage> avatar;
  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::GameObject> effect;
  engine::Ref<engine::GameObject> premium;
  /// What the slot shows (a hero's name or a story level's), for the report and the tests.
  std::string shown;

  /// Sets the animator's controller and the picture, fires the trigger `animHash` and shows the effect.
  void SetAvatar(const std::string& sprite, int animHash,
                 const std::shared_ptr<engine::AnimatorController>& controller);
  void Clear();
};

class AvatarManager : public engine::Component, public engine::NetworkRpcReceiver, public IAvatarLevels {
 public:
  /// The fixed id of the versus screen's networked view in "Load".
  static constexpr int kViewId = 6;

  /// One hero's portrait.
  struct Avatar {
    HeroType type = HeroType::None;
    std::string sprite;  // asset path
    template <class V>
    void Fields(V& v) {
      v("type", type);
      v("sprite", sprite);
    }
  };

  AvatarData player;
  std::vector<AvatarData> enemy;
  engine::Ref<engine::GameObject> deathMatchLines;
  // The slots' animator controllers (asset paths): big and small, left and right.
  std::string leftBig, leftSmall, rightBig, rightSmall;
  std::vector<Avatar> all;
  HeroType PlayerChar = HeroType::Man;
  engine::Ref<engine::GameObject> TextSearch;
  int TriggerHash = engine::Animator::StringToHash("Enable");

  // The slots as the scene gives them, element 0 the left one and the others the right ones: the
  // portrait images (each with its animator) and the premium badges and effects of the same slots.
  std::vector<engine::Ref<engine::UiImage>> slotAvatars;
  std::vector<engine::Ref<engine::GameObject>> slotPremium;
  std::vector<engine::Ref<engine::GameObject>> slotEffects;

  template <class V>
  void Fields(V& v) {
    v("slotAvatars", slotAvatars);
    v("slotPremium", slotPremium);
    v("slotEffects", slotEffects);
    v("deathMatchLines", deathMatchLines);
    v("leftBig", leftBig);
    v("leftSmall", leftSmall);
    v("rightBig", rightBig);
    v("rightSmall", rightSmall);
    v("all", all);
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
  /// The portrait of a hero (empty when `all` has none).
  std::string SpriteOf(HeroType hero) const;
  /// What a slot shows now (the report and the tests read it).
  std::string Shown(bool left) const;

 private:
  void Fill(AvatarData& slot, HeroType hero, const std::string& controller);
  std::shared_ptr<engine::AnimatorController> Controller(const std::string& path);
  std::vector<std::pair<std::string, std::shared_ptr<engine::AnimatorController>>> controllers_;
};

}  // namespace Brawler::Matches
