/*
 * Runs the story ladder panel from opening to the start of a battle, working on the story save
 * that the steps share. Open leads to SetupBanner, which may put a win video in between, and then
 * to SetupCharacterCard, which either offers a checkpoint or moves the hero. Both kinds of move
 * draw the cards through SetupCards, where won but uncollected rewards raise their pop-ups. The
 * pop-ups share one slot, guarded by isRewardBannerActive. The start button is locked on opening
 * and decided again once a move has updated the save. The installer at the end connects the banner
 * to the menu and the session starters.
 */
#include "screens/StoryBanner.h"

#include <algorithm>
#include <cmath>

#include "foundation/HeroStoreData.h"
#include "foundation/LevelManager.h"
#include "foundation/SaveFile.h"
#include "foundation/Settings.h"
#include "foundation/StoryModSettings.h"
#include "foundation/StorySave.h"
#include "match/MatchReport.h"
#include "match/MatchSettings.h"
#include "match/StoryRules.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/di/DiContainer.h"
#include "progression/SoulsHandler.h"
#include "services/AdsModel.h"
#include "services/AnalyticsController.h"
#include "services/AnalyticsModuleManager.h"
#include "services/PlacementText.h"
#include "ui/HeroStore.h"

namespace Brawler::Story {

namespace {
using Analytics = AnalyticsController;
Analytics* A() { return AnalyticsModuleManager::Analytics(); }

void SetSprite(engine::UiImage* image, const std::string& sprite) {
  // An empty path leaves the image as it is, so a sprite missing from the ladder data does not
  // blank a card.
  if (image && !sprite.empty()) image->setSpritePath(sprite);
}

void SetActive(engine::GameObject* go, bool on) {
  // Skips the call when the object is already in the wanted state, so hiding a list of holders
  // touches just those still shown.
  if (go && go->activeSelf() != on) go->SetActive(on);
}

engine::RectTransform* RectOf(engine::Component* c) {
  // Null for a missing component and for a transform that is not a rectangle, so callers test this
  // one result for both.
  return c ? dynamic_cast<engine::RectTransform*>(c->transform()) : nullptr;
}

bool Won(const StorySave& save, int i) {
  // The list of played entries can be shorter than the ladder, so an index beyond it counts as not
  // won. With 5 entries, index 5 gives false.
  return i >= 0 && i < static_cast<int>(save.lastPlayedStory.size()) &&
         save.lastPlayedStory[static_cast<size_t>(i)].playedAndWin;
}

bool Received(const StorySave& save, int i) {
  // Same range rule as Won: without a stored flag the reward counts as not received.
  return i >= 0 && i < static_cast<int>(save.rewardRecieved.size()) && save.rewardRecieved[static_cast<size_t>(i)];
}
}  // namespace

// --- Pop-up pieces ---

void StoryRewardBannerState::Awake() {
  // The flag set by these two messages is what MoveCharCard waits on before the hero walks.
  RegisterMessage("BannerActive", [this] { BannerActive(); });
  RegisterMessage("BannerNotActive", [this] { BannerNotActive(); });
}

void RewardBannerSettings::WeaponReward::Show(int levelIndex) const {
  // An index that matches none of the three hides them all, which is how Hide works with its -2.
  SetActive(LevelFive.get(), levelIndex == 4);
  SetActive(LevelTen.get(), levelIndex == 9);
  SetActive(LevelFifteen.get(), levelIndex == 14);
}

// --- StoryBanner ---

void StoryBanner::Inject(StoryBannerSettings* settings, IBannerStorySetupButton* setupButton, engine::Component* host) {
  // The settings and the button are kept as plain pointers and not owned, so they must outlive the
  // banner.
  settings_ = settings;
  storySetupButton_ = setupButton;
  host_ = host;
}

// Hands out the live save by reference, so changes made through it are what SaveProgress later
// writes. It needs an existing SaveFile instance.
StorySave& StoryBanner::Save() const { return SaveFile::Instance()->storySaveSettings; }
const StoryModSettings& StoryBanner::Ladder() const { return Matches::MatchSettings::GameSettings().storyModeSettings; }
int StoryBanner::Levels() const { return static_cast<int>(Ladder().story.size()); }

bool StoryBanner::LadderComplete() const {
  const StorySave& save = Save();
  const int n = Levels();
  // Having an entry for the last level is not enough. With 20 levels and 20 entries, a lost last
  // entry leaves the ladder incomplete and the start button usable.
  return n > 0 && static_cast<int>(save.lastPlayedStory.size()) >= n && save.lastPlayedStory.back().playedAndWin;
}

LevelCard* StoryBanner::Card(int i) const {
  // Out-of-range indexes give null, so callers may ask for a neighbour such as t + 1 without
  // checking the ends of the ladder.
  if (!settings_ || i < 0 || i >= static_cast<int>(settings_->cards.size())) return nullptr;
  return settings_->cards[static_cast<size_t>(i)].get();
}

void StoryBanner::SaveProgress() const {
  if (SaveFile* file = SaveFile::Instance()) file->Save();
}

void StoryBanner::SetStartButton() {
  if (settings_ && settings_->startButton) settings_->startButton->setInteractable(!LadderComplete());
}

void StoryBanner::Open() {
  if (!settings_) return;
  StorySave& save = Save();
  // The first opening gives the reward flags and loss counters one slot per level. Later openings
  // find the flags filled and keep them, otherwise collected rewards could be taken again.
  if (save.rewardRecieved.empty()) {
    save.rewardRecieved.assign(static_cast<size_t>(Levels()), false);
    save.loosesPerLevel.assign(static_cast<size_t>(Levels()), 0);
  }
  if (IsOpen) return;  // opened twice, the ladder stays as it is, its start button working
  if (AdsModel* ads = AdsModel::Instance()) ads->ShowBannerAndHideOthers(BannerPlace::League, false);
  // Locked until the hero's move has settled the save; both move paths end the lock through
  // SetStartButton. A checkpoint offer keeps it locked until it is answered, since no move has run
  // yet.
  if (settings_->startButton) settings_->startButton->setInteractable(false);
  // Lifts the block that SetupBanner sets, so a new opening may show the league video again.
  save.blockAdAfterOneAd = false;
  if (SaveFile* file = SaveFile::Instance()) {
    file->Save();
    file->Load();
  }
  IsOpen = true;
  SetActive(settings_->panel.get(), true);
  if (settings_->currentBannerAnimator) settings_->currentBannerAnimator->SetTrigger(StoryBannerSettings::hashActivate);
  SetupBanner();
  if (storySetupButton_) storySetupButton_->SetupStoryBannerBackButton();
}

void StoryBanner::Close() {
  if (!IsOpen || !settings_) return;
  IsOpen = false;
  if (settings_->currentBannerAnimator)
    settings_->currentBannerAnimator->SetTrigger(StoryBannerSettings::hashDeactivate);
  SetActive(settings_->panel.get(), false);
  RewardBannerSettings& r = settings_->rewardBannerSettings;
  if (isRewardBannerActive) FireBanner(false);
  for (engine::GameObject* go : {r.BannerShadow.get(), r.adBannerForPoint.holder.get(), r.soulsReward.holder.get(),
                                 r.weaponReward.holder.get(), r.finalBossReward.holder.get()})
    SetActive(go, false);
  if (AdsModel* ads = AdsModel::Instance()) ads->ShowBannerAndHideOthers(BannerPlace::MainMenu, false);
}

int StoryBanner::LastIndex(const StorySave& save) {
  const auto& played = save.lastPlayedStory;
  if (played.empty()) return 0;
  // Searches from the end, so a lost last entry is passed over: won, won, lost gives 1. The start
  // value -1 for nothing won lets lastIndex + 1 name card 0.
  for (int i = static_cast<int>(played.size()) - 1; i >= 0; --i)
    if (played[static_cast<size_t>(i)].playedAndWin) return i;
  return -1;
}

void StoryBanner::SetupBanner() {
  if (!settings_) return;
  StorySave& save = Save();
  const int levels = Levels();
  // Computed afresh on each pass, because the checkpoint buttons call this method again after
  // changing the save.
  const int lastIndex = LastIndex(save);
  SetActive(settings_->DoneAnimation.get(), levels > 0 && lastIndex == levels - 1);
  if (LadderComplete() && settings_->startButton) settings_->startButton->setInteractable(false);
  // Changes over once index 9 is won: 9 + 1 = 10 is above 9 and shows the second league, while 8 +
  // 1 = 9 still shows the first.
  SetSprite(settings_->LeagueLogo.get(), lastIndex + 1 > 9 ? Ladder().League2 : Ladder().League1);
  // The league interstitial after a loss and a win from the eleventh level on, once per opening.
  auto next = [this, lastIndex] { SetupCharacterCard(lastIndex); };
  if (!(save.lastWasLose && save.thisWasWin)) {
    next();
    return;
  }
  // Both flags are cleared and saved before the video, so neither a repeat of this method nor a
  // restart during the video finds the same loss and win again.
  save.lastWasLose = false;
  save.thisWasWin = false;
  SaveProgress();
  if (save.blockAdAfterOneAd) {
    next();
    return;
  }
  // The rest of the setup is handed to the video as its continuation. Without a ready video it
  // runs directly, so the ladder gets drawn on that path too.
  AdsModel* ads = AdsModel::Instance();
  if (ads && ads->IsAdvertismentReady(ToString(InterstitialPlacement::int_league_win)))
    ads->ShowWinVideo(next, InterstitialPlacement::int_league_win);
  else
    next();
  if (Analytics* a = A()) a->Log_int_League_Win();
  // Set on both paths above, so another loss and win within this opening goes straight on to the
  // cards.
  save.blockAdAfterOneAd = true;
  SaveProgress();
}

int StoryBanner::TargetCard(const StorySave& save, int lastIndex, int levels) {
  // On a 20-level ladder, index 3 won and a climb pending gives card 4. Index 19 has no next card
  // and stays at 19. A fall with index 4 won gives 4, and with nothing won (-1) it is clamped to
  // 0.
  const bool last = lastIndex == levels - 1;
  if (save.ShowAnimationUp) return (last || lastIndex < 0) ? std::max(lastIndex, 0) : lastIndex + 1;
  if (save.ShowAnimationDown) return std::max(lastIndex, 0);
  if (lastIndex < 0) return 0;
  if (!save.lastPlayedStory.empty() && !last) return lastIndex + 1;
  return lastIndex;
}

void StoryBanner::SetupCharacterCard(int lastIndex) {
  StorySave& save = Save();
  const SaveFile* file = SaveFile::Instance();
  for (const HeroCard& card : Matches::MatchSettings::GameSettings().heroStoreData.heroes)
    if (file && card.hero == file->heroSaveSettings.selectedHero)
      SetSprite(settings_->CurrentCharacter.get(), card.storyMode1SelectedSprite);
  const int t = TargetCard(save, lastIndex, Levels());
  checkpointLevel_ = Matches::StoryRules::CheckpointLevel(save);
  // Stops before any card is drawn or the hero moves. The answer to the offer changes the save
  // first, and its callback then runs SetupBanner again to draw the result.
  if (checkpointLevel_ >= 0) {
    if (Analytics* a = A()) a->Log_ShowButton_rv_League_Checkpoint();
    ShowAddBanner();
    return;
  }
  // The walk is a routine and needs a host to run it. Without one, or when the move was shown
  // already, the hero is placed at once.
  if (save.charTransferShown || !host_)
    MoveCharCardNoAnim(t);
  else
    host_->StartCoroutine(MoveCharCard(t));
}

void StoryBanner::SetupCards(const std::function<void()>& then) {
  const StorySave& save = Save();
  const StoryModSettings& ladder = Ladder();
  const int levels = Levels();
  // Index of the last entry, won or lost, unlike LastIndex. With entries 0 to 4 and the last one
  // lost, this is 4 while LastIndex gives 3.
  const int l = std::max(static_cast<int>(save.lastPlayedStory.size()) - 1, 0);
  // Scrolls to the share of the ladder already played: 5 entries of 20 give 4 / 20 = 0.2.
  if (settings_->view && levels > 0)
    settings_->view->setHorizontalNormalizedPosition(static_cast<float>(l) / static_cast<float>(levels));
  for (int i = 0; i < static_cast<int>(settings_->cards.size()) && i < levels; ++i) {
    LevelCard* card = Card(i);
    if (!card) continue;
    SetSprite(card->card.get(), ladder.story[static_cast<size_t>(i)].levelSprite);
    const engine::RectTransform* cardRect = RectOf(card);
    // Lines the badges up with their card horizontally and keeps their own height. A final card's
    // reward image keeps its place.
    for (engine::UiImage* badge : {card->isOpenedWeapon ? card->openWeapon.get() : nullptr,
                                   card->isRewarded && !card->isFinal ? card->rewardImage.get() : nullptr})
      if (engine::RectTransform* rect = RectOf(badge); rect && cardRect)
        rect->setAnchoredPosition({cardRect->anchoredPosition().x, rect->anchoredPosition().y});
    // Rewards come before weapons and cards go in rising order. As a pop-up refuses to open over
    // another, the lowest uncollected reward is offered first and the rest wait for a later pass.
    SetupReward(i, l);
    SetupWeapon(i, l);
    SetupSelectLine(i, l);
  }
  if (levels > 0 && l == levels - 1)
    if (LevelCard* card = Card(l)) SetSprite(card->card.get(), settings_->LastLevelCompetedSprite);
  // Runs after the cards are set up, so the hero is placed with the ladder in its final state for
  // this pass.
  if (then) then();
}

void StoryBanner::SetupSelectLine(int i, int l) {
  if (LevelCard* card = Card(i))
    SetSprite(card->selectLine.get(), l < i ? Ladder().unSelectedLineSprite : Ladder().selectedLineSprite);
}

void StoryBanner::SetupReward(int i, int l) {
  LevelCard* card = Card(i);
  if (!card || !card->isRewarded || !card->rewardImage) return;
  const StorySave& save = Save();
  const StoryLevel& level = Ladder().story[static_cast<size_t>(i)];
  const bool final = card->isFinal;
  auto closed = [&] {
    SetSprite(card->rewardImage.get(), level.notReceivedReward);
    if (final) SetSprite(card->JackReward.get(), Ladder().jackSpriteForFinalClosed);
  };
  // Four cases: not reached yet, won and collected, won and still to collect, or reached but lost.
  // The third is the one that opens a pop-up.
  if (l < i) {
    SetSprite(card->rewardImage.get(), level.notReceivedReward);
  } else if (Received(save, i) && Won(save, i)) {
    SetSprite(card->rewardImage.get(), level.receivedReward);
    if (final) SetSprite(card->JackReward.get(), Ladder().jackSpriteForFinalOpen);
  } else if (Won(save, i)) {
    closed();
    // The last level of the ladder decides which pop-up opens, while the card's isFinal flag
    // decides whether the extra final sprite changes.
    if (i == Levels() - 1)
      GetFinalReward(i);
    else
      GetReward(i);
  } else {
    closed();
  }
}

void StoryBanner::SetupWeapon(int i, int l) {
  LevelCard* card = Card(i);
  if (!card || !card->isOpenedWeapon || !card->openWeapon) return;
  const StorySave& save = Save();
  const StoryLevel& level = Ladder().story[static_cast<size_t>(i)];
  // The badge uses the same received flag as the other rewards, and a won level without it opens
  // the badge pop-up below.
  if (l >= i && Received(save, i) && Won(save, i)) {
    SetSprite(card->openWeapon.get(), level.openedWeaponsSprite);
    return;
  }
  SetSprite(card->openWeapon.get(), level.closedWeaponsSprite);
  if (l >= i && Won(save, i)) GetWeaponReward(i);
}

void StoryBanner::FireBanner(bool activate) {
  RewardBannerSettings& r = settings_->rewardBannerSettings;
  // With an animator the state flag is left to the animation's own events. Without one no event
  // would come, so the flag is set here and MoveCharCard's wait still works.
  if (r.banner)
    r.banner->SetTrigger(activate ? StoryBannerSettings::hashActivate : StoryBannerSettings::hashDeactivate);
  else if (r.state)
    r.state->active = activate;  // no animation: the pop-up is up at once
}

bool StoryBanner::OpenPopup(engine::GameObject* holder, bool shadow) {
  // One pop-up at a time: a false result tells the caller to leave texts and buttons alone, since
  // they would belong to a pop-up that is not shown.
  if (isRewardBannerActive) return false;
  isRewardBannerActive = true;
  RewardBannerSettings& r = settings_->rewardBannerSettings;
  if (shadow) SetActive(r.BannerShadow.get(), true);
  FireBanner(true);
  // The four holders share one animated banner, so opening one must hide the other three.
  for (engine::GameObject* go : {r.soulsReward.holder.get(), r.weaponReward.holder.get(),
                                 r.finalBossReward.holder.get(), r.adBannerForPoint.holder.get()})
    SetActive(go, go == holder);
  return true;
}

void StoryBanner::ClosePopup(engine::GameObject* holder) {
  // Frees the slot. This has to happen before SetupBanner runs again, or the next reward's pop-up
  // would be refused.
  isRewardBannerActive = false;
  SetActive(settings_->rewardBannerSettings.BannerShadow.get(), false);
  FireBanner(false);
  SetActive(holder, false);
}

void StoryBanner::GetReward(int i) {
  RewardBannerSettings::SoulsReward& pop = settings_->rewardBannerSettings.soulsReward;
  if (!OpenPopup(pop.holder.get(), true)) return;
  if (Analytics* a = A()) a->Log_int_League_Before_reward();
  const int reward = Ladder().story[static_cast<size_t>(i)].SoulsReward;
  if (pop.text) pop.text->setText("YOU RECEIVED " + std::to_string(reward) + " SOULS!");
  if (pop.circleText) pop.circleText->setText(std::to_string(reward));
  // The level index is captured by value, because the press comes long after the card loop has
  // moved on.
  if (pop.collectBtn) pop.collectBtn->onClick.SetListener([this, reward, i] { GetSouls(reward, i, false); });
}

void StoryBanner::GetFinalReward(int i) {
  RewardBannerSettings::FinalBossReward& pop = settings_->rewardBannerSettings.finalBossReward;
  if (!OpenPopup(pop.holder.get(), false)) return;
  if (Analytics* a = A()) a->Log_int_League_Before_reward();
  const int reward = Ladder().story[static_cast<size_t>(i)].SoulsReward;
  if (pop.collectBtn) pop.collectBtn->onClick.SetListener([this, reward, i] { GetSouls(reward, i, true); });
}

void StoryBanner::GetSouls(int /*amount*/, int i, bool isFinal) {
  RewardBannerSettings& r = settings_->rewardBannerSettings;
  engine::GameObject* holder = isFinal ? r.finalBossReward.holder.get() : r.soulsReward.holder.get();
  using Kind = Matches::StoryRules::RewardKind;
  // The level's own souls, once: a second press, or a reward taken already, grants nothing.
  const bool collected = Matches::StoryRules::CollectReward(Save(), SaveFile::Instance()->heroSaveSettings,
                                                            Ladder().story, i, isFinal ? Kind::Final : Kind::Souls,
                                                            engine::FindObjectOfType<SoulsHandler>(true));
  // Closed before the result is checked, so a refused collection still removes the pop-up and
  // frees the slot.
  ClosePopup(holder);
  if (!collected) return;
  if (LevelCard* card = Card(i))
    SetSprite(card->rewardImage.get(), Ladder().story[static_cast<size_t>(i)].receivedReward);
  if (isFinal) {
    if (LevelCard* card = Card(i)) SetSprite(card->JackReward.get(), Ladder().jackSpriteForFinalOpen);
    if (settings_->startButton) settings_->startButton->setInteractable(false);
  }
  // Saved at once, so that a quit now can not hand the same reward out again.
  SaveProgress();
}

void StoryBanner::GetWeaponReward(int i) {
  RewardBannerSettings::WeaponReward& pop = settings_->rewardBannerSettings.weaponReward;
  if (!OpenPopup(pop.holder.get(), true)) return;
  pop.Show(i);
  if (pop.collectBtn) pop.collectBtn->onClick.SetListener([this, i] { GetWeaponRewardCallback(i); });
}

void StoryBanner::GetWeaponRewardCallback(int i) {
  RewardBannerSettings::WeaponReward& pop = settings_->rewardBannerSettings.weaponReward;
  // A badge brings no souls, so no souls handler is passed.
  const bool collected =
      Matches::StoryRules::CollectReward(Save(), SaveFile::Instance()->heroSaveSettings, Ladder().story, i,
                                         Matches::StoryRules::RewardKind::WeaponBadge, nullptr);
  isRewardBannerActive = false;
  SetActive(settings_->rewardBannerSettings.BannerShadow.get(), false);
  if (collected)
    if (LevelCard* card = Card(i))
      SetSprite(card->openWeapon.get(), Ladder().story[static_cast<size_t>(i)].openedWeaponsSprite);
  FireBanner(false);
  SetActive(pop.holder.get(), false);
  // Written right after a granted badge, so the received flag is on disk before the player can
  // leave.
  if (collected) SaveProgress();
  // The badge picture stays for a second while the pop-up hides. The pointer is a parameter
  // because a coroutine copies its parameters into its frame, whereas captures would die with this
  // temporary lambda at the first wait.
  if (settings_->CurrentCharacter) {
    const RewardBannerSettings::WeaponReward* badges = &pop;
    settings_->CurrentCharacter->StartCoroutine([](const RewardBannerSettings::WeaponReward* w) -> engine::Routine {
      co_await engine::Seconds(1.0f);
      w->Hide();
    }(badges));
  }
}

void StoryBanner::ShowAddBanner() {
  RewardBannerSettings::AdBanner& pop = settings_->rewardBannerSettings.adBannerForPoint;
  if (!OpenPopup(pop.holder.get(), true)) return;
  if (pop.closeAdBunnerBtn) pop.closeAdBunnerBtn->onClick.SetListener([this] { CloseAdBannerWithoutAdShowing(); });
  if (pop.collectBtn) pop.collectBtn->onClick.SetListener([this] { AddPointCallback(); });
}

void StoryBanner::AddPointCallback() {
  RewardBannerSettings::AdBanner& pop = settings_->rewardBannerSettings.adBannerForPoint;
  // Takes the close button out of play while the video runs, so the offer can not be declined and
  // accepted at once.
  if (pop.closeAdBunnerBtn) pop.closeAdBunnerBtn->onClick.RemoveAllListeners();
  AdsModel* ads = AdsModel::Instance();
  if (!ads) {
    PointCallback();
    return;
  }
  ads->ShowStoryRv([this] { PointCallback(); }, WinVideoPlacement::rv_league_checkpoint);
}

void StoryBanner::PointCallback() {
  // The video's reward: once, and only while the checkpoint is offered.
  const int k = checkpointLevel_;
  if (k < 0) return;
  // Cleared before anything else, so a second callback finds -1 and returns without accepting the
  // checkpoint twice.
  checkpointLevel_ = -1;
  StorySave& save = Save();
  if (Analytics* a = A()) {
    if (k < Levels()) a->StoryCheckpoint(Ladder().story[static_cast<size_t>(k)].LevelName);
    a->Log_rv_League_Checkpoint();
  }
  Matches::StoryRules::AcceptCheckpoint(save, k);
  SaveProgress();
  // The slot must be free before SetupBanner, because drawing the cards may open a reward pop-up
  // at once.
  ClosePopup(settings_->rewardBannerSettings.adBannerForPoint.holder.get());
  SetupBanner();
}

void StoryBanner::CloseAdBannerWithoutAdShowing() {
  const int k = checkpointLevel_;
  if (k < 0) return;
  // Uses up the offer as PointCallback does, so whichever answer comes first wins and the other
  // does nothing.
  checkpointLevel_ = -1;
  ClosePopup(settings_->rewardBannerSettings.adBannerForPoint.holder.get());
  Matches::StoryRules::DeclineCheckpoint(Save(), k);
  SaveProgress();
  SetupBanner();
}

engine::Vector2 StoryBanner::HeroPositionUnder(int card) const {
  LevelCard* c = Card(card);
  const engine::RectTransform* cardRect = RectOf(c);
  const engine::RectTransform* hero = RectOf(settings_->CurrentCharacter.get());
  if (!cardRect || !hero) return {};
  const float cardHeight = cardRect->rect().height;
  const float heroHeight = hero->rect().height;
  // Goes down from the card's centre by half the card, the gap and half the hero. A card 200 high,
  // a gap of 25 and a hero 100 high give 100 + 25 + 50 = 175 below.
  return cardRect->anchoredPosition() -
         engine::Vector2{0, cardHeight / 2 + settings_->offsetYCharCard + heroHeight / 2};
}

void StoryBanner::PutHeroUnder(int card) {
  if (engine::RectTransform* hero = RectOf(settings_->CurrentCharacter.get()))
    hero->setAnchoredPosition(HeroPositionUnder(card));
}

void StoryBanner::SetupDefaultCharCard() {
  const int count = static_cast<int>(Save().lastPlayedStory.size());
  // The walk's starting point is the card of the last entry. Five won entries start at card 4 and
  // climb to 5; six entries with the last lost start at card 5 and fall to 4.
  PutHeroUnder(count > 0 ? count - 1 : 0);
}

void StoryBanner::MoveCharCardNoAnim(int t) {
  SetupCards([this] { SetupDefaultCharCard(); });
  // Overrides the starting place that SetupCards has just set, so the hero stands under the target
  // without a walk.
  PutHeroUnder(t);
  // SetupCards lights lines up to the last entry. After five won entries that is card 4, so the
  // target's line at card 5 is lit here.
  if (LevelCard* card = Card(t)) SetSprite(card->selectLine.get(), Ladder().selectedLineSprite);
  Matches::StoryRules::EndMove(Save(), false);
  SetStartButton();
}

engine::Routine StoryBanner::MoveCharCard(int t) {
  moving_ = true;
  // Lets the opened panel go through a frame and finish its transition before the cards are drawn
  // and measured.
  co_await engine::EndOfFrame();
  if (engine::Animator* panel = settings_->currentBannerAnimator.get())
    co_await engine::Until([panel] { return !panel->IsInTransition(0); });
  SetupCards([this] { SetupDefaultCharCard(); });
  StorySave& save = Save();
  // The order must match kRateCards, as both are read with the same index: reaching card 6 checks
  // SixthRate. The flag is set even without an offers object, and the save below keeps it.
  bool* rateFlags[4] = {&save.SecondRate, &save.SixthRate, &save.EleventhRate, &save.SixteenthRate};
  for (int k = 0; k < 4; ++k)
    if (kRateCards[k] == t && !*rateFlags[k]) {
      if (offers) offers->ShowRateGameOfferStory();
      *rateFlags[k] = true;
    }
  // Drawing the cards may have raised a reward pop-up, so the walk waits until it has gone.
  if (StoryRewardBannerState* state = settings_->rewardBannerSettings.state.get())
    co_await engine::Until([state] { return !state->active; });
  const engine::Vector2 destination = HeroPositionUnder(t);
  if (settings_->characterSystem) settings_->characterSystem->Play();
  if (LevelCard* card = Card(t)) SetSprite(card->selectLine.get(), Ladder().selectedLineSprite);
  // On a fall from card 5 to card 4, the line of card 5 goes dark and the loss is applied to the
  // save.
  if (save.ShowAnimationDown) {
    if (LevelCard* card = Card(t + 1)) SetSprite(card->selectLine.get(), Ladder().unSelectedLineSprite);
    Matches::StoryRules::ApplyFall(save);
  }
  Matches::StoryRules::EndMove(save, true);
  // The result is saved and the button decided before the walk. The walk itself is just for show,
  // so leaving during it loses no progress.
  SaveProgress();
  SetStartButton();
  engine::RectTransform* hero = RectOf(settings_->CurrentCharacter.get());
  while (hero) {
    const engine::Vector2 at = hero->anchoredPosition();
    const engine::Vector2 gap = destination - at;
    const float distance = gap.magnitude();
    // Distance covered in one pass: a speed of 25 and a fixed step of 0.02 give 0.5 units.
    const float step = settings_->animationSpeed * engine::Time::fixedDeltaTime();
    if (distance <= 0.01f) break;
    // The last step lands exactly on the destination instead of passing it. The next pass then
    // measures no distance and leaves the loop.
    hero->setAnchoredPosition(distance <= step ? destination : at + gap * (step / distance));
    co_await engine::EndOfFrame();
  }
  moving_ = false;
}

// --- StoryLogoChanger ---

void StoryLogoChanger::Update() {
  if (!settings_ || !settings_->LeagueLogo || !settings_->contentRect) return;
  // Looks at the scroll position on one frame in ten, which is enough for a logo.
  if (engine::Time::frameCount() % 10 != 0) return;
  const StoryModSettings& ladder = Matches::MatchSettings::GameSettings().storyModeSettings;
  // The content moves left as the player scrolls right, so a smaller x means further up the
  // ladder.
  const std::string& logo =
      settings_->contentRect->anchoredPosition().x < ladder.changeLeagueX ? ladder.League2 : ladder.League1;
  // Sets the sprite just when the path differs, so a resting ladder does not reload it.
  if (!logo.empty() && settings_->LeagueLogo->spritePath() != logo) settings_->LeagueLogo->setSpritePath(logo);
}

// --- StoryInstaller ---

namespace {
/// The session starter the hero store's play button uses (the store's installer made it), or null.
Matches::SessionManager* StoreSessions() {
  auto* store = engine::FindObjectOfType<HeroStore>(true);
  // Also null when the store's loader is of another type; callers then fall back on the menu or
  // skip the step.
  return store ? dynamic_cast<Matches::SessionManager*>(store->SessionLoader()) : nullptr;
}
}  // namespace

void StoryInstaller::InstallBindings(engine::DiContainer& container) {
  // Keeps a binding made earlier. The bound settings and banner are members of this installer, so
  // they stay valid only as long as it lives.
  if (!container.HasBinding<StoryBannerSettings>())
    container.Bind<StoryBannerSettings>().FromInstance(&bannerSettings).AsSingle();
  container.Bind<IBannerHandler, Matches::IOpenBanner, StoryBanner>().FromInstance(&banner_).AsSingle();
  if (Menu* menu = engine::FindObjectOfType<Menu>(true); menu && !container.HasBinding<IBannerStorySetupButton>())
    container.Bind<IBannerStorySetupButton, Menu>().FromInstance(menu).AsSingle();
}

void StoryInstaller::Awake() {
  Menu* menu = engine::FindObjectOfType<Menu>(true);
  // The installer passes itself as the host, so the hero's walk runs on it. The menu may be null
  // here, and Open tests for that.
  banner_.Inject(&bannerSettings, menu, this);
  // An offers object set earlier is kept; the search just fills the gap.
  if (!banner_.offers) banner_.offers = engine::FindObjectOfType<IStoryOffers>(true);
  if (menu) {
    menu->storyBannerHandler = &banner_;
    menu->Sessions().Inject(&banner_);
  }
  if (Matches::SessionManager* sessions = StoreSessions()) sessions->Inject(&banner_);
  for (StoryLogoChanger* changer : engine::FindObjectsOfType<StoryLogoChanger>(true))
    changer->Construct(&bannerSettings);
  if (bannerSettings.startButton) bannerSettings.startButton->onClick.SetListener([this] { StoryStartCallback(); });
  // Starts hidden; Open shows the panel.
  if (bannerSettings.panel) bannerSettings.panel->SetActive(false);
}

void StoryInstaller::Start() {
  // After a story match the ladder opens by itself.
  if (Matches::SessionManager* sessions = StoreSessions()) {
    // Injected again before Initialize, which covers store sessions that could not be found yet in
    // Awake. The menu's sessions are initialized only when the store has none, so the two are not
    // both started.
    sessions->Inject(&banner_);
    sessions->Initialize();
  } else if (Menu* menu = engine::FindObjectOfType<Menu>(true)) {
    menu->Sessions().Initialize();
  }
}

void StoryInstaller::StoryStartCallback() {
  const SaveFile* save = SaveFile::Instance();
  // No entries means no story battle has been recorded yet, so this event marks a first start.
  if (save && save->storySaveSettings.lastPlayedStory.empty())
    if (Analytics* a = A()) a->LeaguemodePressButtonStart1();
  // Reported before the load call, while this scene is still in place.
  Matches::MatchReport::SessionStarted("StoryMode1");
  LevelManager::LoadGame(GameSessionType::StoryMode1);
}

}  // namespace Brawler::Story
