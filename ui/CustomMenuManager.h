#pragma once
// The guided first menu's overlay in "Menu": its blockers, arrows and locked buttons, and `Claim`,
// which moves the guide (the profile's `customMenu`, 0 to 5) one step on. The gift corner and the
// roulette reach it through IGuidedDailyGift and the session start through ICustomMenuManager.
#include <vector>

#include "match/ICustomMenuManager.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "ui/DailyBonusLinks.h"

namespace CustomMenu {

class CustomMenuManager : public engine::Component,
                          public Brawler::Matches::ICustomMenuManager,
                          public Brawler::IGuidedDailyGift {
 public:
  /// Seconds of scaled time between a claim and the set-up of the step it reached.
  static constexpr float kSetUpDelay = 0.2f;
  /// Seconds of scaled time before an unlock applies (a lock waits one physics step).
  static constexpr float kUnlockDelay = 1.0f;

  engine::Ref<engine::GameObject> blocker;
  engine::Ref<engine::GameObject> ShopBlocker;
  engine::Ref<engine::GameObject> transitions;  // the gift corner; nothing here reads it
  engine::Ref<engine::GameObject> ArrowBonus;
  engine::Ref<engine::RectTransform> arrowSMBuyAndPlay;
  engine::Ref<engine::GameObject> dailyClaimArrow;
  engine::Ref<engine::GameObject> rouletteClaimArrow1, rouletteClaimArrow2;
  std::vector<engine::Ref<engine::Button>> buttonsForRerwards;
  std::vector<engine::Ref<engine::Button>> buttonsForShop;
  std::vector<engine::Ref<engine::UiImage>> buttonsBG;
  float notInterAlpha = 0.5f;

  template <class V>
  void Fields(V& v) {
    v("blocker", blocker);
    v("ShopBlocker", ShopBlocker);
    v("transitions", transitions);
    v("ArrowBonus", ArrowBonus);
    v("arrowSMBuyAndPlay", arrowSMBuyAndPlay);
    v("dailyClaimArrow", dailyClaimArrow);
    v("rouletteClaimArrow1", rouletteClaimArrow1);
    v("rouletteClaimArrow2", rouletteClaimArrow2);
    v("buttonsForRerwards", buttonsForRerwards);
    v("buttonsForShop", buttonsForShop);
    v("buttonsBG", buttonsBG);
    v("notInterAlpha", notInterAlpha);
  }

  /// The scene's guide, or null.
  static CustomMenuManager* Find();

  void Awake() override;
  void OnDestroy() override;

  /// Moves the guide one step on (up to 4) and sets the reached step up 0.2 s later.
  void Claim() override;
  /// Shows or hides the overlay and the bonus arrow and locks or unlocks the reward buttons.
  void Turn(bool isOn) override;
  /// The daily claim arrow (`daily`), or both roulette claim arrows.
  void TurnClaim(bool daily, bool isOn) override;
  void TurnForShopOn();
  void TurnForShopOff();
  /// The y of the store lesson's arrow (bound in the scene).
  void SetDowndArrowSM(float ValueToSet);

  /// Whether a list's buttons are locked now (for the report and tests).
  bool RewardsLocked() const;
  bool ShopLocked() const;

 private:
  struct Lock {
    std::vector<engine::Ref<engine::Button>>* buttons = nullptr;
    engine::Coroutine pending;
    bool pendingSet = false;
  };
  engine::Routine SetUpLater();
  void SetUp(int step);
  /// Locks or unlocks a list after its wait; a newer call for the same list replaces a pending one,
  /// so the last call wins.
  void LockButtons(Lock& lock, bool isOn);
  engine::Routine LockRoutine(Lock* lock, bool isOn);
  void Report() const;

  Lock rewardsLock_, shopLock_;
};

}  // namespace CustomMenu
