#pragma once
// The energy panel: three offers of energy for coins, souls or a rewarded video, taken only while
// energy is 4 or less; bought energy never goes above 8. Opened by the menu's energy button, by the
// session starter at no energy and by the results screen's next-battle button.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/AnimatedLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progression/ProgressionLinks.h"

namespace Brawler {

class CoinsHandler;
class SoulsHandler;
class EnergyHandler;

enum class BuyEnergyButtonType { coins = 0, souls = 1, video = 2 };

/// One offer: its button, the amount of energy and its price.
struct BuyEnergyButtonSetup {
  engine::Ref<engine::Text> energyAmount;  // may be absent
  engine::Ref<engine::Text> price;         // may be absent
  BuyEnergyButtonType type = BuyEnergyButtonType::coins;
  engine::Ref<engine::Button> buyButton;
  int priceInt = 0;  // coins or souls; not read for a video offer
  int energyAmountInt = 0;
};

class BuyCoinsEnergy : public engine::Component, public IEnergyPanel {
 public:
  engine::Ref<engine::GameObject> blocker;
  engine::Ref<engine::AnimatedLayout> energyPanel;
  float scaleTime = 0.25f;
  engine::Ref<engine::Animator> bloodAnim;
  std::vector<engine::Ref<engine::ParticleSystem>> energyAdd;
  BuyEnergyButtonSetup left, middle, right;
  // What the scene binds to the panel: the buttons that open it, its close button and its background.
  std::vector<engine::Ref<engine::Button>> openButtons;
  engine::Ref<engine::Button> closeButton;
  engine::Ref<engine::Button> backgroundButton;

  CoinsHandler* coins = nullptr;
  SoulsHandler* souls = nullptr;
  EnergyHandler* energy = nullptr;

  template <class V>
  void Fields(V& v) {
    v("blocker", blocker);
    v("energyPanel", energyPanel);
    v("scaleTime", scaleTime);
    v("bloodAnim", bloodAnim);
    v("energyAdd", energyAdd);
    Offer(v, "left", left);
    Offer(v, "middle", middle);
    Offer(v, "right", right);
    v("openButtons", openButtons);
    v("closeButton", closeButton);
    v("backgroundButton", backgroundButton);
  }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

  void OpenEnergy() override;
  void CloseEnergy();
  void ClosePanelBgButton();
  void SetAllButtons() override;
  bool IsOpen() const override;

  void BuyEnergyByCoins(int energyToBuy, int price);
  void BuyEnergyBySouls(int energyToBuy, int price);
  void BuyEnergyByVideo(int energyAmount);

  /// The pack id of an offer in the purchase report: "Energy" and the amount.
  static std::string PackId(int energyAmount) { return "Energy" + std::to_string(energyAmount); }
  /// The panel of the loaded scenes, or null.
  static BuyCoinsEnergy* Find();
  /// The panel's part of the run report's "screen" section: open, and each offer's state.
  static nlohmann::ordered_json Describe();

 private:
  template <class V>
  static void Offer(V& v, const std::string& name, BuyEnergyButtonSetup& o) {
    v(name + ".energyAmount", o.energyAmount);
    v(name + ".price", o.price);
    v(name + ".type", o.type);
    v(name + ".buyButton", o.buyButton);
    v(name + ".priceInt", o.priceInt);
    v(name + ".energyAmountInt", o.energyAmountInt);
  }
  void SetButton(BuyEnergyButtonSetup& offer);
  void SetBloodAnim();
  void PlayParticles();
  static int Energy();
};

}  // namespace Brawler
