#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/ui/Text.h"

namespace Brawler {

/// What goes on once the player has consented (the start scene's enabler).
class IConsentFollower {
 public:
  virtual ~IConsentFollower() = default;
  virtual void Initialize() = 0;
};

/// The consent panel of the start scene: the publisher's terms of use and privacy policy with the
/// buttons accept and read. Accepting stores the consent in the profile and lets the start go on;
/// declining quits.
class GDPR : public engine::Component {
 public:
  /// The start scene's selector object.
  engine::Ref<engine::GameObject> selector;
  engine::Ref<IConsentFollower> enabler;
  /// The panel (scale 0 hidden, 1 shown).
  engine::Ref<engine::GameObject> panel;
  float animTime = 0.15f;
  /// The four texts of the panel; the last two are the labels of the accept and read buttons, whose
  /// clicks the panel takes.
  engine::Ref<engine::Text> title, mainText, acceptButton, readButton;
  /// The privacy-policy page that Read opens.
  std::string privacyPolicyUrl = "https://norvane.example/privacy";

  void SetText();
  void ShowPanel();
  void Accept();
  void Decline();
  void Read();

  bool IsShown() const { return shown; }

  void Awake() override;
  void Start() override;
  void Update() override;

  template <class V>
  void Fields(V& v) {
    v("selector", selector);
    v("enabler", enabler);
    v("panel", panel);
    v("animTime", animTime);
    v("title", title);
    v("mainText", mainText);
    v("acceptButton", acceptButton);
    v("readButton", readButton);
    v("privacyPolicyUrl", privacyPolicyUrl);
  }

 private:
  void SetPanelScale(float scale);
  void Consented();
  engine::Routine AfterConsent();
  bool shown = false;
};

}  // namespace Brawler
