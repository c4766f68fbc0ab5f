#pragma once
// The level-pack panel: four themed packs (Asia, City, Fantasy, Space), each opened once with coins
// or souls (the profile's `openedPacks`); a pack bought during the visit can be marked as the
// selected one, which the panel's select button shows. No other part of the game reads the packs.
#include <map>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/render/Animator.h"
#include "platform/ui/AnimatedLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "progression/LevelPackType.h"

namespace Brawler {

/// One pack on the panel.
struct ButtonSetup {
  engine::Ref<engine::UiImage> buttonImage;
  std::string selectButtonSprite;
  std::string openSprite, closedSprite;
  engine::Ref<engine::Button> buyCoinsButton, buySoulsButton;
  engine::Ref<engine::Button> selectButton;
  engine::Ref<engine::GameObject> selectedText;
  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::GameObject> particles;
  LevelPackType type = LevelPackType::Asia;
  int coinsPrice = 0;
  int soulsPrice = 0;
  /// The fields, each named with `prefix` before it ("asiaOpenSprite"): scene data names the
  /// panel's packs flat.
  template <class V>
  void Fields(V& v, const char* prefix) {
    const std::vector<std::string>& n = Names(prefix);
    v(n[0].c_str(), buttonImage);
    v(n[1].c_str(), selectButtonSprite);
    v(n[2].c_str(), openSprite);
    v(n[3].c_str(), closedSprite);
    v(n[4].c_str(), buyCoinsButton);
    v(n[5].c_str(), buySoulsButton);
    v(n[6].c_str(), selectButton);
    v(n[7].c_str(), selectedText);
    v(n[8].c_str(), anim);
    v(n[9].c_str(), particles);
    v(n[10].c_str(), type);
    v(n[11].c_str(), coinsPrice);
    v(n[12].c_str(), soulsPrice);
  }

 private:
  static const std::vector<std::string>& Names(const char* prefix);
};

class PackSelect : public engine::Component {
 public:
  engine::Ref<engine::GameObject> blocker;
  float scaleTime = 0.25f;
  engine::Ref<engine::AnimatedLayout> selectPanel;
  engine::Ref<engine::Button> selectButton;  // its picture shows the selected pack
  ButtonSetup asia, city, fantasy, space;
  engine::Ref<engine::Button> openButton, closeButton;  // the buttons bound to ShowPanel and ClosePanel

  template <class V>
  void Fields(V& v) {
    v("blocker", blocker);
    v("scaleTime", scaleTime);
    v("selectPanel", selectPanel);
    v("selectButton", selectButton);
    asia.Fields(v, "asia");
    city.Fields(v, "city");
    fantasy.Fields(v, "fantasy");
    space.Fields(v, "space");
    v("openButton", openButton);
    v("closeButton", closeButton);
  }

  void Start() override;
  void OnDisable() override;

  void ShowPanel();
  void ClosePanel();
  void SetStartButtonState(ButtonSetup& pack);
  /// Writes `price` into the first text under `object`.
  static void SetPrice(engine::GameObject* object, int price);
  void BuyCoins(ButtonSetup& pack);
  void BuySouls(ButtonSetup& pack);
  void ChangeButtons(ButtonSetup& pack);
  void SetSelectButton(ButtonSetup& pack);
  void SetButtonImage(LevelPackType packType, bool start);
  bool IsOpen() const { return selectPanel && selectPanel->gameObject()->activeSelf(); }
  /// The four packs in the panel's order.
  const std::vector<ButtonSetup*>& Packs() const { return packs; }
  static bool IsOpened(LevelPackType type);

 private:
  std::vector<ButtonSetup*> packs;
};

}  // namespace Brawler
