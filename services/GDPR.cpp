/*
 * Runs the consent panel: it picks the texts for the device's language, shows and hides the panel
 * by its scale, and records the player's acceptance. The shown flag ties the steps together:
 * ShowPanel sets it, and both Accept and the back key in Update do nothing without it. Accept
 * leads through a shrinking tween to Consented, which saves the profile and starts AfterConsent.
 * That coroutine lets the start scene go on and afterwards reports the tutorial step.
 */
#include "services/GDPR.h"

#include <algorithm>

#include "foundation/LocalizationLoader.h"
#include "foundation/PlayerGlobalSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/os/Links.h"
#include "platform/os/SystemLanguage.h"
#include "platform/services/ServicesModule.h"
#include "platform/ui/Button.h"
#include "platform/ui/Tweens.h"
#include "services/AnalyticsController.h"

namespace Brawler {

namespace {

struct ConsentTexts {
  const char* title;
  const char* main;
  const char* accept;
  const char* read;
};

// Matches on the part before the first hyphen, so "fr-CA" is looked up as "fr"; a code without a
// hyphen is used whole. A code that matches no branch, such as "it", gets the English texts at the
// end.
ConsentTexts TextsFor(const std::string& code) {
  const std::string language = code.substr(0, code.find('-'));
  if (language == "fr")
    return {"Conditions d'utilisation",
            "J'ai lu et accepté la politique de confidentialité et les conditions d'utilisation pour les "
            "applications produites par Norvane.",
            "ACCEPTER", "LIRE"};
  if (language == "de")
    return {"Nutzungsbedingungen",
            "Ich habe die Datenschutzrichtlinie und Nutzungsbedingungen für von Norvane erstellte Anwendungen "
            "gelesen und akzeptiere diese.",
            "ANNEHMEN", "LESEN"};
  if (language == "pt")
    return {"Termos de uso",
            "Li e aceitei a Política de Privacidade e os Termos de Uso dos aplicativos produzidos pela Norvane.",
            "ACEITAR", "LER"};
  if (language == "ru")
    return {"Условия использования",
            "Я прочитал(-а) и принимаю политику приватности и условия использования приложений компании Norvane.",
            "ПРИНЯТЬ", "ПРОЧИТАТЬ"};
  if (language == "es")
    return {"Condiciones de uso",
            "He leído y acepto la Política de privacidad y las Condiciones de uso de las aplicaciones creadas por "
            "Norvane.",
            "ACEPTAR", "LEER"};
  // Chinese is compared by the whole code, unlike the languages above, so "zh-TW" falls through to
  // English.
  if (code == "zh-CN" || code == "zh-SG" || code == "zh-Hans" || code == "zh")
    return {"欢迎来到本游戏", "欢迎来到本游戏", "开始", "阅读"};
  return {"Terms of Use",
          "I have read and I accept the Privacy Policy and Terms of Use for applications produced by Norvane.",
          "ACCEPT", "READ"};
}

}  // namespace

void GDPR::SetText() {
  const std::string code = engine::SystemLanguage::Code();
  const PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  // A text reference that is not set is skipped, so a panel with fewer texts still gets the
  // others.
  auto put = [](engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->setText(value);
  };
  // The localization table is used only when the device code starts with "pt" and the profile's
  // language is ptBR. With no profile, or another language in it, a "pt" device gets the built-in
  // Portuguese texts below.
  if (code.rfind("pt", 0) == 0 && profile && profile->language == Languages::ptBR) {
    put(title, LocalizationLoader::GetString(LocalizationString::TermsOfUse));
    put(mainText, LocalizationLoader::GetString(LocalizationString::IHaveRead));
    put(acceptButton, LocalizationLoader::GetString(LocalizationString::Accept));
    put(readButton, LocalizationLoader::GetString(LocalizationString::Read));
    return;
  }
  const ConsentTexts texts = TextsFor(code);
  put(title, texts.title);
  put(mainText, texts.main);
  put(acceptButton, texts.accept);
  put(readButton, texts.read);
}

void GDPR::SetPanelScale(float scale) {
  if (panel) panel->transform()->setLocalScale({scale, scale});
}

// The fields hold the labels, so each button is found by searching upward from its label. A
// missing label or button leaves that click without a listener.
void GDPR::Awake() {
  if (auto* button = acceptButton ? acceptButton->GetComponentInParent<engine::Button>() : nullptr)
    button->onClick.AddListener([this] { Accept(); });
  if (auto* button = readButton ? readButton->GetComponentInParent<engine::Button>() : nullptr)
    button->onClick.AddListener([this] { Read(); });
}

// ShowPanel may already have run by now; without the check this would collapse a panel that is
// meant to be open.
void GDPR::Start() {
  if (!shown) SetPanelScale(0);
}

void GDPR::ShowPanel() {
  // The texts follow the device's language each time the panel shows (a returning player too).
  SetText();
  // A shrink still running from Accept would go on scaling the panel down after it is set to full
  // size.
  if (panel) engine::Tweens::Kill(panel->transform());
  SetPanelScale(1);
  shown = true;
  engine::Log::Info("GDPR: the consent panel is shown");
}

// Clearing the flag before the tween makes a second click during the shrink do nothing, so consent
// is handled once, and it stops the back key from quitting meanwhile.
void GDPR::Accept() {
  if (!shown) return;
  shown = false;
  // With no panel there is no tween whose completion could call Consented, so it is called
  // directly.
  if (!panel) {
    Consented();
    return;
  }
  engine::Tweens::Kill(panel->transform());
  engine::Tweens::Scale(panel->transform(), 0.0f, animTime).OnComplete([this] { Consented(); });
}

// The flag is set before the save so that the stored profile contains it. With no profile nothing
// is stored, but the follow-up coroutine starts all the same.
void GDPR::Consented() {
  if (PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance()) {
    profile->gdpr = true;
    profile->SaveToDefaultPath();
  }
  engine::Log::Info("GDPR: consent given");
  StartCoroutine(AfterConsent());
}

// The order matters: the enabler starts two seconds after consent, and the analytics controller is
// looked up only at the end of that frame, once Initialize has returned. If none is found, the
// step is not logged.
engine::Routine GDPR::AfterConsent() {
  co_await engine::Seconds(2);
  if (enabler) enabler->Initialize();
  co_await engine::EndOfFrame();
  if (auto* analytics = engine::FindObjectOfType<AnalyticsController>())
    analytics->LogTutorialSteps(AnalyticsController::TutorialSteps::Accept_GDPR);
}

void GDPR::Update() {
  // The device's back key on the panel declines: the app quits and the consent stays false.
  if (shown && engine::Input::GetBackKeyDown()) Decline();
}

void GDPR::Decline() {
  engine::Log::Info("GDPR: consent declined; the game quits");
  engine::Application::Quit();
}

// A configured address replaces the component's own field; an empty one, or no services module,
// leaves the field's value in use.
void GDPR::Read() {
  // The publisher's page is configuration: the services settings' address, when they give one.
  if (const engine::ServicesModule* services = engine::ServicesModule::Find())
    if (!services->settings().privacyPolicyUrl.empty()) privacyPolicyUrl = services->settings().privacyPolicyUrl;
  engine::Links::OpenURL(privacyPolicyUrl);
}

}  // namespace Brawler
