#pragma once
// The offers around offline fights against bots, on a canvas of their own kept across scenes:
// - one more chance: a killing hit on the player's fighter in the last round of an offline match
//   is held back, the game pauses and a rewarded video revives the fighter;
// - hero rent: at chosen counts of single bot fights, a video lends the rent hero for one match
//   (or the banner buys that hero for souls);
// - rate the game: after won fights at chosen counts, a banner opens the game's store page.
// The rent and rate counters live in the record "OA" (rewards/OfferAsset). The damage ledger asks
// `GetOneMoreChanse` before it applies an offline hit; the results screen reports each round's
// start, counts the games and asks for the rent and rate offers when its chest closes.
#include <optional>
#include <string>

#include "fighters/IOneMoreChance.h"
#include "foundation/HeroType.h"
#include "match/ResultsHandler.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/physics/Collision2D.h"
#include "platform/ui/AnimatedLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "rewards/ICustomOffer.h"
#include "rewards/OfferAsset.h"
#include "screens/StoryBanner.h"

namespace Brawler::HealthSystem {
class Health;
}

namespace Brawler::Offers {

/// The withheld hit, and the health the video gives back.
struct MoreChance {
  float amountHealth = 0;
  engine::Ref<HealthSystem::Health> player;
  engine::Ref<Targets::Target> dealer;
  engine::Ref<Targets::Target> taker;
  /// Whether a dealer was named (a dead or gone one is then no longer there).
  bool hadDealer = false;
  float damage = 0;
  /// A copy of the hit's contact (its object pointers cleared: they may be gone when it lands).
  std::optional<engine::Collision2D> col;
  float deathForce = 0;
  engine::Ref<HealthSystem::IHealthDamageManager> manager;
  engine::Ref<HealthSystem::IDamageable> damageable;
  /// The video was watched: the hit that lands afterwards leaves the fighter at least 1 health.
  bool revived = false;

