/*
 * Drives one quest panel from its copy of the quest, `currentInfo`. UpdatePanel draws either the
 * achieved or the unfinished state, and the claims and the swap change the quest's status or slot
 * and then call UpdatePanel again, so the visible buttons follow from the data. An achieved quest
 * pays once at a tap and a second time after a video; an unfinished one can be swapped after a
 * video. UpdateIndex has to run for the current quest before a swap, which needs a slot from 0 to
 * 2.
 */
#include "rewards/QuestConstruct.h"

#include "foundation/AudioManager.h"
#include "foundation/LocalizationLoader.h"
#include "progression/LocalStatsData.h"
#include "rewards/DailyQuestData.h"
#include "services/AdsModel.h"
#include "services/AnalyticsController.h"
#include "services/AnalyticsModuleManager.h"
#include "services/PlacementText.h"

namespace Brawler {

namespace {
constexpr engine::Color kWhite{1, 1, 1, 1};
// Alpha 0.4 dims the swap label while its button is inert.
constexpr engine::Color kFaded{1, 1, 1, 0.4f};

void ShowObject(const engine::Ref<engine::GameObject>& go, bool value) {
  if (go) go->SetActive(value);
}
void ShowButton(const engine::Ref<engine::Button>& button, bool value) {
  if (button) button->gameObject()->SetActive(value);
}
void PlayReward() {
  AudioManager* audio = AudioManager::instance;
  if (audio && audio->audioFiles) audio->PlayOneShotUiMixer(audio->audioFiles->addRewardForQuest);
}
void PlayClick() {
  if (AudioManager* audio = AudioManager::instance) audio->Click();
}
AnalyticsController* Analytics() { return AnalyticsModuleManager::Analytics(); }
// Hands a button to the ad service with its click, failure and no-internet handlers. Without a
// service the button stays as the caller left it.
void Arm(engine::Button* button, RewardedPlacement placement, std::function<void()> onClick, QuestConstruct* panel) {
  AdsModel* ads = AdsModel::Instance();
  if (!button || !ads || !ads->adsService) return;
  // The handlers may run long after this call, so they hold Refs and test them instead of keeping
  // bare pointers to a panel or button that may be gone.
  engine::Ref<QuestConstruct> self(panel);
  engine::Ref<engine::Button> target(button);
  ads->adsService->SetupButton(
      button, RewardedPlacementNames[static_cast<size_t>(placement)], std::move(onClick),
      [self, target] {
        if (self) self->OnFailAds(target.get());
      },
      [self, target] {
        if (self) self->OnNoInet(target.get());
      },
      panel);
}
}  // namespace

// Nothing can be tapped until UpdatePanel has decided which button fits the quest.
void QuestConstruct::Awake() {
  ShowButton(claimButton, false);
  ShowButton(claimMoreBut, false);
  ShowButton(nextQuestBut, false);
}

void QuestConstruct::UpdateIndex() {
  const DailyQuestData* data = DailyQuestData::Find();
  // Without daily data the slot is -1, which SwapQuest refuses.
  index = data ? data->SlotOf(currentInfo.index) : -1;
}

void QuestConstruct::UpdatePanel() {
  if (currentInfo.Achieved())
    ConstructAchieved();
  else
    ConstructNotAchieved();
}

void QuestConstruct::SetData() {
  if (icon) icon->setSpritePath(currentInfo.icon);
  if (description) description->setText(LocalizationLoader::GetString(currentInfo.locDesc));
  // A negative count is drawn as 0.
  const int current = std::max(0, currentInfo.GetCurrentPoints());
  // A target of 0 (refused data) draws an empty bar rather than dividing by it.
  if (progress)
    progress->setFillAmount(
        currentInfo.points > 0 ? static_cast<float>(current) / static_cast<float>(currentInfo.points) : 0.0f);
  if (totalPts) totalPts->setText("/" + std::to_string(currentInfo.points));
  // The count is capped at the target: 12 points of 10 read "10" beside "/10".
  if (pts) pts->setText(std::to_string(current >= currentInfo.points ? currentInfo.points : current));
  ShowObject(coinsIcon, currentInfo.cPrize != 0);
  if (coinsPrize) coinsPrize->setText(std::to_string(currentInfo.cPrize));
  ShowObject(soulsIcon, currentInfo.sPrize != 0);
  if (soulsPrize) soulsPrize->setText(std::to_string(currentInfo.sPrize));
  ShowObject(prizes, true);
  ShowObject(lockedPrizes, false);
}

void QuestConstruct::ConstructAchieved() {
  SetData();
  // The amounts are copied into the handlers, so a tap pays the prize that was drawn on the panel.
  const int coins = currentInfo.cPrize, souls = currentInfo.sPrize;
  if (claimButton) claimButton->onClick.SetListener([this, coins, souls] { ClaimButton(coins, souls); });
  const bool claimed = currentInfo.IsClaimed(), more = currentInfo.IsClaimedMore();
  ShowButton(claimButton, !claimed);
  ShowButton(nextQuestBut, false);
  // The second claim is offered only between the two payments: the prize is taken, the extra one
  // is not.
  if (claimed && !more && claimMoreBut) {
    ShowButton(claimMoreBut, true);
    engine::Ref<QuestConstruct> self(this);
    Arm(
        claimMoreBut.get(), RewardedPlacement::rv_quest_more_reward,
        [self, coins, souls] {
          if (self) self->ClaimMoreButton(coins, souls);
        },
        this);
    if (AnalyticsController* a = Analytics()) a->Log_ShowButton_rv_Quest_More_reward();
  } else {
    ShowButton(claimMoreBut, false);
  }
}

void QuestConstruct::ConstructNotAchieved() {
  SetData();
  ShowButton(claimButton, false);
  ShowButton(claimMoreBut, false);
  // What follows concerns the swap button alone, so a panel without one is finished here.
  if (!nextQuestBut) return;
  DailyQuestData* data = DailyQuestData::Find();
  // A slot swapped today, or a quest with nothing of its kind to be swapped for, shows the button inert.
  const bool swapped =
      data && ((index >= 0 && index <= 2 && data->Changed(index)) || !data->CanCycle(currentInfo.index));
  ShowButton(nextQuestBut, true);
  if (swapped) {
    nextQuestBut->setInteractable(false);
    if (nextQuestText) nextQuestText->setColor(kFaded);
    return;
  }
  if (nextQuestText) nextQuestText->setColor(kWhite);
  // An earlier draw or OnFailAds may have made the button inert, so it is enabled again for this
  // offer.
  nextQuestBut->setInteractable(true);
  // Handlers from an earlier draw go first; otherwise one tap could start the swap more than once.
  nextQuestBut->onClick.RemoveAllListeners();
  engine::Ref<QuestConstruct> self(this);
  Arm(
      nextQuestBut.get(), RewardedPlacement::rv_quest_next,
      [self] {
        if (self) self->NextQuest();
      },
      this);
  if (AnalyticsController* a = Analytics()) a->Log_ShowButton_rv_Quest_Next();
}

// A failed ad leaves the button visible but inert, whereas OnNoInet hides it altogether. The next
// UpdatePanel may offer it again.
void QuestConstruct::OnFailAds(engine::Button* button) {
  if (!button) return;
  button->setInteractable(false);
  button->onClick.RemoveAllListeners();
}

void QuestConstruct::OnNoInet(engine::Button* button) {
  if (button) button->gameObject()->SetActive(false);
}

// Shared by both claims; the callers check the quest's status first, because nothing here stops a
// repeated payment.
void QuestConstruct::Pay(int coins, int souls) {
  if (CoinsHandler* c = coinsHandler.get()) c->AddCoinsAnimation(coins, true, false);
  if (SoulsHandler* s = soulsHandler.get()) s->AddSoulsAnimation(souls, true);
  if (claim) claim->Play();
}

void QuestConstruct::ClaimButton(int coins, int souls) {
  // A second tap (or a stale panel) pays nothing: the status says whether the prize was taken.
  if (currentInfo.IsClaimed() || !currentInfo.Achieved()) return;
  PlayReward();
  Pay(coins, souls);
  // The status changes before the redraw, since UpdatePanel reads it: the claim button goes and
  // the offer of the second claim takes its place.
  currentInfo.SetClaimed();
  UpdatePanel();
  if (AnalyticsController* a = Analytics()) a->LogDailyQuestTaken();
  if (LocalStatsData* stats = LocalStatsData::Instance()) stats->AddLocalStat(LocalStat::quests);
}

// Only asks for the video. The payment waits for the reward callback, which calls AddPrize, so a
// video that brings no reward pays nothing.
void QuestConstruct::ClaimMoreButton(int coins, int souls) {
  PlayClick();
  AdsModel* ads = AdsModel::Instance();
  if (!ads) return;
  engine::Ref<QuestConstruct> self(this);
  ads->ShowVideoForReward(
      [self, coins, souls] {
        if (self) self->AddPrize(coins, souls, true);
      },
      RewardedPlacement::rv_quest_more_reward);
}

void QuestConstruct::AddPrize(int coins, int souls, bool fromClaimMore) {
  // The extra prize needs the first one taken and can be paid once; a reward reported twice finds
  // IsClaimedMore set and stops here.
  if (!currentInfo.IsClaimed() || currentInfo.IsClaimedMore()) return;
  // The sound follows two frames later in its own routine, while the payment goes on at once.
  StartCoroutine(SoundAfterTwoFrames());
  Pay(coins, souls);
  currentInfo.SetClaimedMore();
  UpdatePanel();
  if (fromClaimMore)
    if (AnalyticsController* a = Analytics()) a->Log_rv_Quest_More_reward();
}

engine::Routine QuestConstruct::SoundAfterTwoFrames() {
  co_await engine::NextFrame();
  co_await engine::NextFrame();
  PlayReward();
}

// Works in two steps like the second claim: the tap asks for the video, and its reward calls
// SwapQuest.
void QuestConstruct::NextQuest() {
  PlayClick();
  AdsModel* ads = AdsModel::Instance();
  if (!ads) return;
  engine::Ref<QuestConstruct> self(this);
  ads->ShowVideoForReward(
      [self] {
        if (self) self->SwapQuest();
      },
      RewardedPlacement::rv_quest_next);
}

void QuestConstruct::SwapQuest() {
  DailyQuestData* data = DailyQuestData::Find();
  // `questList` is a callable that may be unset, so it is tested before the call.
  const DailyQuestList* list = DailyQuestData::questList ? DailyQuestData::questList() : nullptr;
  // Checked again after the video, because the slot may have been swapped since the button was
  // drawn. The range test also protects the slot lookups below.
  if (!data || !list || index < 0 || index > 2 || data->Changed(index)) return;
  // Logged before the swap is tried, so a watched video counts even when no other quest is found.
  if (AnalyticsController* a = Analytics()) a->Log_rv_Quest_Next();
  if (!data->CycleQuest(currentInfo.index)) {
    // Nothing else of the kind: the quest stays and the button goes inert.
    if (nextQuestBut) nextQuestBut->setInteractable(false);
    return;
  }
  // The replacement is read back from today's list at this panel's slot. If the quest list does
  // not know that index, the panel keeps the old quest.
  if (const DailyQuestInfo* next = list->ByIndex(data->todaysQuests[static_cast<size_t>(index)])) currentInfo = *next;
  // Marked and saved before the redraw: ConstructNotAchieved sees the mark and shows the button
  // inert, so a slot is swapped once.
  data->Changed(index) = true;
  data->SaveToDefaultPath();
  UpdatePanel();
  if (AnalyticsController* a = Analytics())
    a->LogQuests(AnalyticsController::QuestsEnum::Skip_AD, std::to_string(currentInfo.index));
}

// The first visible button in this order names the state; a swap button that shows but is inert
// gives "swapped", and no visible button gives "done".
const char* QuestConstruct::State() const {
  auto on = [](const engine::Ref<engine::Button>& b) { return b && b->gameObject()->activeSelf(); };
  if (on(claimButton)) return "claim";
  if (on(claimMoreBut)) return "claimMore";
  if (on(nextQuestBut)) return nextQuestBut->interactable() ? "swap" : "swapped";
  return "done";
}

}  // namespace Brawler
