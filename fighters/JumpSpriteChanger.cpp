/*
 * Polls the local fighter's jump state and redraws the counter only when the number changes.
 * Update finds the fighter lazily and keeps looking until there is one, then passes the count from
 * JumpsLeft to Show.
 */
#include "fighters/JumpSpriteChanger.h"

#include "fighters/Player.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace Brawler {

int JumpSpriteChanger::JumpsLeft(bool canJump, bool doubleJumped) {
  if (canJump && !doubleJumped) return 2;
  // Reached with exactly one jump spent: either the ground jump or the second one.
  if (canJump || !doubleJumped) return 1;
  return 0;
}

void JumpSpriteChanger::SetLocalPlayer() {
  if (engine::GameObject* local = Person::Player::LocalPlayerInstance)
    localPlayer = local->GetComponent<Person::Player>();
}

void JumpSpriteChanger::Update() {
  if (engine::Time::frameCount() % 10 != 0) return;
  if (!localPlayer) SetLocalPlayer();
  const Person::Player* fighter = localPlayer.get();
  if (!fighter) return;
  const int jumps = JumpsLeft(fighter->CanJump(), fighter->doubleJumping);
  if (jumps != curText) Show(jumps);
}

void JumpSpriteChanger::Show(int jumps) {
  curText = jumps;
  if (engine::Text* amount = jumpAmount.get()) amount->setText(std::to_string(jumps));
  const bool disabled = jumps == 0;
  // A change between 2 and 1 needs only the new number; colours and sprite change on reaching or
  // leaving 0.
  if (disabled == spriteDisabled) return;
  spriteDisabled = disabled;
  const engine::Color colour = disabled ? textDisabledColor : textNormalColor;
  if (jumpText) jumpText->setColor(colour);
  if (jumpAmount) jumpAmount->setColor(colour);
  if (image) image->setSpritePath(disabled ? disabledSprite : normalSprite);
}

}  // namespace Brawler
