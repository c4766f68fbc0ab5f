/*
 * Runs the prize roulette from the spin to the payment. Spine starts a chain of routines: SpineIE
 * draws the prize and starts the strip's animation, SpineWaiter waits it out and opens the banner,
 * and the banner's buttons lead to Claim. Claim pays through GetPrize at once or leaves that to a
 * DoubleClaimWatch until the video has ended. `prize_` carries the drawn prize along this path and
 * `claimed_` lets one claim through per spin. The profile's guide step changes texts, amounts and
 * buttons on the way, and a prize table refused in Awake blocks the spin.
 */
#include "rewards/Roulette.h"

#include <algorithm>
#include <functional>

#include "foundation/AudioManager.h"
#include "foundation/EnumNames.h"
#include "foundation/ICustomMenuManager.h"
#include "foundation/LocalizationLoader.h"
#include "foundation/PlayerGlobalSettings.h"
#include "foundation/SaveFile.h"
#include "foundation/Settings.h"
#include "platform/core/Assets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/RunReport.h"
#include "platform/core/Time.h"
#include "progression/AchievementStats.h"
#include "progression/CoinsHandler.h"
#include "progression/EnergyHandler.h"
#include "progression/SoulsHandler.h"
#include "rewards/DailyQuestData.h"
#include "rewards/RouletteModManager.h"
#include "services/AdHooks.h"
#include "services/AdServiceBase.h"
#include "services/AdsModel.h"
#include "services/AnalyticsController.h"
#include "services/AnalyticsModuleManager.h"
#include "services/ServiceContext.h"

namespace Brawler::Roulette {

namespace {

int GuideStep() {
  const PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  // Without a profile the step is 5, which the tests for "above 4" below treat as past the guided
  // steps.
  return profile ? profile->customMenu : 5;
}

// Searched anew at each call and possibly null, so callers test the result.
Matches::ICustomMenuManager* Guide() { return engine::FindObjectOfType<Matches::ICustomMenuManager>(); }

AnalyticsController* Analytics() { return AnalyticsModuleManager::Analytics(); }

void SetActive(engine::GameObject* object, bool on) {
  if (object) object->SetActive(on);
}

template <class T>
void SetActive(const engine::Ref<T>& component, bool on) {
  if (component) component->gameObject()->SetActive(on);
}

bool AdOnScreen() {
  AdsModel* ads = AdsModel::Instance();
  // Only services derived from AdServiceBase can tell whether an ad is showing. For others the
  // answer is false, and a double claim then waits just its fixed number of frames.
  auto* service = ads ? dynamic_cast<AdServiceBase*>(ads->adsService.get()) : nullptr;
  return service && service->adOnScreen();
}

nlohmann::ordered_json PrizeJson(const Item& item) {
  return {{"group", EnumName(item.groupType)},
          {"reward", EnumName(item.type)},
          {"rarity", EnumName(item.itemType)},
          {"count", item.count},
          {"sprite", item.sprite}};
}

}  // namespace

/// Waits for the double claim's video to end, then pays once: doubled when the video rewarded,
/// single otherwise. It lives on an object of its own, so that closing the roulette does not stop it.
class DoubleClaimWatch : public engine::Component {
 public:
  std::function<void(bool)> pay;
  // Set by the video's reward callback and read once by Watch, after the extra frames.
  bool rewarded = false;

  void Start() override { StartCoroutine(Watch()); }

