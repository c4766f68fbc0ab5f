#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace Brawler {

class SceneSelector;
class SelectorEnabler;

/// The consent panel of the start scene: the publisher's terms of use and privacy policy with the
/// buttons accept and read. Accepting stores the consent in the profile and lets the start go on;
/// declining quits.
class GDPR : public engine::Component {
 public:
  engine::Ref<SceneSelector> selector;
  engine::Ref<SelectorEnabler> enabler;
  /// The panel (scale 0 hidden, 1 shown).
  engine::Ref<engine::GameObject> panel;
  float animTime = 0.15f;
  std::string title, mainText, acceptButton, readButton;
  /// The privacy-policy page that Read opens.
  std::string privacyPolicyUrl = "https://norvane.example/privacy";

  void SetText();
  void ShowPanel();
  void Accept();
  void Decline();
  void Read();

  bool IsShown() const { return shown; }
  /// Where the two buttons sit on the screen (pixels, origin bottom-left) while the panel is shown:
  /// a finger lifted inside one presses it.
  static engine::Rect AcceptButtonArea();
  static engine::Rect ReadButtonArea();

  void Start() override;
  void Update() override;

  template <class V>
  void Fields(V& v) {
    v("selector", selector);
    v("enabler", enabler);
    v("panel", panel);
    v("animTime", animTime);
    v("privacyPolicyUrl", privacyPolicyUrl);
  }

 private:
  void SetPanelScale(float scale);
  engine::Routine Close();
  engine::Routine AfterConsent();
  engine::Coroutine closing;
  bool shown = false;
};

}  // namespace Brawler
