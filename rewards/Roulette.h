#pragma once
// The roulette screen: it spins the wheel, opens a banner that names the prize, lets the player claim
// it, or claim it twice over for a rewarded video, counts the claim in the table's counters and
// grants the prize. The gift corner opens and closes it.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/render/Animator.h"
#include "platform/ui/AnimatedLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "rewards/RouletteTable.h"
#include "rewards/WinCharacter.h"

namespace Brawler {
struct Settings;
}

namespace Brawler::Roulette {

/// The gift corner as the roulette sees it: it closes the roulette's panel.
class IGiftsUITransitions {
 public:
  virtual ~IGiftsUITransitions() = default;
  virtual void ActivateSlidePlane(bool on) = 0;
};

class Roulette : public engine::Component {
 public:
  static constexpr const char* DoubleClaimPlacement = "rv_roulette_2x_reward";

  engine::Ref<engine::Animator> content;  // the wheel's content: trigger "Spine"
  float AnimationSpeed = 1;
  float rouletteWaitTime = 3;
  engine::Ref<engine::Animator> WinEffect;  // the prize effect: trigger "Explosion"
  engine::Ref<engine::UiImage> visibleArea;
  RouletteTable table;
  /// The table's layout (groups, prizes, exchange prices).
  std::string tableAsset = "Settings/RouletteTable.json";
  /// The wheel's cards, in wheel order.
  std::vector<engine::Ref<engine::UiImage>> cards;
  /// The distance between two cards on the content: a tick plays each time it passes under the pointer.
  float cardPitch = 0;
  IGiftsUITransitions* transitions = nullptr;
  engine::Ref<WinCharacter> winCharacter;
  bool isBannerActive = false;
  int SpineTrigger = engine::Animator::StringToHash("Spine");
  int ExplosionEffect = engine::Animator::StringToHash("Explosion");
  engine::Ref<engine::AnimatedLayout> prizeBanner;
  float scaleAnimTime = 0.3f;
  engine::Ref<engine::UiImage> prizeImg;
  engine::Ref<engine::GameObject> coin1, coin2, souls, blood;
  engine::Ref<engine::Text> prizeAmountText, prizeAmountTextSecond;
  engine::Ref<engine::Button> claimButton, claimXTwoButton;

  void Construct(Settings* settings);
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  /// Starts a spin; the gift corner calls it two frames after the table run began.
  void Spine();
  void Claim(Item item, bool isDouble);
  void GetPrize(Item item, bool isDoubleReward);
  void ResetModifications(const Item& item);
  void OpenBanner(engine::AnimatedLayout* banner, Item& item);
  void CloseBanner(engine::AnimatedLayout* banner);
  void SetupPrizeBunnerReward(const Item& item);
  void SwitchClaimX2();
  void OffClaimX2();
  /// Whether the double claim is offered for the prize: past the guided menu, for a currency prize.
  static bool OffersDoubleClaim(const Item& item);

  engine::Routine SpineIE();
  engine::Routine SpineWaiter();
  engine::Routine TurnClaim();
  engine::Routine RebindContent(float time, engine::Animator* animator);

  /// The prize of the running spin (after its exchange), and whether the table refused its layout.
  const Item& prize() const { return prize_; }
  bool tableRefused() const { return tableRefused_; }
  /// Ticks played since the scene began (one per card passing the pointer).
  int cellTicks() const { return cellTicks_; }
  /// What the last claim granted: "<group> <amount>", "double" when doubled.
  const std::vector<std::string>& grants() const { return grants_; }

  template <class V>
  void Fields(V& v) {
    v("content", content);
    v("AnimationSpeed", AnimationSpeed);
    v("rouletteWaitTime", rouletteWaitTime);
    v("WinEffect", WinEffect);
    v("visibleArea", visibleArea);
    v("tableAsset", tableAsset);
    v("cards", cards);
    v("cardPitch", cardPitch);
    v("winCharacter", winCharacter);
    v("prizeBanner", prizeBanner);
    v("scaleAnimTime", scaleAnimTime);
    v("prizeImg", prizeImg);
    v("coin1", coin1);
    v("coin2", coin2);
    v("souls", souls);
    v("blood", blood);
    v("prizeAmountText", prizeAmountText);
    v("prizeAmountTextSecond", prizeAmountTextSecond);
    v("claimButton", claimButton);
    v("claimXTwoButton", claimXTwoButton);
  }

 private:
  IGiftsUITransitions* Transitions();
  void CloseRoulette();
  std::string MainLine(int count, GroupType group) const;
  void WatchDoubleClaim(Item item);
  void PlaySound(const char* which);

  std::shared_ptr<Settings> ownSettings_;
  Item prize_;
  bool tableRefused_ = false;
  bool claimed_ = false;
  int lastCell_ = 0;
  int cellTicks_ = 0;
  std::vector<std::string> grants_;
};

/// Turns a wheel graphic without end, in real time.
class RouletteWheel : public engine::Component {
 public:
  engine::Ref<engine::Transform> wheel;
  bool isPositiveRotation = true;
  float speed = 1;  // degrees per frame

  void Start() override;
  void SpineWheel();
  void AbortSpine();

  template <class V>
  void Fields(V& v) {
    v("wheel", wheel);
    v("isPositiveRotation", isPositiveRotation);
    v("speed", speed);
  }

 private:
  engine::Routine Turn();
  engine::Coroutine spin_;
  bool spinning_ = false;
};

}  // namespace Brawler::Roulette