  /// Shows the rewarded video; when it was watched, `SetPlayerHealth`.
  void SetPlayerHealthForRewardedVideoAd();
  /// The refill (the fighter back to full health), then the banner closes and the hit lands.
  void SetPlayerHealth();
};

/// The hero lent by the rent offer.
struct RentCharacter {
  HeroType RentingHero = HeroType::Aquaman;
  /// The video; when it was watched, `Set`.
  void Rent();
  /// Lends the hero for the next match and starts a single fight against a bot.
  void Set();
};

/// The rate texts, carried along with the store page.
struct RateGame {
  std::string title, message, positiveBtnText, neutralBtnText, negativeBtnText, appleId;
  /// Opens the game's page in the store and tells the offers it was rated.
  void Rate(const std::string& storePage);
};

/// The one-more-chance decision, in one place: true when the hit is held back for the offer (the
/// caller then books and applies nothing).
struct OneMoreChance {
  static bool GetOneMoreChanse(Targets::Target* damageDealer, Targets::Target* damageTaker, float damage,
                               const engine::Collision2D* col, float deathForce,
                               HealthSystem::IHealthDamageManager* hdm, HealthSystem::IDamageable* damageable);
};

class CustomOffer : public engine::Component,
                    public ICustomOffer,
                    public HealthSystem::IOneMoreChance,
                    public Matches::IMatchOffers,
                    public Story::IStoryOffers {
 public:
  static inline CustomOffer* instance = nullptr;
  static constexpr const char* DataName = OfferAsset::DataName;
  static constexpr const char* folder = "/Save/Games/";
  static constexpr const char* RentPlacement = "rv_trycharacter_aquaman";

  // --- Designer values ---
  bool useOneMoreChanceForBotLevels = true;
  engine::Ref<engine::AnimatedLayout> moreChanceBanner;
  engine::Ref<engine::Button> moreChanceButton, moreChanceClose;
  /// Seconds (real time) the one-more-chance banner waits for an answer before it declines by
  /// itself; the wait stops once the revive is pressed. 0 waits for ever.
  float declineAfterSeconds = 6.0f;
  engine::Ref<engine::Text> moreChanceCountdown;
  engine::Ref<engine::AnimatedLayout> rateBanner;
  engine::Ref<engine::Button> rateButton, rateClose;
  int everyTimeShow = 4;
  std::string title, message, positiveBtnText, neutralBtnText, negativeBtnText, appleId;
  engine::Ref<engine::AnimatedLayout> rentBanner;
  engine::Ref<engine::Button> rentButton, rentBuyButton, rentClose;
  engine::Ref<engine::Text> rentPrice;
  HeroType typeToRent = HeroType::Aquaman;
  int firstTimeShow = 2, secondTime = 3, everyTime = 5;
  float bannersAnimationTime = 0.25f;
  engine::Ref<engine::Canvas> current;
  /// The store page of the game: the store's app page followed by the package identifier.
  std::string storeHost = "https://play.google.com";
  std::string packageIdentifier = "com.norvane.brawlerdevur";

  template <class V>
  void Fields(V& v) {
    v("useOneMoreChanceForBotLevels", useOneMoreChanceForBotLevels);
    v("moreChanceBanner", moreChanceBanner);
    v("moreChanceButton", moreChanceButton);
    v("moreChanceClose", moreChanceClose);
    v("declineAfterSeconds", declineAfterSeconds);
    v("moreChanceCountdown", moreChanceCountdown);
    v("rateBanner", rateBanner);
    v("rateButton", rateButton);
    v("rateClose", rateClose);
    v("everyTimeShow", everyTimeShow);
    v("title", title);
    v("message", message);
    v("positiveBtnText", positiveBtnText);
    v("neutralBtnText", neutralBtnText);
    v("negativeBtnText", negativeBtnText);
    v("rentBanner", rentBanner);
    v("rentButton", rentButton);
    v("rentBuyButton", rentBuyButton);
    v("rentClose", rentClose);
    v("rentPrice", rentPrice);
    v("typeToRent", typeToRent);
    v("firstTimeShow", firstTimeShow);
    v("secondTime", secondTime);
    v("everyTime", everyTime);
    v("bannersAnimationTime", bannersAnimationTime);
    v("current", current);
    v("storeHost", storeHost);
    v("packageIdentifier", packageIdentifier);
  }

  // --- State ---
  /// The held record (a rent test re-reads it from the file).
  mutable OfferAsset data;
  bool hasData = false;
  bool isUsedChance = false;
  bool isLastRound = false;
  bool isRentBanner = false;
  bool isRateBanner = false;
  bool IsRunOneMoreOffer_ = false;
  MoreChance moreChanceToPlayer;
  /// Real seconds left before the open one-more-chance banner declines; below 0 once the revive
  /// was pressed.
  float declineLeft = -1;

  // --- The static events and their raisers ---
  static inline engine::Event<Targets::Target*, Targets::Target*, float, const engine::Collision2D*, float,
                              HealthSystem::IHealthDamageManager*, HealthSystem::IDamageable*>
      playerDeadRunOfferEvent;
  static inline engine::Event<> showRateGameOfferEvent;
  static inline engine::Event<> showRentCharacterOfferEvent;
  static inline engine::Event<> closeBannerEvent;
  static inline engine::Event<> rentingEndEvent;
  static void OnPlayerDeadRunOffer(Targets::Target* dealer, Targets::Target* taker, float damage,
                                   const engine::Collision2D* col, float deathForce,
                                   HealthSystem::IHealthDamageManager* hdm, HealthSystem::IDamageable* damageable);
  static void OnShowRateGameOffer() { showRateGameOfferEvent.Invoke(); }
  static void OnShowRentCharacterOffer() { showRentCharacterOfferEvent.Invoke(); }
  static void OnCloseBanner() { closeBannerEvent.Invoke(); }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // --- Operations ---
  void Skip();
  void CloseRate();
  void BuyCharacterSouls();
  void ShowRentAndRate() override;
  void ShowRateGameOfferStory() override;
  void LoosesCounting(bool isLoose) override;
  bool IsCharacterRented() const override;
  /// Raises `rentingEndEvent` (the results screen's chest, an online fight's start).
  void OnRentingEnd() override;
  bool IsRunOneMoreOffer() const override { return IsRunOneMoreOffer_; }
  bool BannerShowing() const override;
  bool GetOneMoreChanse(Targets::Target* damageDealer, Targets::Target* damageTaker, float damage,
                        const engine::Collision2D* col, float deathForce, HealthSystem::IHealthDamageManager* hdm,
                        HealthSystem::IDamageable* damageable) override {
    return OneMoreChance::GetOneMoreChanse(damageDealer, damageTaker, damage, col, deathForce, hdm, damageable);
  }
  void SuccessRateCallback();

  // --- The handlers of the events ---
  void ChangeBooleanRound(bool value);
  void PlayerDeadRunOffer(Targets::Target* dealer, Targets::Target* taker, float damage, const engine::Collision2D* col,
                          float deathForce, HealthSystem::IHealthDamageManager* hdm,
                          HealthSystem::IDamageable* damageable);
  void ShowRateGameOffer();
  void RentingCharacter();
  void OnEndRent();

  // --- Not wired: the tests of the decision without their effects ---
  bool IsRentOffer() const;
  bool IsRateUsOffer() const;
  bool IsAnyOffersInThisGameOver() const;
  bool IsUsedOneMoreChance() const { return isUsedChance; }
  bool IsOneMoreChance() const { return IsRunOneMoreOffer_; }

  OfferCounts Counts() const { return {firstTimeShow, secondTime, everyTime, everyTimeShow}; }
  /// The game's page in the store.
  std::string StorePage() const { return storeHost + "/store/apps/details?id=" + packageIdentifier; }
  static OfferAsset& Save(OfferAsset& record);
  static OfferAsset& Load(OfferAsset& record);
  static std::string ModFolder() { return OfferFiles::ModFolder(); }

  bool MoreChanceOpen() const { return Shown(moreChanceBanner.get()); }
  bool RentOpen() const { return Shown(rentBanner.get()); }
  bool RateOpen() const { return Shown(rateBanner.get()); }

 private:
  void OpenBanner(engine::AnimatedLayout* banner, engine::Button* button, std::function<void()> buttonCallback);
  void CloseBanner(engine::AnimatedLayout* banner);
  /// Whether a rent may be offered now: the record re-read from its file has no running rent and
  /// the selected hero is not the rent hero.
  bool RentPossible() const;
  void OnSceneLoaded();
  static bool Shown(const engine::AnimatedLayout* banner);
  /// The countdown's frame and seconds.
  void ShowCountdown(bool show);

  bool subscribed_ = false;
  unsigned long sceneListener_ = 0;
  unsigned long roundListener_ = 0;
};

}  // namespace Brawler::Offers
