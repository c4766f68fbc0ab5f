#pragma once
// The hero avatar of the roulette's banner: the hero's figure from its template, posed "win".
#include <string>
#include <vector>

#include "foundation/HeroType.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"
#include "platform/render/Animator.h"
#include "platform/ui/RectTransform.h"

namespace Brawler {
struct Settings;
}

namespace Brawler::Roulette {

class WinCharacter : public engine::Component {
 public:
  struct CharAvatar {
    HeroType heroType = HeroType::None;
    engine::PrefabRef character;
    template <class V>
    void Fields(V& v) {
      v("heroType", heroType);
      v("character", character);
    }
  };

  const Settings* settings = nullptr;
  std::vector<CharAvatar> chars;
  /// The avatar of a hero without an entry in `chars`: its figure becomes the hero's bot template.
  engine::PrefabRef defaultAvatar;
  std::string girlAnimCon, manAnimCon;  // animator controllers by the hero card's gender
  engine::Ref<engine::RectTransform> parent;
  engine::Animator* anim = nullptr;
  engine::Ref<engine::GameObject> character;
  /// The avatar's placement under its parent, and the parent's scale.
  float avatarScale = 95;
  float parentScale = 9;
  engine::Vector2 avatarPosition{0, 15};

  void Construct(Settings* settings) { this->settings = settings; }
  void SetCharacter(HeroType typeToViz);
  void SetCharacterGO(HeroType typeToViz, const engine::PrefabRef& avatarTemplate);
  void DestroyCharacter();
  /// The avatar shown, or null.
  engine::GameObject* shown() const { return shown_.get(); }

  template <class V>
  void Fields(V& v) {
    v("chars", chars);
    v("defaultAvatar", defaultAvatar);
    v("girlAnimCon", girlAnimCon);
    v("manAnimCon", manAnimCon);
    v("parent", parent);
    v("avatarScale", avatarScale);
    v("parentScale", parentScale);
    v("avatarPosition", avatarPosition);
  }

 private:
  engine::Ref<engine::GameObject> shown_;
};

}  // namespace Brawler::Roulette
