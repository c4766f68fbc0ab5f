/*
 * Maps the button's type to one field of the profile singleton and reads that field back when the
 * switch is drawn. Setting a value leaves the look untouched, so SetSprite has to run after
 * SetIsOn for the change to be seen.
 */
#include "ui/SettingButton.h"

#include "foundation/LocalizationLoader.h"
#include "foundation/PlayerGlobalSettings.h"

namespace Brawler {

bool SettingButton::IsOn() const {
  const PlayerGlobalSettings* p = PlayerGlobalSettings::Instance();
  // With no profile the switch reads as on, and SetIsOn drops its value.
  if (!p) return true;
  switch (type) {
    case SettingType::vibro:
      return p->vibro;
    case SettingType::music:
      return p->music;
    case SettingType::sound:
      return p->sound;
  }
  return true;
}

void SettingButton::SetIsOn(bool value) {
  PlayerGlobalSettings* p = PlayerGlobalSettings::Instance();
  if (!p) return;
  switch (type) {
    case SettingType::vibro:
      p->vibro = value;
      break;
    case SettingType::music:
      p->music = value;
      break;
    case SettingType::sound:
      p->sound = value;
      break;
  }
  p->SaveToDefaultPath();
}

void SettingButton::SetSprite() {
  const bool on = IsOn();
  if (image) image->setColor(on ? onSprite : offSprite);
  if (onOffText)
    onOffText->setText(LocalizationLoader::GetString(on ? LocalizationString::On : LocalizationString::Off));
}

void SettingButton::AddListener(std::function<void()> callback) {
  if (!button) return;
  // Without this, two calls would leave two callbacks running on each click.
  button->onClick.RemoveAllListeners();
  button->onClick.AddListener(std::move(callback));
}

}  // namespace Brawler
