#pragma once
// The jump counter on the jump button: how many jumps are left ("2", "1" or "0"), looked at every
// tenth frame; at "0" the button and its texts take their disabled look.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

namespace Brawler {

namespace Person {
class Player;
}

class JumpSpriteChanger : public engine::Component {
 public:
  engine::Ref<engine::Text> jumpText;
  engine::Ref<engine::Text> jumpAmount;
  engine::Ref<engine::UiImage> image;
  std::string normalSprite;
  std::string disabledSprite;
  engine::Color textNormalColor = engine::Color::white();
  engine::Color textDisabledColor{0.5f, 0.5f, 0.5f, 1};
  bool spriteDisabled = false;
  int curText = 2;
  engine::Ref<Person::Player> localPlayer;

  template <class V>
  void Fields(V& v) {
    v("jumpText", jumpText);
    v("jumpAmount", jumpAmount);
    v("image", image);
    v("normalSprite", normalSprite);
    v("disabledSprite", disabledSprite);
    v("textNormalColor", textNormalColor);
    v("textDisabledColor", textDisabledColor);
  }

  void Update() override;
  /// Takes the local person's fighter.
  void SetLocalPlayer();
  /// The jumps left for a fighter that can or can not jump and has or has not used its second one.
  static int JumpsLeft(bool canJump, bool doubleJumped);

 private:
  void Show(int jumps);
};

}  // namespace Brawler
