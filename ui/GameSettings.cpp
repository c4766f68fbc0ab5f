/*
 * Connects the settings panel's widgets to the player's profile, the audio, the analytics and the
 * scene change. Start wires the buttons once, and DrawMenu refreshes them each time
 * GameSettingsMenu opens the panel. Layout and language choices are written to the profile and
 * saved at once, while the switches store their value through SettingButton. Flee may show an
 * advertisement first, and both of its branches end in Leave. Managers and widgets that are absent
 * are skipped, so the same panel works in the menu and in battle.
 */
#include "ui/GameSettings.h"

#include "fighters/InputSelector.h"
#include "foundation/AudioManager.h"
#include "foundation/FaderToLevel.h"
#include "foundation/LocalizationLoader.h"
#include "foundation/Online.h"
#include "foundation/PlayerGlobalSettings.h"
#include "foundation/SaveFile.h"
#include "foundation/TimeManager.h"
#include "match/ResultsHandler.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/net/NetworkClient.h"
#include "progression/EnergyHandler.h"
#include "services/AdsModel.h"
#include "services/AnalyticsController.h"
#include "services/AnalyticsModuleManager.h"
#include "ui/GameSettingsMenu.h"

namespace Brawler {

namespace {
using Analytics = AnalyticsController;
Analytics* A() { return AnalyticsModuleManager::Analytics(); }
std::string ActiveSceneName() {
  const engine::Scene* scene = engine::SceneManager::GetActiveScene();
  return scene ? scene->name() : std::string();
}
// Searching backwards from position 0 makes this a prefix test: "Tutorial2" matches, "MyTutorial"
// does not.
bool IsTutorial(const std::string& name) { return name.rfind("Tutorial", 0) == 0; }
void SwitchClip() {
  if (AudioManager* a = AudioManager::instance) a->TurnSoundOn();
}
bool SoundOn() {
  const PlayerGlobalSettings* p = PlayerGlobalSettings::Instance();
  return p && p->sound;
}
}  // namespace

void GameSettings::Start() {
  // The button is hidden for owners and while the guide's step is 4 or lower. Nothing in this
  // class shows it again, so reaching step 5 takes effect only with a fresh panel.
  if (const PlayerGlobalSettings* p = PlayerGlobalSettings::Instance(); p && (p->noAds || p->customMenu <= 4))
    HideNoadsButton();
  EnableInputAnim(false);
  // Null in a scene without a selector; SelectControls then only saves the choice and recolours
  // the buttons.
  selector = engine::FindObjectOfType<InputSelector>();
  for (auto& b : inputButtons)
    if (b && b->button) {
      // Copied so that the listener holds the value and does not depend on the loop's reference.
      const InputType type = b->type;
      b->button->onClick.SetListener([this, type] { SelectControls(type); });
    }
  if (info) info->onClick.SetListener([this] { OpenInfo(); });
  if (flee) flee->onClick.SetListener([this] { Flee(); });
  if (language) language->onClick.SetListener([this] { SetLanguage(); });
  // CloseInfo and the Esc handling in GameSettingsMenu read this active flag as "the about panel
  // is open", so it has to start off.
  if (infoBG) infoBG->gameObject()->SetActive(false);
}

// Polled each frame, so a purchase made while the panel exists hides the button without an event.
void GameSettings::Update() {
  if (const PlayerGlobalSettings* p = PlayerGlobalSettings::Instance(); p && p->noAds) HideNoadsButton();
}

void GameSettings::HideNoadsButton() {
  if (NoAds) NoAds->gameObject()->SetActive(false);
}

void GameSettings::DrawMenu() {
  for (auto& b : buttons) SetButton(b.get());
  const std::string scene = ActiveSceneName();
  // There is nothing to leave in the menu, and a tutorial cannot be left from here.
  if (flee) flee->gameObject()->SetActive(scene != "Menu" && !IsTutorial(scene));
  const PlayerGlobalSettings* p = PlayerGlobalSettings::Instance();
  if (language) language->gameObject()->SetActive(scene == "Menu");
  if (languageText && p) languageText->setText(GetLanguageText(p->language));
  if (p) SetButtonsColor(p->ControlsType());
  // CloseSettings compares the profile with this value and reloads the menu if they differ.
  // Switching from en to ptBR and back to en before closing therefore causes no reload.
  languageOnOpen = p ? p->language : Languages::none;
}

void GameSettings::SetButton(SettingButton* but) {
  if (!but) return;
  but->SetSprite();
  engine::Ref<SettingButton> ref(but);
  // IsOn is read at the click, so a press flips the value held then, not the one drawn. The
  // reference guards against a switch destroyed in the meantime.
  but->AddListener([this, ref] {
    if (SettingButton* b = ref.get()) SetSetting(b, !b->IsOn());
  });
}

void GameSettings::SetSetting(SettingButton* but, bool b) {
  if (!but) return;
  // The new value goes in before SetButton redraws the switch.
  but->SetIsOn(b);
  SetButton(but);
  const auto state = b ? Analytics::GameSettingsButtonsState::ON : Analytics::GameSettingsButtonsState::OFF;
  AudioManager* audio = AudioManager::instance;
  switch (but->type) {
    case SettingType::vibro:
      if (SoundOn()) SwitchClip();
      if (Analytics* a = A()) a->LogVibrationSwitch(state);
      break;
    case SettingType::music:
      if (b) {
        if (audio) audio->TurnOffMusic();  // fades the music in from silence
        if (Analytics* a = A()) a->LogMusicSwitch(state);
      } else {
        if (audio) audio->TurnOnMusic();  // fades it out
        if (Analytics* a = A()) a->LogMusicSwitch(state);
        if (SoundOn()) SwitchClip();
      }
      break;
    case SettingType::sound:
      if (Analytics* a = A()) a->LogSoundSwitch(state);
      if (!b) SwitchClip();
      break;
  }
}

void GameSettings::SelectControls(InputType type) {
  if (AudioManager* audio = AudioManager::instance) audio->MenuAndSettingsButtonAudio();
  if (PlayerGlobalSettings* p = PlayerGlobalSettings::Instance()) {
    // SetInput below is given no type, so the profile has to hold the choice before it runs.
    p->SetControlsType(type);
    p->SaveToDefaultPath();
  }
  SetButtonsColor(type);
  if (selector) selector->SetInput();
  Analytics* a = A();
  if (!a) return;
  // Analytics has its own names for the layouts: fixedJoysticks, for example, is logged as Native.
  switch (type) {
    case InputType::joystJump:
      a->LogJoystickSwitch(Analytics::ControlsState::Visible_Joystick);
      break;
    case InputType::floatJoysticks:
      a->LogJoystickSwitch(Analytics::ControlsState::Float_Joystic);
      break;
    case InputType::fixedJoysticks:
      a->LogJoystickSwitch(Analytics::ControlsState::Native);
      break;
    default:
      break;
  }
}

// Recolours the whole row, so the earlier choice loses its highlight in the same pass.
void GameSettings::SetButtonsColor(InputType type) {
  for (auto& b : inputButtons)
    if (b && b->image) b->image->setColor(b->type == type ? selectedBG : normalBG);
}

void GameSettings::EnableInputAnim(bool b) {
  for (auto& button : inputButtons)
    if (button && button->anim) button->anim->SetActive(b);
}

Languages GameSettings::NextLanguage(Languages current) {
  const int n = 3;
  // Only 1 and 2 are accepted as a next value. A current value of 1 gives 2; a value of 2 gives 3,
  // which is out of range and falls back to en.
  const int next = static_cast<int>(current) + 1;
  return (next > 0 && next < n) ? static_cast<Languages>(next) : Languages::en;
}

std::string GameSettings::GetLanguageText(Languages value) { return value == Languages::ptBR ? "Brazil" : "English"; }

// The profile is changed before the event fires, so listeners that read it find the new language.
void GameSettings::SetLanguage() {
  PlayerGlobalSettings* p = PlayerGlobalSettings::Instance();
  if (!p) return;
  p->language = NextLanguage(p->language);
  p->SaveToDefaultPath();
  if (languageText) languageText->setText(GetLanguageText(p->language));
  LocalizationLoader::onLanguageChanged.Invoke();
}

void GameSettings::OpenNoAds() {
  // An unset connection check counts as offline, and the notice is then shown in place of the
  // banner.
  const bool online = Server::Time::TimeManager::hasInet && Server::Time::TimeManager::hasInet();
  if (!online) {
    if (GameSettingsMenu* m = GameSettingsMenu::Find()) m->OpenNoInternet();
    return;
  }
  const PlayerGlobalSettings* p = PlayerGlobalSettings::Instance();
  if (p && p->noAds) return;
  if (ActiveSceneName() == "Menu")
    if (Analytics* a = A()) a->LogLobbyPress(Analytics::Lobby_Button::No_Ads, false, Analytics::SurpriseType::None);
  if (Analytics* a = A()) a->LogGSNoAds();
  if (noAdsBanner) noAdsBanner->SetActive(true);
}

void GameSettings::OpenInfo() {
  if (infoBG) {
    // A fade from CloseInfo may still be running. It is cancelled before the start colour is set,
    // so that the two do not compete.
    infoBG->CancelAnimations();
    infoBG->setColor({0, 0, 0, 0});
    infoBG->gameObject()->SetActive(true);
    infoBG->ColorTo({0, 0, 0, 0.5f}, 0.15f);
  }
  if (infoBanner) {
    infoBanner->CancelAnimations();
    infoBanner->transform()->setLocalScale({0, 0});
    infoBanner->ScaleTo(1.0f, 0.15f);
  }
  if (Analytics* a = A()) a->LogGSInfo();
}

void GameSettings::CloseInfo() {
  if (!infoBG || !infoBG->gameObject()->activeSelf()) return;
  // The background stays active until the fade ends, so the panel still counts as open for those
  // 0.15 seconds. The copied reference may be null by then.
  engine::Ref<engine::AnimatedLayout> bg = infoBG;
  infoBG->ColorTo({0, 0, 0, 0}, 0.15f).OnComplete([bg] {
    if (bg) bg->gameObject()->SetActive(false);
  });
  if (infoBanner) infoBanner->ScaleTo(0.0f, 0.15f);
}

void GameSettings::Flee() {
  if (AudioManager* audio = AudioManager::instance) audio->Click();
  AdsModel* ads = AdsModel::Instance();
  const std::string placement = "int_main_screen_from_battle";
  if (ads && ads->IsAdvertismentReady(placement)) {
    // Leaving is handed over as a callback; with no advertisement ready the player leaves at once.
    ads->ShowFleeVideo([this] { Leave(); }, InterstitialPlacement::int_main_screen_from_battle, false);
    return;
  }
  Leave();
}

void GameSettings::Leave() {
  // The settings pause an offline battle with scale 0. The scale is global, so it is restored
  // before the menu comes up.
  engine::Time::SetTimeScale(1);
  if (auto* energy = engine::FindObjectOfType<EnergyHandler>()) energy->SetFleeEnergy();
  if (SaveFile* save = SaveFile::Instance()) save->storySaveSettings.ShowBanner = false;
  const PlayerGlobalSettings* p = PlayerGlobalSettings::Instance();
  auto* results = engine::FindObjectOfType<Matches::ResultsHandler>();
  // Uses the battle's own fade if there is a results handler, then the general fader, and a plain
  // load as the last resort.
  auto toMenu = [results] {
    if (results)
      results->FaderToMenu();
    else if (auto* fader = engine::FindObjectOfType<FaderToLevel>())
      fader->FadeToLevel("Menu");
    else
      engine::SceneManager::LoadScene("Menu");
  };
  if (p && p->isFromPvp) {
    if (Analytics* a = A()) a->LogDrop(true);
    // With a live connection only Disconnect is called and toMenu is not; without one the menu is
    // loaded directly.
    engine::NetworkClient* client = Online::Client();
    if (client && client->IsConnected())
      client->Disconnect();
    else
      toMenu();
    return;
  }
  if (Analytics* a = A()) a->LogDrop(false);
  toMenu();
}

}  // namespace Brawler
