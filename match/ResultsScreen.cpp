// ResultsHandler, continued: the results screen after the match. The chest banner opens with the
// coins of the match; when its shock wave ends the doubled claim fades in first and the single claim
// two seconds later; one claim pays the coins (twice after a rewarded video) through the coin counter.
#include <algorithm>
#include <string>

#include "foundation/AudioManager.h"
#include "foundation/LocalizationLoader.h"
#include "foundation/PlayerGlobalSettings.h"
#include "match/EndCharacterDrawer.h"
#include "match/MatchSettings.h"
#include "match/ResultsHandler.h"
#include "match/SceneManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/os/Permissions.h"
#include "platform/render/ParticleSystem.h"
#include "progression/CoinsHandler.h"
#include "rewards/DailyQuestData.h"
#include "services/AdsModel.h"
#include "services/AnalyticsController.h"
#include "services/AnalyticsModuleManager.h"
#include "services/PlacementText.h"

namespace Brawler::Matches {

namespace {

// Without an active scene the name is empty, so the comparisons with tutorial names in this file
// fail and the caller takes its ordinary path.
std::string SceneName() {
  const engine::Scene* scene = engine::SceneManager::GetActiveScene();
  return scene ? scene->name() : std::string();
}

// Elements fade by their alpha; their own colours stay.

}  // namespace

// A null root gives an empty list, so callers can loop over the parts of an unset control without
// a check of their own.
std::vector<engine::AnimatedLayout*> ResultsHandler::Elements(engine::GameObject* root) const {
  std::vector<engine::AnimatedLayout*> out;
  if (root) out = root->GetComponentsInChildren<engine::AnimatedLayout>(true);
  return out;
}

// Both claims and the result texts take their sum from here. With 30 points this round and 50 in
// matchPoints it gives 80; without a profile, just the 30. currentPoints is only as fresh as the
// last SetResultsNumbers.
int ResultsHandler::Total() const {
  const PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  return currentPoints + (profile ? profile->matchPoints : 0);
}

// Prepares the banner and then waits: the claim controls stay hidden until OnShockwaveStop, which
// is reached either through a GameOverSWCallBack under the chest or through WaitForShockwave.
void ResultsHandler::ChestOpen() {
  if (AudioManager* audio = AudioManager::instance; audio && audio->audioFiles)
    audio->PlayOneShotUiMixer(lose ? audio->audioFiles->gameOverChestOpenLose
                                   : audio->audioFiles->gameOverChestOpenWin);
  // Must run before a claim can be made, because it refreshes currentPoints, which Total later
  // adds to the payment.
  SetResultsNumbers();
  if (chestOpenButton) chestOpenButton->setInteractable(false);
  if (claimButton) claimButton->onClick.SetListener([this] { Claim(); });
  if (offer) offer->OnRentingEnd();
  // Alpha goes back to 1 before the banner is activated, since CloseChestBanner leaves these same
  // elements at 0.
  for (engine::AnimatedLayout* e : Elements(chestBanner ? chestBanner->gameObject() : nullptr)) e->setAlpha(1);
  if (chestBanner) chestBanner->gameObject()->SetActive(true);
  if (chest) chest->SetActive(true);
  // The two panels come back at different times: buttons in OnShockwaveStop, coins when
  // CloseChestBanner runs after the payment.
  if (coins) coins->SetActive(false);
  if (buttons) buttons->SetActive(false);
  // A shock wave that reports its own end needs no watching.
  if (!(chestBanChest && chestBanChest->GetComponentInChildren<GameOverSWCallBack>(true)))
    StartCoroutine(WaitForShockwave());
}

engine::Routine ResultsHandler::WaitForShockwave() {
  engine::ParticleSystem* wave =
      chestBanChest ? chestBanChest->GetComponentInChildren<engine::ParticleSystem>() : nullptr;
  if (wave) {
    // The wait holds a reference it can test, so it also ends when the particle system is
    // destroyed before it has stopped.
    engine::Ref<engine::ParticleSystem> ref = wave;
    co_await engine::Until([ref] { return !ref || ref->isStopped(); });
  } else {
    co_await engine::Seconds(shockwaveSeconds);
  }
  OnShockwaveStop();
}

void ResultsHandler::SetResultsNumbers() {
  // Without a damage manager the last known points are kept instead of dropping to 0.
  currentPoints = hdm ? hdm->GetCurrentPoints() : currentPoints;
  const int total = Total();
  if (pointsNum)
    pointsNum->setText(std::to_string(total) + " " + LocalizationLoader::GetString(LocalizationString::CoinsEarned));
  if (underCoinsPoints) underCoinsPoints->setText("+" + std::to_string(total));
  if (auto* counter = engine::FindObjectOfType<CoinsHandler>()) counter->SetCoinsText();
}

// The flag lets the fades start once, even if the end of the wave is reported again. The order
// inside matters: set everything transparent, activate the panel, then fade in.
void ResultsHandler::OnShockwaveStop() {
  if (!shockwaveStopped_) {
    shockwaveStopped_ = true;
    for (engine::AnimatedLayout* e : Elements(chestBanChest.get())) e->AlphaTo(0, 0.2f);
    // The claim parts are made transparent while the panel has yet to be activated, otherwise they
    // could flash up at full strength before their fade.
    for (engine::AnimatedLayout* e : Elements(claim2Button ? claim2Button->gameObject() : nullptr)) e->setAlpha(0);
    auto* claimElement = claimButton ? claimButton->GetComponent<engine::AnimatedLayout>() : nullptr;
    if (claimElement) claimElement->setAlpha(0);
    if (claimButtonText) {
      // The colour is saved before the alpha is cleared, because ColorTo later fades back to this
      // value; saved afterwards, it would be a transparent colour and the text would stay
      // invisible.
      claimTextColor_ = claimButtonText->color();
      claimButtonText->setAlpha(0);
    }
    if (buttons) buttons->SetActive(true);
    const engine::Color textColor = claimTextColor_;
    engine::Ref<engine::Button> claim = claimButton;
    auto showClaim = [claim] {
      if (claim) claim->setInteractable(true);
    };
    // This tests for a name that begins with "Tutorial", so "Tutorial 2" and "Tutorial_3.2" both
    // match. There the single claim fades in at once and the doubled claim's elements are left at
    // alpha 0.
    if (SceneName().rfind("Tutorial", 0) == 0) {
      if (claimElement)
        claimElement->AlphaTo(1, kFadeIn).OnComplete(showClaim);
      else
        showClaim();
      if (claimButtonText) claimButtonText->ColorTo(textColor, kFadeIn);
    } else {
      // Elsewhere the single claim is locked while the doubled one is already offered. It unlocks
      // when its own fade completes, 2.0 + 0.4 = 2.4 seconds from here, or after 2.0 seconds if
      // the button has no animated element.
      if (claimButton) claimButton->setInteractable(false);
      for (engine::AnimatedLayout* e : Elements(claim2Button ? claim2Button->gameObject() : nullptr))
        e->AlphaTo(1, kFadeIn);
      if (claimElement)
        claimElement->AlphaTo(1, kFadeIn).SetDelay(kClaimDelay).OnComplete(showClaim);
      else
        Invoke("ShowClaim", kClaimDelay, showClaim);
      if (claimButtonText) claimButtonText->ColorTo(textColor, kFadeIn).SetDelay(kClaimDelay);
    }
  }
  const PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  // This stands outside the once-only block, so a repeated call sets the doubled claim up again. A
  // customMenu of 4 does not qualify, 5 does.
  if (profile && profile->customMenu > 4) SetupClaim();
}

void ResultsHandler::SetupClaim() {
  if (!claim2Button) return;
  // Old listeners go first, so that a second setup does not stack another reaction on the same
  // press.
  claim2Button->onClick.RemoveAllListeners();
  claim2Button->gameObject()->SetActive(true);
  AdsModel* ads = AdsModel::Instance();
  if (!ads || !ads->adsService) return;
  engine::Ref<ResultsHandler> self = this;
  // The callbacks hold a checked reference instead of a bare this, because the ads service may
  // answer after the results screen is gone.
  ads->adsService->SetupButton(
      claim2Button.get(), DoubleRewardPlacement,
      [self] {
        if (self) self->Claim2();
      },
      [self] {
        if (self) self->OnFailAds();
      },
      [self] {
        if (self) self->OnNoInet();
      },
      nullptr);
  if (AnalyticsController* analytics = AnalyticsModuleManager::Analytics())
    analytics->Log_ShowButton_rv_Battle_End_2x_reward();
}

void ResultsHandler::OnFailAds() {
  if (!claim2Button) return;
  const auto& children = claim2Button->transform()->children();
  if (!children.empty())
    if (auto* e = children.front()->gameObject()->GetComponent<engine::AnimatedLayout>()) {
      // A fade-in started by OnShockwaveStop may still be running and would carry the alpha on to
      // 1, past the dimmed 0.3.
      e->CancelAnimations();
      e->setAlpha(0.3f);
    }
  claim2Button->setInteractable(false);
  claim2Button->onClick.RemoveAllListeners();
}

// Unlike OnFailAds, which leaves the button dimmed in place, this takes it off the screen.
void ResultsHandler::OnNoInet() {
  if (claim2Button) claim2Button->gameObject()->SetActive(false);
}

// Both claims come here behind their claimStarted_ check, so one results screen marks its level at
// most once.
void ResultsHandler::MarkLevelPlayed() {
  Project::SceneManager::SceneManager::AddScene(SceneName(), !Utility::Extensions::FirstFiveLevelsEnd());
}

void ResultsHandler::PayCoins(int amount, bool doubled) {
  // One claim pays, once: a second claim, or an ad answering late, pays nothing.
  if (paid_) {
    engine::Log::Warning("ResultsHandler: the match's coins were paid already; a second claim pays nothing");
    return;
  }
  paid_ = true;
  // Claim tests this flag but leaves setting it to the payment; Claim2 has already set it before
  // its video.
  claimStarted_ = true;
  if (claimButton) claimButton->setInteractable(false);
  if (claim2Button) claim2Button->setInteractable(false);
  if (rightCoinsText) rightCoinsText->setText(std::to_string(amount));
  // The coins go into the saved profile now; the counter only shows them after the delay, so a quit
  // or a crash in between loses nothing.
  if (CoinsHandler::PayNow(amount, true, true, paidFrom_, paidTo_)) paidCoins_ = amount;
  if (addCoins) addCoins->Play();
  if (doubled)
    Invoke("AddDoubleCoins", kCoinsDelay, [this] { AddDoubleCoins(); });
  else
    Invoke("AddSingleCoins", kCoinsDelay, [this] { AddSingleCoins(); });
  if (!lose)
    if (AudioManager* audio = AudioManager::instance) audio->WinBG();
  if (AdsModel* ads = AdsModel::Instance()) ads->ShowBannerAndHideOthers(BannerPlace::AfterBattle, false);
}

void ResultsHandler::Claim() {
  if (claimStarted_) return;
  MarkLevelPlayed();
  // The sum is read once, so the amount paid and the amount logged agree.
  const int total = Total();
  PayCoins(total, false);
  AnalyticsController* analytics = AnalyticsModuleManager::Analytics();
  if (!analytics) return;
  const PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  // The branches exclude one another: a story match is not logged as PvP even with isFromPvp set,
  // and a lost story match logs no coins here although its payment has run.
  if (MatchSettings::SessionType() == GameSessionType::StoryMode1) {
    // The controller names the league from the ladder's progress.
    if (!lose) analytics->LogCurrencyFromLeague(AnalyticsController::Currency::Coins, total, 0);
  } else if (profile && profile->isFromPvp) {
    analytics->LogCoinsFromPVPFight(total, SceneName());
  } else {
    analytics->LogCoinsFromFreeFight(total, SceneName());
  }
}

void ResultsHandler::Claim2() {
  if (claimStarted_) return;
  MarkLevelPlayed();
  // Set before the video starts, so the single claim cannot pay while it plays. paid_ stays false
  // until the reward callback reaches _Claim2, which does the paying.
  claimStarted_ = true;
  if (claimButton) claimButton->setInteractable(false);
  engine::Ref<ResultsHandler> self = this;
  if (AdsModel* ads = AdsModel::Instance())
    ads->ShowVideoForReward(
        [self] {
          if (self) self->_Claim2();
        },
        RewardedPlacement::rv_battle_end_2x_reward);
}

void ResultsHandler::_Claim2() {
  // Checked before the statistics, so a repeated reward counts neither in analytics nor towards
  // the daily quest.
  if (paid_) {
    PayCoins(0, true);  // logs the refused second payment
    return;
  }
  AnalyticsController* analytics = AnalyticsModuleManager::Analytics();
  if (analytics) analytics->Log_rv_Battle_End_2x_reward();
  if (DailyQuestData* quests = DailyQuestData::Instance()) quests->AddStatistic(DailyStatName::useClaimX2, 1);
  // The doubling covers the earlier rounds too: 30 points now and 50 before pay 2 * 80 = 160.
  const int amount = 2 * Total();
  PayCoins(amount, true);
  if (analytics)
    analytics->LogCurrencyFromAd(AnalyticsController::Currency::Coins, amount,
                                 AnalyticsController::AdvertisementPlacementID::rewardedVideo);
}

// Runs half a second after the payment and only shows it. The next and menu controls are locked
// first, and each way out either unlocks them or leads towards the menu or the ad.
void ResultsHandler::AddSingleCoins() {
  SetButtons(false, false);
  const std::string scene = SceneName();
  const bool adDue = canShowAd && canShowAd();
  AnalyticsController* analytics = AnalyticsModuleManager::Analytics();
  auto* counter = engine::FindObjectOfType<CoinsHandler>(true);
  // This scene skips the banner's closing and the counter's run, since it goes home next:
  // directly, or from AfterAds when an ad is due.
  if (scene == "Tutorial 2") {
    if (counter) counter->SetCoinsText();
    if (analytics) analytics->LogTutorialSteps(AnalyticsController::TutorialSteps::Claim_Reward_Tutorial_Level_02);
    if (adDue)
      ShowAfterBattleAd();
    else
      FaderToMenu();
    return;
  }
  CloseChestBanner();
  if (counter) counter->ShowPaid(paidFrom_, paidTo_);
  // The three seconds let the closing animations finish first; the longest, the single claim's
  // fade, ends after 2.0 + 0.4 = 2.4 seconds.
  if (adDue)
    Invoke("ShowAfterBattleAd", kAfterBattleAdDelay, [this] { ShowAfterBattleAd(); });
  else
    SetButtons(true, true);
  if (scene == "Tutorial_3.2" && analytics)
    analytics->LogTutorialSteps(AnalyticsController::TutorialSteps::Claim_Reward_Tutorial_Level_04);
}

void ResultsHandler::AddDoubleCoins() {
  // The doubled claim shows no interstitial.
  CloseChestBanner();
  // The balance was changed in PayCoins, so this is display only: a balance of 500 and a claim of
  // 160 give the counter 500 and 660.
  if (auto* counter = engine::FindObjectOfType<CoinsHandler>(true)) counter->ShowPaid(paidFrom_, paidTo_);
  SetButtons(true, true);
}

void ResultsHandler::ShowAfterBattleAd() {
  showingAds = true;
  AdsModel* ads = AdsModel::Instance();
  engine::Ref<ResultsHandler> self = this;
  auto after = [self] {
    if (self) self->AfterAds();
  };
  const GameSessionType session = MatchSettings::SessionType();
  // Story and tutorial sessions share the league placement; the remaining session types use the
  // free-battle one, PvP included.
  if (session == GameSessionType::StoryMode1 || session == GameSessionType::Tutorial) {
    // Not ready: nothing is shown and the flow goes on without it.
    if (ads && ads->IsAdvertismentReady(ToString(InterstitialPlacement::int_league_before_reward)))
      ads->ShowWinVideo(after, InterstitialPlacement::int_league_before_reward);
  } else if (ads) {
    ads->ShowWinRvVideo(after, WinVideoPlacement::int_free_battle_end, true);
  }
  // The controls are unlocked without waiting for the ad's callback.
  SetButtons(true, true);
}

void ResultsHandler::AfterAds() {
  showingAds = false;
  const PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  const GameSessionType session = MatchSettings::SessionType();
  const bool fromPvp = profile && profile->isFromPvp;
  // PvP matches use the free-battle placement as well but are kept out of this count.
  if (!fromPvp && session != GameSessionType::StoryMode1 && session != GameSessionType::Tutorial)
    if (AnalyticsController* analytics = AnalyticsModuleManager::Analytics()) analytics->Log_int_Free_Battle_End();
  // AddSingleCoins left this scene's trip home to the ad's end, so it starts here.
  if (SceneName() == "Tutorial 2") FaderToMenu();
}

void ResultsHandler::SetButtons(bool nextBut, bool mainButton) {
  if (SceneName() == "Tutorial_3.2" || !charDrawer) return;
  if (engine::Button* next = charDrawer->GetNextButton()) next->setInteractable(nextBut);
  if (engine::Button* menu = charDrawer->GetMenuButton()) menu->setInteractable(mainButton);
}

void ResultsHandler::Share() {
  static constexpr const char* kWriteStorage = "android.permission.WRITE_EXTERNAL_STORAGE";
  if (!engine::Permissions::HasUserAuthorizedPermission(kWriteStorage))
    engine::Permissions::RequestUserPermission(kWriteStorage);
}

bool ResultsHandler::BackKeyLeadsHome() const {
  // afterChest turns true when the banner has faded out, so the back key is ignored while the
  // chest and its claims are still up.
  if (!afterChest || SceneName() == "Tutorial_3.2") return false;
  // An active fader image means a scene change is already under way, and a second one must not
  // start on top of it.
  if (fader && fader->image && fader->image->activeInHierarchy()) return false;
  if (PanelHoldsBackKey()) return false;
  return std::none_of(backKeyBlockers.begin(), backKeyBlockers.end(),
                      [](const engine::Ref<engine::GameObject>& panel) { return panel && panel->activeInHierarchy(); });
}

void ResultsHandler::CloseChestBanner() {
  if (buttons)
    for (engine::ParticleSystem* ps : buttons->GetComponentsInChildren<engine::ParticleSystem>(true))
      ps->gameObject()->SetActive(false);
  auto* claimElement = claimButton ? claimButton->GetComponent<engine::AnimatedLayout>() : nullptr;
  for (engine::AnimatedLayout* e : {claimElement, claimButtonText.get()}) {
    if (!e) continue;
    // A doubled claim can come before the single claim's delayed fade-in has finished; left
    // running, that animation would work against the fade-out.
    e->CancelAnimations();
    e->AlphaTo(0, kFadeIn).SetDelay(kClaimDelay);
  }
  for (engine::AnimatedLayout* e : Elements(claim2Button ? claim2Button->gameObject() : nullptr)) {
    e->CancelAnimations();
    e->AlphaTo(0, 0.3f);
  }
  engine::Ref<engine::GameObject> banner = chestBanner ? chestBanner->gameObject() : nullptr;
  for (engine::AnimatedLayout* e : Elements(banner.get())) {
    e->CancelAnimations();
    // Each element carries the same closing step. Whichever finishes first hides the banner and
    // frees the back key, and repeating the step changes nothing.
    e->AlphaTo(0, 0.5f).OnComplete([this, banner] {
      if (banner) banner->SetActive(false);
      afterChest = true;
    });
  }
  if (coins) coins->SetActive(true);
  if (chest) chest->SetActive(false);
  if (auto* counter = engine::FindObjectOfType<CoinsHandler>()) counter->SetCoinsText();
  if (charDrawer) charDrawer->SetUI(!lose);
  const std::string scene = SceneName();
  // Tutorial levels end here without achievements or offers; "Tutorial_3.2" is the exception and
  // goes on.
  if (hdm && hdm->tutorial && scene != "Tutorial_3.2") return;
  if (achievements) {
    // The search has to come before the question below, because it is what brings up a pop-up.
    // While one shows, the offers are skipped so that the two do not cover each other.
    achievements->GetNewAchievements();
    if (achievements->ShowingAchievements()) return;
  }
  if (offer) offer->ShowRentAndRate();
}

}  // namespace Brawler::Matches
