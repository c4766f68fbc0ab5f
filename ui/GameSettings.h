/*
 * Declares the component behind the settings panel, whose widgets are bound by the scene and whose
 * actions run from button clicks. GameSettingsMenu does the opening and closing around it: it
 * calls DrawMenu on each opening, switches the layout animations, and reads infoBG and
 * languageOnOpen to decide what a close has to do.
 */
#pragma once
// The content of the settings panel: the sound, music and vibration switches, the control layouts,
// the language, the about panel, leaving a battle and the no-ads button.
#include <string>
#include <vector>

#include "foundation/InputType.h"
#include "foundation/Languages.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/AnimatedLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/InputSelectButton.h"
#include "ui/SettingButton.h"

namespace Brawler {

class InputSelector;

class GameSettings : public engine::Component {
 public:
  engine::Ref<engine::AnimatedLayout> sSettings;
  std::vector<engine::Ref<SettingButton>> buttons;
  engine::Ref<engine::Button> info;
  engine::Ref<engine::Button> flee;
  engine::Ref<engine::AnimatedLayout> infoBG;
  engine::Ref<engine::AnimatedLayout> infoBanner;
  engine::Ref<engine::Text> infoText;
  engine::Ref<engine::Button> language;
  engine::Ref<engine::Text> languageText;
  // Start values only; both colours are listed in Fields and can be set from there.
  engine::Color normalBG{0.35f, 0.35f, 0.55f, 1};
  engine::Color selectedBG{0.25f, 0.64f, 0.3f, 1};
  std::vector<engine::Ref<InputSelectButton>> inputButtons;
  engine::Ref<engine::Button> NoAds;
  engine::Ref<engine::GameObject> noAdsBanner;
  // The language at the last DrawMenu, or none before the first one or without a profile.
  Languages languageOnOpen = Languages::none;
  // Not owned; looked up once in Start, and null where the scene has none.
  InputSelector* selector = nullptr;

  // languageOnOpen and selector are left out because they are runtime state, filled by DrawMenu
  // and Start.
  template <class V>
  void Fields(V& v) {
    v("sSettings", sSettings);
    v("buttons", buttons);
    v("info", info);
    v("flee", flee);
    v("infoBG", infoBG);
    v("infoBanner", infoBanner);
    v("infoText", infoText);
    v("language", language);
    v("languageText", languageText);
    v("normalBG", normalBG);
    v("selectedBG", selectedBG);
    v("inputButtons", inputButtons);
    v("NoAds", NoAds);
    v("noAdsBanner", noAdsBanner);
  }

  void Start() override;
  void Update() override;

  void OpenNoAds();
  void SetLanguage();
  static std::string GetLanguageText(Languages value);
  void SelectControls(InputType type);
  void SetButton(SettingButton* but);
  // Stores and redraws the switch, then does the audio and analytics work of its type.
  void SetSetting(SettingButton* but, bool b);
  void Flee();
  void OpenInfo();
  void CloseInfo();
  void SetButtonsColor(InputType type);
  void EnableInputAnim(bool b);
  void DrawMenu();
  void HideNoadsButton();

  /// The next language of the switch: en and ptBR alternate, none becomes en.
  static Languages NextLanguage(Languages current);

 private:
  // The actual exit, run by Flee directly or once the advertisement calls back.
  void Leave();
};

}  // namespace Brawler
