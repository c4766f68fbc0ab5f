// ResultsHandler, continued: the results screen after the match. The chest banner opens with the
// coins of the match; when its shock wave ends the doubled claim fades in first and the single claim
// two seconds later; one claim pays the coins (twice after a rewarded video) through the coin counter.
#include <string>

#include "foundation/AudioManager.h"
#include "foundation/LocalizationLoader.h"
#include "foundation/PlayerGlobalSettings.h"
#include "match/ResultsHandler.h"
#include "match/SceneManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/ParticleSystem.h"
#include "progression/CoinsHandler.h"
#include "rewards/DailyQuestData.h"
#include "services/AdsModel.h"

namespace Brawler::Matches {

namespace {

std::string SceneName() {
  const engine::Scene* scene = engine::SceneManager::GetActiveScene();
  return scene ? scene->name() : std::string();
}

// Elements fade by their alpha; their own colours stay.

}  // namespace

std::vector<engine::AnimatedLayout*> ResultsHandler::Elements(engine::GameObject* root) const {
  std::vector<engine::AnimatedLayout*> out;
  if (root) out = root->GetComponentsInChildren<engine::AnimatedLayout>(true);
  return out;
}

int ResultsHandler::Total() const {
  const PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  return currentPoints + (profile ? profile->matchPoints : 0);
}

void ResultsHandler::ChestOpen() {
  SetResultsNumbers();
  if (chestOpenButton) chestOpenButton->setInteractable(false);
  if (claimButton) claimButton->onClick.SetListener([this] { Claim(); });
  for (engine::AnimatedLayout* e : Elements(chestBanner ? chestBanner->gameObject() : nullptr)) e->setAlpha(1);
  if (chestBanner) chestBanner->gameObject()->SetActive(true);
  if (chest) chest->SetActive(true);
  if (coins) coins->SetActive(false);
  if (buttons) buttons->SetActive(false);
  StartCoroutine(WaitForShockwave());
}

engine::Routine ResultsHandler::WaitForShockwave() {
  engine::ParticleSystem* wave = chestBanChest ? chestBanChest->GetComponentInChildren<engine::ParticleSystem>() : nullptr;
  if (wave) {
    engine::Ref<engine::ParticleSystem> ref = wave;
    co_await engine::Until([ref] { return !ref || ref->isStopped(); });
  } else {
    co_await engine::Seconds(shockwaveSeconds);
  }
  OnShockwaveStop();
}

void ResultsHandler::SetResultsNumbers() {
  currentPoints = hdm ? hdm->GetCurrentPoints() : currentPoints;
  const int total = Total();
  if (pointsNum) pointsNum->setText(std::to_string(total) + " " + LocalizationLoader::GetString(LocalizationString::CoinsEarned));
  if (underCoinsPoints) underCoinsPoints->setText("+" + std::to_string(total));
  if (auto* counter = engine::FindObjectOfType<CoinsHandler>()) counter->SetCoinsText();
}

void ResultsHandler::OnShockwaveStop() {
  if (!shockwaveStopped_) {
    shockwaveStopped_ = true;
    for (engine::AnimatedLayout* e : Elements(chestBanChest.get())) e->AlphaTo(0, 0.2f);
    for (engine::AnimatedLayout* e : Elements(claim2Button ? claim2Button->gameObject() : nullptr)) e->setAlpha(0);
    auto* claimElement = claimButton ? claimButton->GetComponent<engine::AnimatedLayout>() : nullptr;
    if (claimElement) claimElement->setAlpha(0);
    if (claimButtonText) {
      claimTextColor_ = claimButtonText->color();
      claimButtonText->setAlpha(0);
    }
    if (buttons) buttons->SetActive(true);
    const engine::Color textColor = claimTextColor_;
    engine::Ref<engine::Button> claim = claimButton;
    auto showClaim = [claim] {
      if (claim) claim->setInteractable(true);
    };
    if (SceneName().rfind("Tutorial", 0) == 0) {
      if (claimElement) claimElement->AlphaTo(1, kFadeIn).OnComplete(showClaim);
      else showClaim();
      if (claimButtonText) claimButtonText->ColorTo(textColor, kFadeIn);
    } else {
      if (claimButton) claimButton->setInteractable(false);
      for (engine::AnimatedLayout* e : Elements(claim2Button ? claim2Button->gameObject() : nullptr))
        e->AlphaTo(1, kFadeIn);
      if (claimElement) claimElement->AlphaTo(1, kFadeIn).SetDelay(kClaimDelay).OnComplete(showClaim);
      else Invoke("ShowClaim", kClaimDelay, showClaim);
      if (claimButtonText) claimButtonText->ColorTo(textColor, kFadeIn).SetDelay(kClaimDelay);
    }
  }
  const PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  if (profile && profile->customMenu > 4) SetupClaim();
}

void ResultsHandler::SetupClaim() {
  if (!claim2Button) return;
  claim2Button->onClick.RemoveAllListeners();
  claim2Button->gameObject()->SetActive(true);
  AdsModel* ads = AdsModel::Instance();
  if (!ads || !ads->adsService) return;
  engine::Ref<ResultsHandler> self = this;
  ads->adsService->SetupButton(
      claim2Button.get(), DoubleRewardPlacement, [self] { if (self) self->Claim2(); },
      [self] { if (self) self->OnFailAds(); }, [self] { if (self) self->OnNoInet(); }, nullptr);
}

void ResultsHandler::OnFailAds() {
  if (!claim2Button) return;
  const auto& children = claim2Button->transform()->children();
  if (!children.empty())
    if (auto* e = children.front()->gameObject()->GetComponent<engine::AnimatedLayout>()) {
      e->CancelAnimations();
      e->setAlpha(0.3f);
    }
  claim2Button->setInteractable(false);
  claim2Button->onClick.RemoveAllListeners();
}

void ResultsHandler::OnNoInet() {
  if (claim2Button) claim2Button->gameObject()->SetActive(false);
}

void ResultsHandler::MarkLevelPlayed() {
  Project::SceneManager::SceneManager::AddScene(SceneName(), !Utility::Extensions::FirstFiveLevelsEnd());
}

void ResultsHandler::PayCoins(int amount) {
  // One claim pays, once: a second claim, or an ad answering late, pays nothing.
  if (paid_) {
    engine::Log::Warning("ResultsHandler: the match's coins were paid already; a second claim pays nothing");
    return;
  }
  paid_ = true;
  claimStarted_ = true;
  if (claimButton) claimButton->setInteractable(false);
  if (claim2Button) claim2Button->setInteractable(false);
  if (rightCoinsText) rightCoinsText->setText(std::to_string(amount));
  Invoke("AddCoins", kCoinsDelay, [this, amount] {
    CloseChestBanner();
    paidCoins_ = amount;
    if (auto* counter = engine::FindObjectOfType<CoinsHandler>()) counter->AddCoinsAnimation(amount, true, true);
    else engine::Log::Warning("ResultsHandler: no coin counter in the scene; " + std::to_string(amount) + " coins unpaid");
  });
}

void ResultsHandler::Claim() {
  if (claimStarted_) return;
  MarkLevelPlayed();
  PayCoins(Total());
  if (!lose)
    if (AudioManager* audio = AudioManager::instance) audio->WinBG();
}

void ResultsHandler::Claim2() {
  if (claimStarted_) return;
  MarkLevelPlayed();
  claimStarted_ = true;
  if (claimButton) claimButton->setInteractable(false);
  engine::Ref<ResultsHandler> self = this;
  if (AdsModel* ads = AdsModel::Instance())
    ads->ShowVideoForReward([self] { if (self) self->_Claim2(); }, RewardedPlacement::rv_battle_end_2x_reward);
}

void ResultsHandler::_Claim2() {
  if (paid_) {
    PayCoins(0);  // logs the refused second payment
    return;
  }
  if (DailyQuestData* quests = DailyQuestData::Instance()) quests->AddStatistic(DailyStatName::useClaimX2, 1);
  PayCoins(2 * Total());
  if (!lose)
    if (AudioManager* audio = AudioManager::instance) audio->WinBG();
}

void ResultsHandler::CloseChestBanner() {
  for (engine::AnimatedLayout* e : Elements(claim2Button ? claim2Button->gameObject() : nullptr)) {
    e->CancelAnimations();
    e->AlphaTo(0, 0.3f);
  }
  engine::Ref<engine::GameObject> banner = chestBanner ? chestBanner->gameObject() : nullptr;
  for (engine::AnimatedLayout* e : Elements(banner.get())) {
    e->CancelAnimations();
    e->AlphaTo(0, 0.5f).OnComplete([this, banner] {
      if (banner) banner->SetActive(false);
      afterChest = true;
    });
  }
  if (coins) coins->SetActive(true);
  if (chest) chest->SetActive(false);
  if (auto* counter = engine::FindObjectOfType<CoinsHandler>()) counter->SetCoinsText();
}

}  // namespace Brawler::Matches
