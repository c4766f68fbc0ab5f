#pragma once
// The developer test panel: 200 souls at a press and the rank stars up or down by one, with the stars
// and the rank shown. Its button appears only once StaticSettings::UseCheatForTest is set, which
// only the --cheats option of a debug build does; otherwise the panel stays closed.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace Brawler {

namespace Cheats {
/// Reserved for a list of editor test commands.
class EditorCheatList {};
}  // namespace Cheats

class SoulsCheatButton : public engine::Component {
 public:
  engine::Ref<engine::GameObject> cheatMenu;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Text> rankText;
  engine::Ref<engine::Text> realRankText;
  // The panel's own buttons, bound at start.
  engine::Ref<engine::Button> soulsButton, addRankButton, decreaseRankButton, closeButton;

  void Start() override;

  void OpenCheatMenu();
  void CloseCheatMenu();
  void GetTwoHandredSouls();
  void AddRank();
  void DescreaseRank();
  void UpdateRankText();

  template <class V>
  void Fields(V& v) {
    v("cheatMenu", cheatMenu);
    v("button", button);
    v("rankText", rankText);
    v("realRankText", realRankText);
    v("soulsButton", soulsButton);
    v("addRankButton", addRankButton);
    v("decreaseRankButton", decreaseRankButton);
    v("closeButton", closeButton);
  }

 private:
  engine::Routine WaitForFlag();
};

}  // namespace Brawler
