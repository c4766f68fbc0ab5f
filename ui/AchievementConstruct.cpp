/*
 * Fills one achievement row from the record in currentInfo and pays out its tiers. UpdatePanel is
 * the entry point: it redraws pictures, prizes and bars, then wires the three claim buttons with
 * their amounts. A tap goes to SetClaimButton, which pays, sets the tier's Claimed and More flags
 * and refills the row, so the second button takes the first one's place. That button leads through
 * a rewarded video to AddPrize, which clears More and refills the row again.
 */
#include "ui/AchievementConstruct.h"

#include <algorithm>

#include "foundation/AudioManager.h"
#include "foundation/LocalizationLoader.h"
#include "progression/AchievementListData.h"
#include "progression/AchievementStats.h"
#include "services/AdsModel.h"
#include "services/AnalyticsController.h"
#include "services/AnalyticsModuleManager.h"
#include "services/PlacementText.h"

namespace Brawler {

namespace {
constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kFaded{1, 1, 1, 0.4f};
AnalyticsController* Analytics() { return AnalyticsModuleManager::Analytics(); }
void ShowGraphic(const engine::Ref<engine::UiImage>& image, bool value) {
  if (image) image->gameObject()->SetActive(value);
}
}  // namespace

// The second-prize button is switched through its parent object, so whatever else sits under that
// parent goes with it.
void AchievementTierPanel::SetClaimGO() {
  if (claimMoreBut)
    if (engine::Transform* parent = claimMoreBut->transform()->parent()) parent->gameObject()->SetActive(false);
  if (claimButton) claimButton->gameObject()->SetActive(true);
}

void AchievementTierPanel::SetClaimMoreGO() {
  if (claimMoreBut)
    if (engine::Transform* parent = claimMoreBut->transform()->parent()) parent->gameObject()->SetActive(true);
  if (claimButton) claimButton->gameObject()->SetActive(false);
}

// The null test here covers the steps below, several of which read currentInfo without a test of
// their own.
void AchievementConstruct::UpdatePanel() {
  if (!currentInfo) return;
  if (achName) achName->setText(currentInfo->GetName());
  if (description) description->setText(currentInfo->GetDesc());
  SetImages();
  SetDisabled();
  SetPrizes();
  SetProgress();
  SetTier1Buttons();
  SetTier2Buttons();
  SetTier3Buttons();
}

void AchievementConstruct::SetImages() {
  SetMainImage();
  for (int t = 1; t <= 3; ++t)
    if (Tier(t).tierIcon) Tier(t).tierIcon->setSpritePath(currentInfo->TierImage(t));
}

// The picture follows claims, not points: the first unclaimed tier decides. With tier 1 claimed
// and tier 2 reached but unclaimed it is tier1Image; before the first claim it is lockedImage.
void AchievementConstruct::SetMainImage() {
  if (!icon || !currentInfo) return;
  const AchievementInfo& a = *currentInfo;
  icon->setSpritePath(!a.t1claimed   ? a.lockedImage()
                      : !a.t2claimed ? a.tier1Image()
                      : !a.t3claimed ? a.tier2Image()
                                     : a.tier3Image());
}

// Tier 1 has no locked look; tiers 2 and 3 are uncovered once reached, claimed or not.
void AchievementConstruct::SetDisabled() {
  ShowGraphic(tier1.disabledBlock, false);
  ShowGraphic(tier2.disabledBlock, !currentInfo->t2got);
  ShowGraphic(tier3.disabledBlock, !currentInfo->t3got);
}

void AchievementConstruct::SetPrizes() {
  for (int t = 1; t <= 3; ++t) {
    if (Tier(t).coinPrize) Tier(t).coinPrize->setText(std::to_string(currentInfo->Coins(t)));
    if (Tier(t).soulsPrize) Tier(t).soulsPrize->setText(std::to_string(currentInfo->Souls(t)));
  }
}

// Points are running totals, so each bar counts from the tier before. With totals 10, 30 and 60
// and 25 points the blocks read 10/10, 15/20 (bar 0.75) and 0/30; the clamp keeps passed tiers
// full and later ones at zero.
void AchievementConstruct::SetProgress() {
  const AchievementInfo& a = *currentInfo;
  for (int t = 1; t <= 3; ++t) {
    const int from = t == 1 ? 0 : a.Points(t - 1);
    const int span = a.Points(t) - from;
    // The inner max covers a total below the one before it: std::clamp needs an upper bound that
    // is not under the lower one.
    const int done = std::clamp(a.currentPoints - from, 0, std::max(0, span));
    AchievementTierPanel& block = Tier(t);
    if (block.totalPts) block.totalPts->setText(std::to_string(done) + "/" + std::to_string(std::max(0, span)));
    // A span of 0 draws an empty bar instead of dividing by it.
    if (block.progress)
      block.progress->setFillAmount(span > 0 ? static_cast<float>(done) / static_cast<float>(span) : 0.0f);
  }
}

// Starts from the claim button and swaps in the second prize when the tier is claimed and More
// still holds. An unreached tier, and one with both prizes taken, keep a faded claim button that
// can't be pressed; a reached, unclaimed one gets a white, live button.
void AchievementConstruct::SetTierButtons(int tier) {
  AchievementTierPanel& block = Tier(tier);
  AchievementInfo& a = *currentInfo;
  const int coins = a.Coins(tier), souls = a.Souls(tier);
  if (block.claimButton) {
    // The row is wired again on each refill and the listener keeps its amounts by value, so the
    // one from the earlier fill has to go.
    block.claimButton->onClick.RemoveAllListeners();
    block.claimButton->onClick.SetListener([this, tier, coins, souls] { SetClaimButton(tier, coins, souls); });
  }
  if (block.claimMoreBut) block.claimMoreBut->onClick.RemoveAllListeners();
  block.SetClaimGO();
  const bool reached = a.Got(tier), claimed = a.Claimed(tier);
  if (block.claimButton) block.claimButton->setInteractable(reached && !claimed);
  if (block.claimText) block.claimText->setColor(reached && !claimed ? kWhite : kFaded);
  if (!reached || !claimed || !a.More(tier)) return;
  block.SetClaimMoreGO();
  AdsModel* ads = AdsModel::Instance();
  if (ads && ads->adsService && block.claimMoreBut) {
    // The callbacks run later, so they hold Refs and test the row before using it.
    engine::Ref<AchievementConstruct> self(this);
    engine::Ref<engine::Button> button = block.claimMoreBut;
    ads->adsService->SetupButton(
        block.claimMoreBut.get(),
        RewardedPlacementNames[static_cast<size_t>(RewardedPlacement::rv_achivement_more_reward)],
        [self, tier, coins, souls] {
          if (self) self->SetClaimMore(tier, coins, souls);
        },
        [self, button] {
          if (self) self->OnFailAds(button.get());
        },
        [self, button] {
          if (self) self->OnNoInet(button.get());
        },
        this);
  }
  if (AnalyticsController* an = Analytics()) an->Log_ShowButton_rv_Achivement_More_reward();
}

void AchievementConstruct::Pay(int coins, int souls) {
  if (CoinsHandler* c = coinsHandler.get()) c->AddCoinsAnimation(coins, true, false);
  if (SoulsHandler* s = soulsHandler.get()) s->AddSoulsAnimation(souls, true);
  if (claim) claim->Play();
}

void AchievementConstruct::SetClaimButton(int tier, int coins, int souls) {
  if (!currentInfo) return;
  AchievementInfo& a = *currentInfo;
  // Only a reached tier not yet claimed pays: a second tap pays nothing.
  if (!a.Got(tier) || a.Claimed(tier)) return;
  PlaySound();
  Pay(coins, souls);
  if (AnalyticsController* an = Analytics()) {
    if (coins > 0) an->LogCurrencyFromAchievment(AnalyticsController::Currency::Coins, coins, std::to_string(a.index));
    if (souls > 0) an->LogCurrencyFromAchievment(AnalyticsController::Currency::Souls, souls, std::to_string(a.index));
  }
  // Claimed stops a repeat payment and More opens the second prize. Both must be set before
  // UpdatePanel, which picks the button from them.
  a.Got(tier) = true;
  a.Claimed(tier) = true;
  a.More(tier) = true;
  if (AchievementStats* stats = AchievementStats::instance) stats->SetUserAchievementData();
  SetMainImage();
  Tier(tier).SetClaimMoreGO();
  UpdatePanel();
}

// Pays nothing itself: the amounts travel in the callback to AddPrize.
void AchievementConstruct::SetClaimMore(int tier, int coins, int souls) {
  AdsModel* ads = AdsModel::Instance();
  if (!ads) return;
  engine::Ref<AchievementConstruct> self(this);
  ads->ShowVideoForReward(
      [self, tier, coins, souls] {
        if (self) self->AddPrize(tier, coins, souls, true);
      },
      RewardedPlacement::rv_achivement_more_reward);
}

void AchievementConstruct::AddPrize(int tier, int coins, int souls, bool fromClaimMore) {
  if (!currentInfo || tier < 1 || tier > 3) return;
  AchievementInfo& a = *currentInfo;
  if (!a.More(tier)) return;  // the second prize is paid once
  AnalyticsController* an = Analytics();
  if (an) {
    if (coins > 0)
      an->LogCurrencyFromAd(AnalyticsController::Currency::Coins, coins,
                            AnalyticsController::AdvertisementPlacementID::rewardedVideo);
    if (souls > 0)
      an->LogCurrencyFromAd(AnalyticsController::Currency::Souls, souls,
                            AnalyticsController::AdvertisementPlacementID::rewardedVideo);
    an->LogAchievementGetReward(std::to_string(a.index), tier);
  }
  // Cleared before UpdatePanel, which would otherwise offer the video again.
  a.More(tier) = false;
  PlaySound();
  Pay(coins, souls);
  UpdatePanel();
  if (fromClaimMore && an) {
    an->Log_rv_Achivement_More_reward();
    an->LogAchievementGetAdReward(std::to_string(a.index), tier);
  }
}

void AchievementConstruct::OnFailAds(engine::Button* button) {
  if (!button) return;
  button->setInteractable(false);
  button->onClick.RemoveAllListeners();
}

void AchievementConstruct::OnNoInet(engine::Button* button) {
  if (button) button->gameObject()->SetActive(false);
}

void AchievementConstruct::PlaySound() {
  AudioManager* audio = AudioManager::instance;
  if (audio && audio->audioFiles) audio->PlayOneShotUiMixer(audio->audioFiles->addRewardForAchievement);
}

// The pool gets a lookup rather than a list: the instance is read at each call, so it may still be
// absent when the pool wakes, and the result is null until it exists.
void AchievementsPool::Awake() {
  items = []() -> std::vector<AchievementInfo>* {
    AchievementListData* data = AchievementListData::instance;
    return data ? &data->achievements : nullptr;
  };
}

}  // namespace Brawler