 private:
  engine::Routine Watch() {
    // Gives the video a frame to come up; otherwise the first test could find no ad and end the
    // wait too early.
    co_await engine::NextFrame();
    while (AdOnScreen()) co_await engine::NextFrame();
    // A reward may be reported just after the video leaves the screen.
    for (int i = 0; i < 10; ++i) co_await engine::NextFrame();
    if (pay) pay(rewarded);
    // Dropping the function releases what it captured and leaves nothing to pay a second time.
    pay = nullptr;
    engine::Object::Destroy(gameObject());
  }
};

void Roulette::Construct(Settings* settings) { table.Construct(settings); }

void Roulette::Awake() {
  // Construct may have supplied the settings already. If not, the asset is loaded and held in
  // `ownSettings_`, because the table is given only a plain pointer.
  if (!table.settings) {
    ownSettings_ = Settings::LoadAsset();
    table.Construct(ownSettings_.get());
  }
  // The avatar shares the table's settings unless it was given its own.
  if (winCharacter && !winCharacter->settings) winCharacter->settings = table.settings;
  std::string error;
  if (!table.LoadLayout(tableAsset, &error)) {
    engine::Log::Error("Roulette: the prize table " + tableAsset + " does not load: " + error);
    tableRefused_ = true;
  }
  // Goes through the whole list instead of stopping at the first fault, so one run logs everything
  // that needs correcting. A single fault is enough to block Spine.
  for (const std::string& fault : table.LayoutFaults()) {
    engine::Log::Error("Roulette: the prize table is refused: " + fault);
    tableRefused_ = true;
  }
  table.allCards = cards;
  // The report may ask for this section at a later time, so the lambda holds a Ref and answers
  // null once the roulette is gone.
  engine::Ref<Roulette> self = this;
  engine::RunReport::AddSection("roulette", [self]() -> nlohmann::ordered_json {
    if (!self) return nullptr;
    const Roulette& r = *self;
    // Stays null in the report unless the banner is showing.
    nlohmann::ordered_json banner = nullptr;
    if (r.prizeBanner && r.prizeBanner->gameObject()->activeSelf()) {
      // SetupPrizeBunnerReward shows at most one of these pictures, so the order of the tests does
      // not matter; "none" remains for prizes without a picture.
      std::string picture = "none";
      if (r.coin1 && r.coin1->activeSelf()) picture = "coin1";
      if (r.coin2 && r.coin2->activeSelf()) picture = "coin2";
      if (r.souls && r.souls->activeSelf()) picture = "souls";
      if (r.blood && r.blood->activeSelf()) picture = "blood";
      if (r.prizeImg && r.prizeImg->gameObject()->activeSelf()) picture = r.prizeImg->spritePath();
      banner = {{"main", r.prizeAmountText ? r.prizeAmountText->text() : ""},
                {"second", r.prizeAmountTextSecond ? r.prizeAmountTextSecond->text() : ""},
                {"picture", picture},
                {"scale", r.prizeBanner->transform()->localScale().x},
                {"claim", r.claimButton && r.claimButton->gameObject()->activeInHierarchy()},
                {"double", r.claimXTwoButton && r.claimXTwoButton->gameObject()->activeInHierarchy() &&
                               r.claimXTwoButton->interactable()},
                {"avatar", r.winCharacter && r.winCharacter->shown() ? r.winCharacter->shown()->name() : ""}};
    }
    nlohmann::ordered_json cardSprites = nlohmann::ordered_json::array();
    for (const auto& card : r.cards) cardSprites.push_back(card ? card->spritePath() : "");
    return {{"open", r.isBannerActive},     {"tableRefused", r.tableRefused_},
            {"prize", PrizeJson(r.prize_)}, {"contentX", r.content ? r.content->transform()->localPosition().x : 0.0f},
            {"ticks", r.cellTicks_},        {"banner", banner},
            {"grants", r.grants_},          {"cards", cardSprites}};
  });
}

// The name has to match the one given to AddSection in Awake.
void Roulette::OnDestroy() { engine::RunReport::RemoveSection("roulette"); }

void Roulette::Start() {
  SetActive(prizeBanner, false);
  if (WinEffect) {
    WinEffect->gameObject()->SetActive(false);
    WinEffect->Rebind();
  }
}

void Roulette::Update() {
  // A zero or negative pitch would make the division below meaningless.
  if (!content || cardPitch <= 0) return;
  // The strip moves to the left, so its x is negated: with a pitch of 200, x = -450 gives 2.25 and
  // cell 2, and at x = -600 cell 3 begins.
  const int cell = static_cast<int>(std::floor(-content->transform()->localPosition().x / cardPitch));
  // One tick per frame in which the cell changed, even if several cells went by in it.
  if (cell != lastCell_ && isBannerActive) {
    ++cellTicks_;
    PlaySound("rouletteCellAudio");
  }
  // Kept up to date while the roulette is closed too, so that opening it does not tick for a move
  // made earlier.
  lastCell_ = cell;
}

IGiftsUITransitions* Roulette::Transitions() {
  // Looked up at first need and then kept; a failed search is tried again at the next call.
  if (!transitions) transitions = engine::FindObjectOfType<IGiftsUITransitions>();
  return transitions;
}

void Roulette::CloseRoulette() {
  if (IGiftsUITransitions* corner = Transitions()) corner->ActivateSlidePlane(false);
}

void Roulette::PlaySound(const char* which) {
  AudioManager* audio = AudioManager::instance;
  if (!audio || !audio->audioFiles) return;
  const AudioFiles& files = *audio->audioFiles;
  // A name that is not in this chain plays nothing, without an error, so a new sound needs its
  // branch here.
  const std::string name = which;
  if (name == "click")
    audio->Click();
  else if (name == "rouletteCellAudio")
    audio->PlayOneShotUiMixer(files.rouletteCellAudio);
  else if (name == "roulettePrizeAudio")
    audio->PlayOneShotUiMixer(files.roulettePrizeAudio);
  else if (name == "addCoins")
    audio->PlayOneShotUiMixer(files.addCoins);
  else if (name == "addSouls")
    audio->PlayOneShotUiMixer(files.addSouls);
  else if (name == "addEnergy")
    audio->PlayOneShotUiMixer(files.addEnergy);
}

// --- the spin ---

void Roulette::Spine() {
  if (tableRefused_) {
    engine::Log::Error("Roulette: no spin, the prize table was refused");
    return;
  }
  // Opens the way for one claim of the coming prize; Claim sets it again.
  claimed_ = false;
  StartCoroutine(SpineIE());
  const int step = GuideStep();
  // Steps 1 and 3 are the guided spins; at other steps the guide is left alone.
  if (step == 1 || step == 3)
    if (auto* guide = Guide()) guide->Turn(false);
  // The spin counts for achievements and the daily quest when it starts, whether or not its prize
  // is claimed later.
  if (AchievementStats* stats = AchievementStats::instance) {
    stats->IncrementLocalStat(StatName::roulette, 1, true);
    stats->ShowNewAchievements();
  }
  if (DailyQuestData* quests = DailyQuestData::Instance()) quests->AddStatistic(DailyStatName::takeRoulette, 1);
}

engine::Routine Roulette::SpineIE() {
  // A banner left from the last spin goes before the new prize is drawn.
  SetActive(prizeBanner, false);
  co_await engine::Seconds(2);
  const PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  // The prize is settled before the strip moves; the animation only leads up to it. The draw takes
  // the player's energy into account, 0 without a profile.
  prize_ = table.GetItem(profile ? profile->energy : 0);
  if (content) {
    content->SetTrigger(SpineTrigger);
    content->setSpeed(AnimationSpeed);
  }
  // A first setting by the kind of prize and the guide step; OpenBanner decides again with the
  // connection checked.
  SetActive(claimXTwoButton, OffersDoubleClaim(prize_));
  StartCoroutine(SpineWaiter());
}

engine::Routine Roulette::SpineWaiter() {
  // The wait is a fixed time and does not watch the animation, so a change to AnimationSpeed or to
  // the clip needs a matching `rouletteWaitTime`.
  co_await engine::Seconds(rouletteWaitTime);
  if (WinEffect) {
    WinEffect->gameObject()->SetActive(true);
    WinEffect->SetTrigger(ExplosionEffect);
  }
  PlaySound("roulettePrizeAudio");
  co_await engine::Seconds(0.65f);
  // Passes `prize_` itself, not a copy, because OpenBanner may change its count in a guided step.
  OpenBanner(prizeBanner.get(), prize_);
}

// Brings back the claim button that OpenBanner hides: after 2 seconds in normal play, on the next
// frame during the guided steps.
engine::Routine Roulette::TurnClaim() {
  if (GuideStep() > 4)
    co_await engine::Seconds(2);
  else
    co_await engine::NextFrame();
  SetActive(claimButton, true);
}

engine::Routine Roulette::RebindContent(float /*time*/, engine::Animator* animator) {
  // The animator may be destroyed during the wait, so it is held by a Ref and tested afterwards.
  engine::Ref<engine::Animator> kept = animator;
  co_await engine::Seconds(2);
  if (kept) kept->Rebind();
}

// --- the banner ---

std::string Roulette::MainLine(int count, GroupType group) const {
  // A hero prize grants one hero, whatever count tells its counter file apart.
  if (group == GroupType::skins) count = 1;
  // The level-pack group's own name is no text for a player: its prize is a level pack.
  const std::string name = group == GroupType::epickSkinsAndLevelPacks
                               ? LocalizationLoader::GetString(LocalizationString::LevelPack)
                               : LocalizationLoader::GetString(group);
  // The order of number, name and verb is fixed here; only the words come from the localization.
  return std::to_string(count) + " " + name + " " + LocalizationLoader::GetString(LocalizationString::received) + "!";
}

// Switches every picture on or off for the new prize, so none remains from the last one. Coins
// have two: 699 shows coin1, 700 shows coin2.
void Roulette::SetupPrizeBunnerReward(const Item& item) {
  SetActive(blood.get(), item.groupType == GroupType::energy);
  SetActive(coin2.get(), item.groupType == GroupType::coins && item.count >= 700);
  SetActive(coin1.get(), item.groupType == GroupType::coins && item.count < 700);
  SetActive(souls.get(), item.groupType == GroupType::souls);
  // A level pack has none of the four pictures: the banner shows the prize's own.
  const bool pack = item.groupType == GroupType::epickSkinsAndLevelPacks;
  if (prizeImg) {
    // The sprite is replaced only for a level pack; for other prizes the image is just hidden.
    if (pack) prizeImg->setSpritePath(item.sprite);
    prizeImg->gameObject()->SetActive(pack);
  }
}

bool Roulette::OffersDoubleClaim(const Item& item) {
  // A hero or a level pack is one thing: there is nothing to double.
  return item.groupType != GroupType::skins && item.groupType != GroupType::epickSkinsAndLevelPacks && GuideStep() > 4;
}

// Fills in the texts and pictures first and then lets the banner grow. The buttons get this
// prize's handlers when the growth is complete. `item` is the caller's own prize, so the change
// made in step 1 stays in it.
void Roulette::OpenBanner(engine::AnimatedLayout* banner, Item& item) {
  SetActive(claimButton, false);
  StartCoroutine(TurnClaim());
  if (banner) banner->gameObject()->SetActive(true);
  SetupPrizeBunnerReward(item);
  if (prizeAmountText) prizeAmountText->setText(MainLine(item.count, item.groupType));
  const int step = GuideStep();
  if (step > 4) {
    // Only these three groups are amounts; a hero, a level pack or premium leaves the second line
    // empty.
    const bool amount =
        item.groupType == GroupType::coins || item.groupType == GroupType::energy || item.groupType == GroupType::souls;
    if (prizeAmountTextSecond) prizeAmountTextSecond->setText(amount ? "+" + std::to_string(item.count) : "");
  } else if (step == 1) {
    if (AnalyticsController* analytics = Analytics())
      analytics->LogTutorialSteps(AnalyticsController::TutorialSteps::Open_Roulette);
    // The first guided spin gives 2000 whatever count was drawn. It is written into the item
    // before the copy below is made, so the claim pays the amount the texts show.
    item.count = 2000;
    if (prizeAmountTextSecond) prizeAmountTextSecond->setText("+2000");
    if (prizeAmountText) prizeAmountText->setText(MainLine(2000, item.groupType));
  } else if (step == 3) {
    // Only the texts say 5 here; the item keeps its drawn count, and GetPrize adds no energy
    // during this step.
    if (prizeAmountTextSecond) prizeAmountTextSecond->setText("+5");
    if (prizeAmountText) prizeAmountText->setText(MainLine(5, item.groupType));
    if (AnalyticsController* analytics = Analytics())
      analytics->LogTutorialSteps(AnalyticsController::TutorialSteps::Open_Roulette_Energy);
  }
  if (!banner) return;
  // A closing animation still under way would work against the opening one.
  banner->CancelAnimations();
  // A banner at full size starts again from nothing, while one caught halfway through closing
  // grows on from its present scale.
  if (!banner->gameObject()->activeSelf() || banner->transform()->localScale().x >= 1)
    banner->transform()->setLocalScale({0, 0});
  engine::Ref<Roulette> self = this;
  // The handlers keep this copy, so a later draw into `prize_` cannot change what this banner
  // pays.
  const Item shown = item;
  banner->ScaleTo(1, scaleAnimTime).OnComplete([self, shown] {
    // The roulette may be gone by the time the growth ends.
    if (!self) return;
    Roulette& r = *self;
    if (r.claimButton)
      r.claimButton->onClick.SetListener([self, shown] {
        if (self) self->Claim(shown, false);
      });
    if (r.claimXTwoButton) {
      // Handlers from the last spin carry the last prize, so they are removed before the ad
      // service sets up the button.
      r.claimXTwoButton->onClick.RemoveAllListeners();
      // The connection is tested only now, as the banner finishes opening, so the offer reflects
      // the current state.
      const bool offered = ServiceContext::HasInet() && OffersDoubleClaim(shown);
      r.claimXTwoButton->gameObject()->SetActive(offered);
      if (offered) {
        // Claim and the two switch-off methods leave the button inert, so each new offer has to
        // enable it.
        r.claimXTwoButton->setInteractable(true);
        AdsModel* ads = AdsModel::Instance();
        if (ads && ads->adsService)
          ads->adsService->SetupButton(
              r.claimXTwoButton.get(), DoubleClaimPlacement,
              [self, shown] {
                if (self) self->Claim(shown, true);
              },
              [self] {
                if (self) self->OffClaimX2();
              },
              [self] {
                if (self) self->SwitchClaimX2();
              },
              nullptr);
        if (AnalyticsController* analytics = Analytics()) analytics->Log_ShowButton_rv_Roulette_2x_reward();
      }
    }
    // Shows the picked hero that GetPrize hands out: the ordinary pick for a normal prize, the
    // special pick for a rare one.
    if (shown.groupType == GroupType::skins && r.winCharacter)
      r.winCharacter->SetCharacter(shown.itemType == ItemType::normal ? r.table.pickedCharacter
                                                                      : r.table.pickedSpecialCharacter);
    if (GuideStep() == 1)
      if (auto* guide = Guide()) guide->TurnClaim(false, true);
  });
}

// The answer to a missing connection: the button is disabled and hidden, but its handlers stay.
void Roulette::SwitchClaimX2() {
  if (!claimXTwoButton) return;
  claimXTwoButton->setInteractable(false);
  claimXTwoButton->gameObject()->SetActive(false);
}

// The answer to a failed ad: as SwitchClaimX2, and the handlers go as well, so the button has to
// be set up anew before it works again.
void Roulette::OffClaimX2() {
  if (!claimXTwoButton) return;
  claimXTwoButton->setInteractable(false);
  claimXTwoButton->gameObject()->SetActive(false);
  claimXTwoButton->onClick.RemoveAllListeners();
}

// Shrinks the banner and tidies up when that is done. The guide, the analytics and the avatar do
// not wait for the shrinking and are dealt with at once.
void Roulette::CloseBanner(engine::AnimatedLayout* banner) {
  if (banner) {
    banner->CancelAnimations();
    engine::Ref<Roulette> self = this;
    engine::Ref<engine::AnimatedLayout> kept = banner;
    banner->ScaleTo(0, scaleAnimTime).OnComplete([self, kept] {
      if (!self) return;
      if (kept) kept->gameObject()->SetActive(false);
      // Claim closes the roulette together with the banner, so it may be inactive by now; the
      // strip is rewound only while this component can still run a routine.
      if (self->content && self->isActiveAndEnabled())
        self->StartCoroutine(self->RebindContent(2, self->content.get()));
      if (self->WinEffect) {
        self->WinEffect->gameObject()->SetActive(false);
        self->WinEffect->Rebind();
      }
    });
  }
  // Read once, before the guide is told of the claim, so that the analytics and the guide calls
  // below go by the same step.
  const int step = GuideStep();
  if (step == 1 || step == 3) {
    if (AnalyticsController* analytics = Analytics()) {
      if (step == 1)
        analytics->LogTutorialSteps(AnalyticsController::TutorialSteps::Claim_Roulette);
      else
        analytics->LogTutorialStep(AnalyticsController::TutorialStatus::Undefined, 26);
    }
    if (auto* guide = Guide()) {
      guide->Claim();
      guide->TurnClaim(false, false);
    }
  }
  if (winCharacter) winCharacter->DestroyCharacter();
}

// --- the claim ---

void Roulette::Claim(Item item, bool isDouble) {
  // One claim per spin: a second press, or the other button, does nothing.
  if (claimed_) return;
  claimed_ = true;
  PlaySound("click");
  // Both buttons are locked while the claim is handled. The claim button is enabled again before
  // the method returns, the double one by the next OpenBanner that offers it.
  if (claimButton) claimButton->setInteractable(false);
  if (claimXTwoButton) claimXTwoButton->setInteractable(false);
  // Tested at the press and not taken from the offer, since the connection or the video may have
  // been lost in between.
  const bool videoReady = ServiceContext::HasInet() && AdsModel::Instance()->IsAdvertismentReady(DoubleClaimPlacement);
  // A plain claim pays at once. So does a double claim without a ready video, at the single
  // amount, and the player then gets the no-internet window.
  if (!isDouble || !videoReady) {
    table.CountClaim(item);
    GetPrize(item, false);
    CloseRoulette();
    if (!isDouble)
      CloseBanner(prizeBanner.get());
    else
      AdHooks::OpenNoInternet();
    if (claimButton) claimButton->setInteractable(true);
    return;
  }
  // From here the payment belongs to the watch, so the roulette and its banner can close while the
  // video plays.
  WatchDoubleClaim(item);
  CloseRoulette();
  CloseBanner(prizeBanner.get());
  if (claimButton) claimButton->setInteractable(true);
}

void Roulette::WatchDoubleClaim(Item item) {
  auto* holder = engine::GameObject::Create("RouletteDoubleClaim");
  // The holder outlives a scene change. The payment itself still needs this roulette's table,
  // which is why `pay` tests `self` first.
  engine::Object::DontDestroyOnLoad(holder);
  auto* watch = holder->AddComponent<DoubleClaimWatch>();
  engine::Ref<Roulette> self = this;
  watch->pay = [self, item](bool rewarded) mutable {
    if (!self) {
      engine::Log::Warning("Roulette: the screen went before the double claim's video ended; nothing is paid");
      return;
    }
    // Counted here and not at the press, so a claim counts only when its prize is really paid, as
    // on the direct path.
    self->table.CountClaim(item);
    self->GetPrize(item, rewarded);
  };
  engine::Ref<DoubleClaimWatch> watched = watch;
  // The reward only sets a flag. The watch does the paying after the video, so the rewarded and
  // the unrewarded ending share one payment: a prize of 500 gives 1000 or 500.
  AdsModel::Instance()->ShowVideoForReward(
      [watched] {
        // A reward reported after the watch has finished finds it gone and changes nothing; the
        // single amount was paid by then.
        if (watched) watched->rewarded = true;
      },
      RewardedPlacement::rv_roulette_2x_reward);
}

// Lowers the modifier that belongs to the claimed prize. Rare prizes go by their group through one
// call, normal ones have a call of their own, and other rarities change nothing.
void Roulette::ResetModifications(const Item& item) {
  RouletteModManager* mods = RouletteModManager::Instance;
  if (!mods) return;
  if (item.itemType == ItemType::rare) {
    mods->DecreaseShowedAdsChance(item.groupType);
    return;
  }
  if (item.itemType != ItemType::normal) return;
  switch (item.groupType) {
    case GroupType::skins:
      mods->DecreaseSkin();
      break;
    case GroupType::epickSkinsAndLevelPacks:
      mods->DecreaseElite();
      break;
    case GroupType::energy:
      mods->DecreaseEnergy();
      break;
    case GroupType::premium:
      // Premium has separate modifiers for 3 and for 1; other counts have none.
      if (item.count == 3)
        mods->DecreaseThreePremium();
      else if (item.count == 1)
        mods->DecreaseOnePremium();
      break;
    // Normal coins and souls have no modifier to lower. They are listed so that the switch names
    // each group.
    case GroupType::coins:
    case GroupType::souls:
      break;
  }
}

// Hands out the prize. Coins, energy and souls go through their handler when the scene has one;
// without it the amount is written straight to the profile and saved. `granted` notes the outcome
// for the run report.
void Roulette::GetPrize(Item item, bool isDoubleReward) {
  const int n = isDoubleReward ? item.count * 2 : item.count;
  ResetModifications(item);
  AnalyticsController* analytics = Analytics();
  if (isDoubleReward && analytics) analytics->Log_rv_Roulette_2x_reward();
  // The prize's position in its group for the analytics, counted from 1 and found by count: among
  // 100, 500 and 700, a prize of 500 is at place 2. It stays 0 when no entry matches.
  int place = 0;
  if (Group* group = table.FindGroup(item.groupType))
    for (size_t i = 0; i < group->itemsInGroup.size(); ++i)
      if (group->itemsInGroup[i].count == item.count) {
        place = static_cast<int>(i) + 1;
        break;
      }
  PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  std::string granted = EnumName(item.groupType) + " " + std::to_string(n);
  switch (item.groupType) {
    case GroupType::coins:
      if (auto* coins = engine::FindObjectOfType<CoinsHandler>()) {
        coins->AddCoinsAnimation(n, true, true);
      } else if (profile) {
        PlaySound("addCoins");
        profile->points += n;
        profile->SaveToDefaultPath();
      }
      if (analytics) {
        if (isDoubleReward)
          analytics->LogCurrencyFromAd(AnalyticsController::Currency::Coins, n,
                                       AnalyticsController::AdvertisementPlacementID::rewardedVideo);
        // Logs the prize as drawn, while the ad entry above has the amount paid: 500 doubled is
        // logged as 500 here and 1000 there.
        analytics->LogRouletteRewardCurrency(AnalyticsController::Currency::Coins, item.count, place);
      }
      break;
    case GroupType::skins: {
      const HeroType hero = item.itemType == ItemType::rare ? table.pickedSpecialCharacter : table.pickedCharacter;
      SaveFile* save = SaveFile::Instance();
      std::vector<HeroType>& unlocked = save->heroSaveSettings.unlockedHeroes;
      // A hero already owned is not added again; the list would otherwise hold it twice.
      if (hero == HeroType::None || std::find(unlocked.begin(), unlocked.end(), hero) != unlocked.end()) {
        engine::Log::Warning("Roulette: the hero prize has no locked hero to give (" + EnumName(hero) + ")");
        granted = "nothing";
        break;
      }
      unlocked.push_back(hero);
      // The new hero also becomes the selected one, in the same save as the unlock.
      save->heroSaveSettings.selectedHero = hero;
      save->Save();
      granted = "hero " + EnumName(hero);
      if (analytics) analytics->LogGetCharacter(AnalyticsController::CharacterSource::Roulette, EnumName(hero));
      break;
    }
    case GroupType::epickSkinsAndLevelPacks:
      // All three are needed: the prize is a level pack, the table knows a closed one and there is
      // a profile to open it in.
      if (item.type == RewardType::levelPacks && table.hasClosedLevelPack && profile) {
        profile->OpenedPacks().push_back(table.closedLevelPack);
        profile->SaveToDefaultPath();
        granted = "levelPack " + std::to_string(table.closedLevelPack);
      } else {
        granted = "nothing";
      }
      break;
    case GroupType::energy:
      // The guided energy spin only logs its step and is reported as "nothing".
      if (GuideStep() == 3) {
        if (analytics) analytics->LogTutorialSteps(AnalyticsController::TutorialSteps::Claim_Roulette_Energy);
        granted = "nothing";
      } else if (auto* energy = engine::FindObjectOfType<EnergyHandler>()) {
        energy->AddEnergyRouletteAndDaily(n);
      } else if (profile) {
        PlaySound("addEnergy");
        // Held at 0 or above.
        profile->SetEnergy(std::max(0, profile->energy + n));
        profile->SaveToDefaultPath();
      }
      break;
    case GroupType::souls:
      if (auto* soulsHandler = engine::FindObjectOfType<SoulsHandler>()) {
        soulsHandler->AddSoulsAnimation(n, true);
      } else if (profile) {
        PlaySound("addSouls");
        profile->souls += n;
        profile->SaveToDefaultPath();
      }
      if (analytics) {
        if (isDoubleReward)
          analytics->LogCurrencyFromAd(AnalyticsController::Currency::Souls, n,
                                       AnalyticsController::AdvertisementPlacementID::rewardedVideo);
        analytics->LogRouletteRewardCurrency(AnalyticsController::Currency::Souls, item.count, place);
      }
      break;
    case GroupType::premium:
      granted = "nothing";
      break;
  }
  // One entry per payment, marked when doubled; the run report lists them as "grants".
  grants_.push_back(isDoubleReward ? granted + " double" : granted);
}

// --- RouletteWheel ---

void RouletteWheel::Start() { SpineWheel(); }

void RouletteWheel::SpineWheel() {
  // A second routine would turn the wheel twice per frame, so a call while it turns does nothing.
  if (spinning_) return;
  spinning_ = true;
  spin_ = StartCoroutine(Turn());
}

void RouletteWheel::AbortSpine() {
  if (!spinning_) return;
  StopCoroutine(spin_);
  // Cleared so that SpineWheel can start the wheel again.
  spinning_ = false;
}

// Never ends by itself; AbortSpine stops it through the handle kept in `spin_`. `speed` is the
// turn for one frame, and `isPositiveRotation` chooses its sign.
engine::Routine RouletteWheel::Turn() {
  while (true) {
    if (wheel) wheel->setLocalRotation(wheel->localRotation() + (isPositiveRotation ? speed : -speed));
    co_await engine::NextFrame();
  }
}

}  // namespace Brawler::Roulette
