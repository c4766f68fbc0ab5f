/*
 * Puts one hero's figure on the banner: it picks a template, makes the figure under a holder,
 * gives it an animator controller by gender, places it and fires its "win" trigger. One figure is
 * held at a time, and making another first destroys the one before. A hero with neither an entry
 * nor a default template leaves the current figure in place.
 */
#include "rewards/WinCharacter.h"

#include "foundation/EnumNames.h"
#include "foundation/PlayerGlobalSettings.h"
#include "foundation/Settings.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/AnimatorController.h"
#include "platform/ui/UiFigure.h"

namespace Brawler::Roulette {

void WinCharacter::SetCharacter(HeroType typeToViz) {
  if (typeToViz == HeroType::None) {
    engine::Log::Warning("WinCharacter: no hero to show");
    return;
  }
  // The first entry for the hero wins; later duplicates are not reached.
  for (const CharAvatar& avatar : chars)
    if (avatar.heroType == typeToViz) {
      SetCharacterGO(typeToViz, avatar.character);
      return;
    }
  if (defaultAvatar.empty()) {
    engine::Log::Warning("WinCharacter: no avatar for " + EnumName(typeToViz));
    return;
  }
  SetCharacterGO(typeToViz, defaultAvatar);
}

void WinCharacter::SetCharacterGO(HeroType typeToViz, const engine::PrefabRef& avatarTemplate) {
  DestroyCharacter();
  engine::Transform* holder = parent ? static_cast<engine::Transform*>(parent.get()) : transform();
  engine::GameObject* made = avatarTemplate.Instantiate(holder);
  // The old figure is already destroyed here, so a template that makes nothing leaves no avatar.
  if (!made) return;
  shown_ = made;
  character = made;
  // A hero without a template of its own is drawn from its bot template.
  if (auto* figure = made->GetComponentInChildren<engine::UiFigure>(); figure && figure->figure().empty())
    figure->SetFigure("Bot_" + EnumName(typeToViz));
  anim = made->GetComponent<engine::Animator>();
  if (anim) {
    const HeroCard* card = settings ? settings->heroStoreData.Find(typeToViz) : nullptr;
    // The girl's controller needs the profile, the settings and a female card together; in every
    // other case the man's is chosen.
    const bool girl = PlayerGlobalSettings::Instance() && card && card->gender == HeroGenderType::female;
    const std::string& controller = girl ? girlAnimCon : manAnimCon;
    if (!controller.empty())
      if (auto loaded = engine::AnimatorController::Load(controller)) anim->setRuntimeAnimatorController(loaded);
  }
  // Placed once its animator is set up (a new controller starts from the pose it was made with).
  engine::Transform* t = made->transform();
  t->setLocalRotation(0);
  t->setLocalScale({avatarScale, avatarScale});
  // The two scales multiply: with the defaults, 95 * 9 = 855. Without a parent the holder is this
  // component's own transform, which is then the one scaled.
  holder->setLocalScale({parentScale, parentScale});
  if (auto* rect = dynamic_cast<engine::RectTransform*>(t))
    rect->setAnchoredPosition(avatarPosition);
  else
    t->setLocalPosition(avatarPosition);
  if (!anim) return;
  anim->SetTrigger("win");
  anim->setEnabled(true);
}

void WinCharacter::DestroyCharacter() {
  if (shown_) engine::Object::Destroy(shown_.get());
  shown_ = nullptr;
  anim = nullptr;
}

}  // namespace Brawler::Roulette
