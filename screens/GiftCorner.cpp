/*
 * Decides what the menu's gift corner offers at a given moment: the daily gift, the roulette's
 * free spin, a pack teaser or a countdown. A check obtains a time, from the UTC clock while the
 * guide step is below 5 and from the time manager afterwards, and hands it to the daily panel. A
 * due gift lights its cell and puts the roulette away; otherwise the panel starts its own
 * countdown and passes the time to the corner, which chooses between roulette button, pack and
 * timer. Claims and spins write their time to a saved record, and the end of either countdown
 * leads back into this flow. The corner's Awake links the two components, and until that link is
 * set the daily gift counts as not due.
 */
#include "screens/GiftCorner.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "foundation/AudioManager.h"
#include "foundation/EnumNames.h"
#include "foundation/ICustomMenuManager.h"
#include "foundation/LocalizationLoader.h"
#include "foundation/PlayerGlobalSettings.h"
#include "foundation/RewardReminders.h"
#include "foundation/SaveFile.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/ui/RectTransform.h"
#include "progression/CoinsHandler.h"
#include "progression/EnergyHandler.h"
#include "progression/SoulsHandler.h"
#include "rewards/DailyQuestData.h"
#include "rewards/ICustomOffer.h"
#include "screens/PackScreens.h"
#include "services/AdsModel.h"
#include "services/AnalyticsController.h"
#include "services/AnalyticsModuleManager.h"
#include "services/PlacementText.h"
#include "ui/GameSettingsMenu.h"
#include "ui/Menu.h"

namespace Brawler {

namespace {

// Without a profile the step is 5, so the callers take their after-guide branches: they ask for a
// connection and use the time manager rather than the UTC clock.
int GuideStep() {
  const PlayerGlobalSettings* p = PlayerGlobalSettings::Instance();
  return p ? p->customMenu : 5;
}

// Without a profile the count is 0. Together with the step of 5 from GuideStep this keeps both the
// daily gift and the free spin from being ready.
int MatchCount() {
  const PlayerGlobalSettings* p = PlayerGlobalSettings::Instance();
  return p ? p->winCountForAds : 0;
}

// hasInet is a replaceable callable, so it is tested before it is called; while nothing is
// assigned the game counts as offline.
bool HasInet() { return Server::Time::TimeManager::hasInet && Server::Time::TimeManager::hasInet(); }

Matches::ICustomMenuManager* Guide() { return engine::FindObjectOfType<Matches::ICustomMenuManager>(); }

AnalyticsController* Analytics() { return AnalyticsModuleManager::Analytics(); }

IRewardReminders* Reminders() { return &RewardReminderHooks::Reminders(); }

void SetActive(engine::GameObject* object, bool on) {
  if (object) object->SetActive(on);
}

/// The time of a check: the UTC clock during the guided menu, the time source after it (called at
/// once; nothing when offline after the guide).
bool CheckTime(const Server::Time::TimeManager& source, engine::DateTime& out) {
  if (GuideStep() < 5) {
    out = engine::DateTime::UtcNow();
    return true;
  }
  if (!HasInet()) return false;
  // The lambda writes to locals by reference, so it has to run before ServerTime returns. If it
  // was not called, got stays false and out must not be used.
  bool got = false;
  source.ServerTime([&](engine::DateTime time) {
    out = time;
    got = true;
  });
  return got;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The daily gift's cells

namespace DailyReward {

namespace {

// Cells count from 0 and players from 1, so index 0 is shown as day 1.
std::string DayText(int index) {
  return LocalizationLoader::GetString(LocalizationString::Day) + " " + std::to_string(index + 1);
}

constexpr engine::Color kWhite = engine::Color::white();
constexpr engine::Color kGrey = engine::Color::gray();

void SetColor(engine::Graphic* g, engine::Color color) {
  if (g) g->setColor(color);
}

// A skin icon sits 20 units lower than the others, at -25 against -5. The size is set for the
// selected cell alone, 156 for a skin and 128 otherwise; a normal cell keeps the size it has.
void PlaceIcon(engine::UiImage* icon, DailyRewardType type, bool selected) {
  if (!icon) return;
  auto* rect = icon->gameObject()->GetComponent<engine::RectTransform>();
  if (!rect) return;
  rect->setAnchoredPosition({0, type == DailyRewardType::Skin ? -25.0f : -5.0f});
  if (selected) {
    const float side = type == DailyRewardType::Skin ? 156.0f : 128.0f;
    rect->setSizeDelta({side, side});
  }
}

}  // namespace

// The flag keeps a second highlight from starting while one is running. Otherwise the first one's
// end would switch the object off in the middle of the second.
void Day::StartRoutine() {
  if (highlightRunning || !ClaimedSelectedAnimator) return;
  highlightRunning = true;
  StartCoroutine(Highlight());
}

// The object is fetched again after the 1.32 seconds instead of being kept in a local, because a
// raw pointer held across the wait could outlive what it points to.
engine::Routine Day::Highlight() {
  if (engine::GameObject* o = ClaimedSelectedAnimator.get()) o->SetActive(true);
  co_await engine::Seconds(1.32f);
  if (engine::GameObject* o = ClaimedSelectedAnimator.get()) o->SetActive(false);
  highlightRunning = false;
}

// Returns null for an index without a cell, which the Customize methods treat as nothing to draw.
// A gift list longer than the row of cells therefore does no harm.
Day* Customizer::DayAt(int index) {
  if (index < 0 || index >= static_cast<int>(days.size())) return nullptr;
  return days[static_cast<size_t>(index)].get();
}

// The list of looks grows to the number of cells on first use, with new entries as Normal. An
// index beyond the cells is dropped.
void Customizer::SetLook(int index, DayLook look) {
  if (index < 0) return;
  if (looks.size() < days.size()) looks.resize(days.size(), DayLook::Normal);
  if (index < static_cast<int>(looks.size())) looks[static_cast<size_t>(index)] = look;
}

// A cell holds two sets of widgets, normal and selected, and each Customize method shows one and
// hides the other. Text and icon are set back to white here because the claimed look greys these
// same widgets.
void Customizer::CustomizeNormalDay(int index, const std::string& icon, int amount, DailyRewardType type) {
  Day* day = DayAt(index);
  if (!day) return;
  SetLook(index, DayLook::Normal);
  SetActive(day->normal.get(), true);
  SetActive(day->selected.get(), false);
  if (day->rewardNormal) day->rewardNormal->setSpritePath(day->isChestDay ? normalLastSprite : normalSprite);
  if (day->rewardAmountNormal) {
    day->rewardAmountNormal->setText("x" + std::to_string(amount));
    SetColor(day->rewardAmountNormal.get(), kWhite);
  }
  if (day->dayNormal) {
    day->dayNormal->gameObject()->SetActive(true);
    day->dayNormal->setText(DayText(index));
  }
  if (day->rewardNormalIcon) {
    day->rewardNormalIcon->setSpritePath(icon);
    SetColor(day->rewardNormalIcon.get(), kWhite);
  }
  // A skin is not counted, so the small window with the amount is hidden for it.
  SetActive(day->normalTextMiniWindow.get(), type != DailyRewardType::Skin);
  PlaceIcon(day->rewardNormalIcon.get(), type, false);
}

// Besides the cell this fills the large preview window, so the last day passed here is the one
// previewed. The claimed variants leave the preview as it is.
void Customizer::CustimizeSelectedDay(int index, const std::string& icon, int amount, DailyRewardType type) {
  Day* day = DayAt(index);
  if (!day) return;
  SetLook(index, DayLook::Selected);
  SetActive(day->selected.get(), true);
  SetActive(day->normal.get(), false);
  const std::string& frame = day->isChestDay ? selectedLastSprite : selectedSprite;
  if (day->rewardSelected) day->rewardSelected->setSpritePath(frame);
  if (day->rewardAmountSelected) {
    day->rewardAmountSelected->setText("x" + std::to_string(amount));
    SetColor(day->rewardAmountSelected.get(), kWhite);
  }
  if (day->daySelected) {
    day->daySelected->gameObject()->SetActive(true);
    day->daySelected->setText(DayText(index));
    if (day->isChestDay) SetColor(day->daySelected.get(), kWhite);
  }
  if (day->rewardSelectedIcon) {
    day->rewardSelectedIcon->setSpritePath(icon);
    SetColor(day->rewardSelectedIcon.get(), kWhite);
  }
  SetActive(day->selectedTextMiniWindow.get(), type != DailyRewardType::Skin);
  PlaceIcon(day->rewardSelectedIcon.get(), type, true);
  // The preview window.
  for (engine::GameObject* effect : {coin2.get(), coin3.get(), soul.get(), blood.get(), skinAnimation.get()})
    SetActive(effect, false);
  if (activeWindow) activeWindow->setSpritePath(frame);
  if (activeWindowRewardIcon) activeWindowRewardIcon->setSpritePath(icon);
  if (activeWindowDayText) activeWindowDayText->setText(DayText(index));
  // Skins and chests are previewed as a still picture. Coins, souls and energy hide the picture
  // and turn on an effect object instead, while a skin gets its animation on top of the picture.
  // The effects were switched off above, so one from an earlier day does not linger.
  const bool picture = type == DailyRewardType::Skin || type == DailyRewardType::Chest;
  if (activeWindowRewardIcon) activeWindowRewardIcon->setEnabled(picture);
  if (type == DailyRewardType::Skin) SetActive(skinAnimation.get(), true);
  if (!picture) SetActive(GetTypedSpriteRendererAW(type, amount), true);
  day->StartRoutine();
}

// Takes no amount: the text keeps the number that CustomizeNormalDay wrote and is merely greyed.
// That is why SetupRoutine draws the cells as normal before any is marked claimed.
void Customizer::CustomizeNormalClaimedDay(int index, const std::string& icon, DailyRewardType type) {
  Day* day = DayAt(index);
  if (!day) return;
  SetLook(index, DayLook::NormalClaimed);
  SetActive(day->normal.get(), true);
  SetActive(day->selected.get(), false);
  if (day->rewardNormal) day->rewardNormal->setSpritePath(claimedNormalSprite);
  SetColor(day->rewardAmountNormal.get(), kGrey);
  if (day->dayNormal) day->dayNormal->gameObject()->SetActive(false);
  if (day->rewardNormalIcon) {
    day->rewardNormalIcon->setSpritePath(icon);
    SetColor(day->rewardNormalIcon.get(), kGrey);
  }
  SetActive(day->normalTextMiniWindow.get(), type != DailyRewardType::Skin);
  PlaceIcon(day->rewardNormalIcon.get(), type, false);
}

// The selected counterpart of CustomizeNormalClaimedDay, used for the day claimed last while its
// wait is still running.
void Customizer::CustomizeSelectedClaimedDay(int index, const std::string& icon, DailyRewardType type) {
  Day* day = DayAt(index);
  if (!day) return;
  SetLook(index, DayLook::SelectedClaimed);
  SetActive(day->selected.get(), true);
  SetActive(day->normal.get(), false);
  if (day->rewardSelected) day->rewardSelected->setSpritePath(claimedSelectedSprite);
  SetColor(day->rewardAmountSelected.get(), kGrey);
  if (day->daySelected) day->daySelected->gameObject()->SetActive(false);
  if (day->rewardSelectedIcon) {
    day->rewardSelectedIcon->setSpritePath(icon);
    SetColor(day->rewardSelectedIcon.get(), kGrey);
  }
  SetActive(day->selectedTextMiniWindow.get(), type != DailyRewardType::Skin);
  PlaceIcon(day->rewardSelectedIcon.get(), type, true);
}

// Redraws the row from the gift list and overwrites any selected or claimed look, so it has to run
// before those looks are applied.
void Customizer::CustomizeAllToNormal() {
  if (!mainComponent) return;
  const auto& gifts = mainComponent->gifts;
  for (size_t i = 0; i < gifts.size(); ++i)
    CustomizeNormalDay(static_cast<int>(i), gifts[i].icon, gifts[i].amount, gifts[i].rewardType);
}

void Customizer::CustomizeAllToNormalClaimed() {
  if (!mainComponent) return;
  const auto& gifts = mainComponent->gifts;
  // Greys the days before the one claimed last, which the caller draws itself. With 7 gifts and
  // nextGiftID 4, cells 0 to 2 are greyed here and cell 3 is left to the caller. Below 2 there is
  // no earlier day to grey.
  const int next = mainComponent->data.nextGiftID;
  const int count = static_cast<int>(gifts.size());
  if (next < 2 || next > count - 2) return;
  for (int i = 0; i <= next - 2; ++i)
    CustomizeNormalClaimedDay(i, gifts[static_cast<size_t>(i)].icon, gifts[static_cast<size_t>(i)].rewardType);
}

// Picks the preview effect by kind and, for coins, by size: 1199 coins give coin2 and 1200 give
// coin3. Skins and chests have no effect here and yield null, which SetActive accepts.
engine::GameObject* Customizer::GetTypedSpriteRendererAW(DailyRewardType type, int amount) const {
  switch (type) {
    case DailyRewardType::Energy:
      return blood.get();
    case DailyRewardType::Souls:
      return soul.get();
    case DailyRewardType::Coin:
      return amount >= 1200 ? coin3.get() : coin2.get();
    default:
      return nullptr;
  }
}

// ---------------------------------------------------------------------------------------------
// The daily timing

void TimeDailyManager::Awake() { LoadRecord(); }

void TimeDailyManager::LoadRecord() {
  // The name has to be set first, since it forms the file name tested below and is part of the
  // record handed to the loader.
  data.name = DailyGiftSave::kName;
  const std::string path = Paths::DailyGift() + data.name + ".json";
  // With an error code, exists reports a failure as false instead of throwing. A missing file is
  // created from the defaults first, so that the load below has something to read.
  std::error_code error;
  if (!std::filesystem::exists(path, error)) data = SaveAndLoad::SaveGiftScript(DailyGiftSave{});
  data = SaveAndLoad::LoadGiftScript(data);
}

void TimeDailyManager::SaveRecord() { data = SaveAndLoad::SaveGiftScript(data); }

void TimeDailyManager::Start() { StartWithDalay(); }

// After the guide, losing the focus stops the countdown and saves. Gaining it runs a fresh check,
// so the time spent away is counted from a new reading of the clock and not from a timer that
// stood still.
void TimeDailyManager::OnApplicationFocus(bool focus) {
  if (GuideStep() < 5) return;
  if (focus) {
    StartWithDalay();
  } else {
    StopAllCoroutines();
    SaveRecord();
  }
}

void TimeDailyManager::OnDestroy() { SaveRecord(); }

// Stopping first keeps a single check alive however often this is called. It also ends whatever
// else runs on this component, such as a countdown, a cell setup or the delayed claim button.
void TimeDailyManager::StartWithDalay(std::function<void()> callback) {
  StopAllCoroutines();
  StartCoroutine(CheckRoutine(std::move(callback)));
}

// A claim time later than now would make the wait longer than the full period, so it is pulled
// back to now and saved at once. In the worst case the player waits one full period from this
// moment.
void TimeDailyManager::MendClock(std::int64_t now) {
  if (RewardReadiness::MendClockSetBack(data.lastGiftTime, now)) {
    engine::Log::Warning("Daily gift: the clock is before the last claim; the claim time becomes now");
    SaveRecord();
  }
}

float TimeDailyManager::GetSecondsLeft(std::int64_t currentServerTime, std::uint64_t lastGiftTime) const {
  return RewardSecondsLeft(currentServerTime, lastGiftTime, HoursToNextGift, RewardTimeType::InHours);
}

engine::Routine TimeDailyManager::CheckRoutine(std::function<void()> callback) {
  // The corner's Update reads this flag and starts no new check while one is under way; otherwise
  // it would restart the wait for the login in every frame.
  isStartProcessRunning = true;
  const int step = GuideStep();
  if (step <= 0) {
    if (Matches::ICustomMenuManager* guide = Guide()) guide->Turn(true);
    co_await engine::NextFrame();
    SetCurrentServerTime(engine::DateTime::UtcNow());
  } else if (step <= 4) {
    co_await engine::NextFrame();
    const engine::DateTime now = engine::DateTime::UtcNow();
    GiftsTransitions::GiftsUITransitions* corner = transitions.get();
    const bool due = corner && corner->isDailyReady(static_cast<std::uint64_t>(now.Ticks()), {});
    if (due && data.nextGiftID > 0) {
      // During the guide a due gift after the first claim keeps its claim time: the countdown
      // starts again from the full wait.
      const float left = GetSecondsLeft(
          now.Ticks() + static_cast<std::int64_t>(HoursToNextGift * 3600.0) * engine::TimeSpan::TicksPerSecond,
          data.lastGiftTime);
      // Passing false leaves nextGiftID alone, so the same gift stays next while its time is
      // rewritten and saved. The call also passes the time on to SetCurrentServerTime, which is
      // why the other branch makes that call itself.
      SetClickTime(now.AddSeconds(left), false);
    } else {
      SetCurrentServerTime(now);
    }
  } else {
    // After the guide the check waits for the connection: a menu entered before the internet
    // check has answered (or while offline) runs it once the game is online.
    co_await engine::Until([this] { return timeManager.IsLoginIn(); });
    timeManager.ServerTime([this](engine::DateTime time) { SetCurrentServerTime(time); });
  }
  // No wait may be put between the calls above and these lines. SetCurrentServerTime can stop this
  // component's coroutines, this one included, and after a further wait the flag would stay set
  // and the callback would not run.
  isStartProcessRunning = false;
  if (callback) callback();
}

// Empty in the base, which has nothing to draw. DailyRewardComponent supplies the version that
// lights the gift or starts the countdown.
void TimeDailyManager::SetCurrentServerTime(engine::DateTime) {}

// Gives no result to its caller. When offline it opens the notice and leaves the record untouched,
// so callers compare the record before and after to learn whether the claim went through.
void TimeDailyManager::Click() {
  if (GuideStep() < 5) {
    SetClickTime(engine::DateTime::UtcNow(), true);
    return;
  }
  if (!HasInet()) {
    if (GameSettingsMenu* side = gameSettingsMenu ? gameSettingsMenu.get() : GameSettingsMenu::Find())
      side->OpenNoInternet();
    return;
  }
  timeManager.ServerTime([this](engine::DateTime time) { SetClickTime(time, true); });
}

// The record is changed and saved before the check, which then finds the new claim time and starts
// the countdown instead of lighting the next gift.
void TimeDailyManager::SetClickTime(engine::DateTime time, bool advance) {
  data.lastGiftTime = static_cast<std::uint64_t>(time.Ticks());
  if (advance) {
    const int count = GiftCount();
    // Steps to the next gift and wraps at the end: with 7 gifts, 5 becomes 6 and 6 becomes 0. A
    // negative or too large saved id also becomes 0, as does any id when the list is empty.
    data.nextGiftID = (data.nextGiftID >= 0 && data.nextGiftID < count - 1) ? data.nextGiftID + 1 : 0;
  }
  SaveRecord();
  SetCurrentServerTime(time);
  // The reminder takes whole minutes, rounded up so that it does not come before the gift: a wait
  // of 0.51 hours is 30.6 minutes and becomes 31.
  if (IRewardReminders* reminders = Reminders())
    reminders->ChestNotification(static_cast<int>(std::ceil(HoursToNextGift * 60.0f)));
}

// ---------------------------------------------------------------------------------------------
// The daily panel

void DailyRewardComponent::Awake() {
  // The customizer reads the gifts and the next id through this pointer; while it is null, its two
  // methods for the whole row do nothing.
  customizer.mainComponent = this;
  if (!coinReciever) coinReciever = engine::FindObjectOfType<CoinsHandler>();
  TimeDailyManager::Awake();
}

// The saved id may lie outside the present list, so it is clamped to a real entry. An empty list
// gives 0, which is no valid index, so callers have to test for empty before using it.
int DailyRewardComponent::NextIndex() const {
  if (gifts.empty()) return 0;
  return std::clamp(data.nextGiftID, 0, static_cast<int>(gifts.size()) - 1);
}

bool DailyRewardComponent::NextGiftIsHero() const {
  return !gifts.empty() && gifts[static_cast<size_t>(NextIndex())].rewardType == DailyRewardType::Skin;
}

// Asking can have effects. With the callback, ResetTimerAsset is handed to the readiness test, and
// that method rewrites the free spin's record and clears the corner. Pass false to ask about the
// gift alone.
bool DailyRewardComponent::IsDue(std::int64_t ticks, bool withCallback) {
  GiftsTransitions::GiftsUITransitions* corner = transitions.get();
  if (!corner) return false;
  const auto t = static_cast<std::uint64_t>(ticks);
  if (!withCallback) return corner->isDailyReady(t, {});
  return corner->isDailyReady(t, [corner, t] { corner->ResetTimerAsset(t); });
}

void DailyRewardComponent::SetCurrentServerTime(engine::DateTime time) {
  // The mending comes first because both the due test and the countdown measure from lastGiftTime.
  MendClock(time.Ticks());
  if (IsDue(time.Ticks(), true)) {
    StartCoroutine(SetupRoutine(time));
    return;
  }
  // The countdown runs on this component, so old routines have to be stopped before it starts; in
  // the reverse order the new countdown would be stopped too. The corner gets the time on this
  // path alone, which gives a due daily gift precedence over the free spin.
  StopAllCoroutines();
  if (GiftsTransitions::GiftsUITransitions* corner = transitions.get()) corner->SetCurrentTime(time);
  rewardTimer.StartTimer(this, time.Ticks(), data.lastGiftTime, HoursToNextGift, RewardTimeType::InHours,
                         TextForTimer.get(), [this] { TimerCallback(); });
}

// The end of the countdown is taken as proof that the gift is due: the gift is lit without asking
// isDailyReady again.
void DailyRewardComponent::TimerCallback() {
  if (GiftsTransitions::GiftsUITransitions* corner = transitions.get()) corner->EndCheckingForRoulette();
  ActivateButton(NextIndex());
}

// The eighth day, index 7, has its own hero; a skin on any other day is the same one.
HeroType DailyRewardComponent::SkinHeroFor(int index) { return index == 7 ? HeroType::Thanos : HeroType::Leia; }

// Changes the gift in the list itself. An owned hero turns the day into 1 energy, after which the
// rest of the code no longer sees a skin there. Without a save file the hero counts as not owned.
// If no matching avatar or energy gift is found, the icon stays as it was.
void DailyRewardComponent::SetSkinReward(int index) {
  if (index < 0 || index >= static_cast<int>(gifts.size())) return;
  DailyRewardAsset& gift = gifts[static_cast<size_t>(index)];
  const HeroType hero = SkinHeroFor(index);
  const SaveFile* save = SaveFile::Instance();
  const bool owned =
      save && std::find(save->heroSaveSettings.unlockedHeroes.begin(), save->heroSaveSettings.unlockedHeroes.end(),
                        hero) != save->heroSaveSettings.unlockedHeroes.end();
  if (owned) {
    gift.rewardType = DailyRewardType::Energy;
    gift.amount = 1;
    gift.skinPrize = HeroType::None;
    // The gift is of kind Energy itself by now, so it is skipped by address; otherwise it could
    // find itself and keep the skin's icon.
    for (const DailyRewardAsset& other : gifts)
      if (&other != &gift && other.rewardType == DailyRewardType::Energy) {
        gift.icon = other.icon;
        break;
      }
    return;
  }
  gift.skinPrize = hero;
  for (const Avatar& avatar : avatars)
    if (avatar.type == hero) {
      gift.icon = avatar.sprite;
      break;
    }
}

// Chests keep the icon they came with. A skin that SetSkinReward turned into energy keeps its
// borrowed icon in this pass; on the next one it goes through the second branch like any energy
// gift.
void DailyRewardComponent::DressGifts() {
  for (size_t i = 0; i < gifts.size(); ++i) {
    DailyRewardAsset& gift = gifts[i];
    if (gift.rewardType == DailyRewardType::Skin) {
      SetSkinReward(static_cast<int>(i));
    } else if (gift.rewardType != DailyRewardType::Chest) {
      for (const RewardSkin& skin : rewardSkins)
        if (skin.dailyRewardType == gift.rewardType) {
          gift.icon = skin.IconFor(gift.amount, gift.icon);
          break;
        }
    }
  }
}

engine::Routine DailyRewardComponent::SetupRoutine(engine::DateTime time) {
  // Spreads the setup over one frame end for each gift, so 7 gifts wait for 7 of them before
  // anything is drawn. The order after that matters: kinds and icons are settled first, then the
  // row is reset, then the selected and claimed days are marked on top.
  for (size_t i = 0; i < gifts.size(); ++i) co_await engine::EndOfFrame();
  DressGifts();
  co_await engine::NextFrame();
  customizer.CustomizeAllToNormal();
  SetupPanelsAndButtons(time);
  if (GuideStep() == 0)
    if (AnalyticsController* a = Analytics())
      a->LogTutorialSteps(AnalyticsController::TutorialSteps::Open_Daily_Reward);
}

void DailyRewardComponent::SetupRewards(engine::DateTime serverTime) { StartCoroutine(SetupRoutine(serverTime)); }

void DailyRewardComponent::SetupPanelsAndButtons(engine::DateTime time) {
  if (IsDue(time.Ticks(), true)) {
    ActivateButton(NextIndex());
  } else {
    SetActive(bonusButton.get(), false);
    // The day just claimed shows as claimed.
    const int count = static_cast<int>(gifts.size());
    const int next = data.nextGiftID;
    int cell = next - 1;
    // The day claimed last is the one before the next, across the wrap: with 7 gifts, a next id of
    // 3 gives cell 2, and 0 gives cell 6.
    if (cell < 0) cell = count - 1;
    if (count > 0) {
      cell = std::clamp(cell, 0, count - 1);
      customizer.CustomizeSelectedClaimedDay(cell, gifts[static_cast<size_t>(cell)].icon,
                                             gifts[static_cast<size_t>(cell)].rewardType);
    }
  }
  customizer.CustomizeAllToNormalClaimed();
}

void DailyRewardComponent::ActivateButton(int giftId) {
  if (gifts.empty()) return;
  giftId = std::clamp(giftId, 0, static_cast<int>(gifts.size()) - 1);
  // The id is fixed when the listener is set, so the button claims the day that was lit even if
  // nextGiftID changes later.
  if (claimButton) claimButton->onClick.SetListener([this, giftId] { GetGift(giftId); });
  if (doubleClaimButton) {
    doubleClaimButton->gameObject()->SetActive(true);
    if (AdsModel* ads = AdsModel::Instance(); ads && ads->adsService)
      ads->adsService->SetupButton(
          doubleClaimButton.get(), ToString(RewardedPlacement::rv_daily_2x_reward), [this] { GetDoubleGiftForVideo(); },
          [this] { OffDoubleButton(); }, [this] { SwitchDoubleButton(); }, this);
    if (AnalyticsController* a = Analytics()) a->Log_ShowButton_rv_Daily_2x_reward();
  }
  const DailyRewardAsset& gift = gifts[static_cast<size_t>(giftId)];
  // A skin cannot be doubled, so its second button is hidden. This has to follow the block above,
  // which shows the button for any kind of gift.
  if (gift.rewardType == DailyRewardType::Skin && doubleClaimButton) doubleClaimButton->gameObject()->SetActive(false);
  customizer.CustimizeSelectedDay(giftId, gift.icon, gift.amount, gift.rewardType);
  if (giftId > 0) {
    const DailyRewardAsset& before = gifts[static_cast<size_t>(giftId - 1)];
    customizer.CustomizeNormalClaimedDay(giftId - 1, before.icon, before.rewardType);
  }
  if (Menu* menu = Menu::Find()) menu->ActivateBonusButtonOnReady();
  // With a gift lit, the roulette button, pack and timer are taken out of the corner.
  if (GiftsTransitions::GiftsUITransitions* corner = transitions.get()) corner->EndCheckingForRoulette();
}

// Called by the corner when the connection drops: the record is kept and the gift can no longer be
// opened from the bonus button.
void DailyRewardComponent::DisableButtonAndEndChecking() {
  SaveRecord();
  SetActive(bonusButton.get(), false);
}

// During the guide the claim button appears at once; afterwards it comes after claimButtonDelay
// seconds, leaving the doubling offer alone on the panel until then.
void DailyRewardComponent::TurnClaim() {
  if (GuideStep() < 5) {
    SetActive(button(), true);
    return;
  }
  StartCoroutine(ShowClaimLater());
}

engine::Routine DailyRewardComponent::ShowClaimLater() {
  co_await engine::Seconds(claimButtonDelay);
  SetActive(button(), true);
}

// Claims one day: repaint the cells, record the claim through Click, then pay. Paying comes after
// the record, so a claim that could not be written down gives nothing and cannot be repeated for
// profit.
void DailyRewardComponent::GetGift(int id) {
  if (gifts.empty()) return;
  if (GuideStep() > 4 && !HasInet()) {
    if (GameSettingsMenu* side = gameSettingsMenu ? gameSettingsMenu.get() : GameSettingsMenu::Find())
      side->OpenNoInternet();
    return;
  }
  const int count = static_cast<int>(gifts.size());
  id = std::clamp(id, 0, count - 1);
  // A copy, not a reference, so that the reward paid below is the one shown even if DressGifts
  // changes the list in the meantime.
  const DailyRewardAsset gift = gifts[static_cast<size_t>(id)];
  customizer.CustomizeNormalClaimedDay(id, gift.icon, gift.rewardType);
  const int next = id + 1 < count ? id + 1 : 0;
  const DailyRewardAsset& after = gifts[static_cast<size_t>(next)];
  customizer.CustimizeSelectedDay(next, after.icon, after.amount, after.rewardType);
  // An unchanged claim time after Click means that no time was obtained. This relies on ServerTime
  // answering inside Click; an answer that came later would be recorded, but the gift would not be
  // paid.
  const std::uint64_t before = data.lastGiftTime;
  Click();
  if (data.lastGiftTime == before && GuideStep() > 4) return;  // nothing recorded: nothing granted
  SetActive(bonusButton.get(), false);
  if (GuideStep() == 0) {
    if (AnalyticsController* a = Analytics())
      a->LogTutorialSteps(AnalyticsController::TutorialSteps::Claim_Daily_Reward);
    if (Matches::ICustomMenuManager* guide = Guide()) {
      guide->Claim();
      if (Menu* menu = Menu::Find()) menu->EveryBonusBack();
      guide->Turn(true);
      guide->TurnClaim(false, true);
    }
  }
  if (DailyQuestData* quests = DailyQuestData::Instance()) quests->AddStatistic(DailyStatName::takeDailyReward, 1);
  GetReward(gift, false);
  if (AnalyticsController* a = Analytics()) {
    if (gift.rewardType == DailyRewardType::Souls)
      a->LogDailyRewardCurrency(AnalyticsController::Currency::Souls, gift.amount, id + 1);
    if (gift.rewardType == DailyRewardType::Coin)
      a->LogDailyRewardCurrency(AnalyticsController::Currency::Coins, gift.amount, id + 1);
  }
  ShowNextDayButton();
}

// Replaces the two claim buttons with the offer to take the following day's gift for a video.
void DailyRewardComponent::ShowNextDayButton() {
  SetActive(button(), false);
  SetActive(doubleButton(), false);
  if (!nextDayButton) return;
  nextDayButton->gameObject()->SetActive(true);
  if (AdsModel* ads = AdsModel::Instance(); ads && ads->adsService)
    ads->adsService->SetupButton(
        nextDayButton.get(), ToString(RewardedPlacement::rv_daily_nextday_reward), [this] { GetNextGiftForVidio(); },
        [this] { OffNextPrizeAdsButton(); }, [this] { SwitchNextPrizeAdsButton(); }, this);
  if (AnalyticsController* a = Analytics()) a->Log_ShowButton_rv_Daily_Nextday_reward();
}

// Pays a gift into the profile. Doubling applies to counted rewards: 500 coins become 1000, while
// a skin or a chest is the same with or without it.
void DailyRewardComponent::GetReward(const DailyRewardAsset& gift, bool twice) {
  const bool doubles = twice && gift.rewardType != DailyRewardType::Skin && gift.rewardType != DailyRewardType::Chest;
  const int amount = doubles ? gift.amount * 2 : gift.amount;
  if (twice)
    if (AnalyticsController* a = Analytics()) a->Log_rv_Daily_2x_reward();
  PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  switch (gift.rewardType) {
    case DailyRewardType::Coin:
      // With a handler in the scene the amount goes through it, together with its animation;
      // without one it is added to the profile directly and saved. The two ways exclude each
      // other, or the reward would be paid twice. Souls and energy below follow the same pattern.
      if (CoinsHandler* coins = coinReciever ? coinReciever.get() : engine::FindObjectOfType<CoinsHandler>()) {
        coins->AddCoinsAnimation(amount, true, true);
      } else if (profile) {
        profile->points += amount;
        profile->SaveToDefaultPath();
      }
      break;
    case DailyRewardType::Souls:
      if (SoulsHandler* souls = engine::FindObjectOfType<SoulsHandler>()) {
        souls->AddSoulsAnimation(amount, true);
      } else if (profile) {
        profile->souls += amount;
        profile->SaveToDefaultPath();
      }
      break;
    case DailyRewardType::Energy:
      if (EnergyHandler* energy = engine::FindObjectOfType<EnergyHandler>()) {
        energy->AddEnergyRouletteAndDaily(amount);
      } else if (profile) {
        profile->energy += amount;
        profile->SaveToDefaultPath();
      }
      break;
    case DailyRewardType::Skin: {
      SaveFile* save = SaveFile::Instance();
      if (!save || gift.skinPrize == HeroType::None) break;
      std::vector<HeroType>& unlocked = save->heroSaveSettings.unlockedHeroes;
      // Ownership is tested again at the moment of payment, because the hero may have been
      // unlocked by other means since the gifts were dressed. This keeps the list free of
      // duplicates.
      if (std::find(unlocked.begin(), unlocked.end(), gift.skinPrize) != unlocked.end()) {
        engine::Log::Info("Daily gift: " + EnumName(gift.skinPrize) + " is unlocked already; nothing granted twice");
        break;
      }
      unlocked.push_back(gift.skinPrize);
      // A hero won here also becomes the selected one, and both changes go into the same save.
      save->heroSaveSettings.selectedHero = gift.skinPrize;
      save->Save();
      if (AnalyticsController* a = Analytics())
        a->LogGetCharacter(AnalyticsController::CharacterSource::Daily, EnumName(gift.skinPrize));
      break;
    }
    case DailyRewardType::Chest:
      break;
  }
}

void DailyRewardComponent::GetDoubleGiftForVideo() {
  if (GuideStep() > 4 && !HasInet()) {
    if (GameSettingsMenu* side = gameSettingsMenu ? gameSettingsMenu.get() : GameSettingsMenu::Find())
      side->OpenNoInternet();
    return;
  }
  // The button is hidden and stripped of its listeners before the video starts, so a second press
  // cannot request a second one. The gift itself is paid in CallbackDouble.
  SwitchDoubleButton();
  OffDoubleButton();
  if (AdsModel* ads = AdsModel::Instance())
    ads->ShowVideoForReward([this] { CallbackDouble(); }, RewardedPlacement::rv_daily_2x_reward);
}

// Follows the same order as GetGift but takes the day from NextIndex when the video ends, and logs
// the doubled amount as income from an ad.
void DailyRewardComponent::CallbackDouble() {
  if (gifts.empty()) return;
  const int count = static_cast<int>(gifts.size());
  const int id = NextIndex();
  const DailyRewardAsset gift = gifts[static_cast<size_t>(id)];
  customizer.CustomizeNormalClaimedDay(id, gift.icon, gift.rewardType);
  const int next = id + 1 < count ? id + 1 : 0;
  customizer.CustimizeSelectedDay(next, gifts[static_cast<size_t>(next)].icon, gifts[static_cast<size_t>(next)].amount,
                                  gifts[static_cast<size_t>(next)].rewardType);
  // The doubled gift is granted only once its claim time is recorded.
  const std::uint64_t before = data.lastGiftTime;
  const int beforeId = data.nextGiftID;
  Click();
  // Either a new claim time or a new id counts as recorded, and unlike in GetGift the test also
  // holds during the guide.
  if (data.lastGiftTime == before && data.nextGiftID == beforeId) return;
  SetActive(bonusButton.get(), false);
  GetReward(gift, true);
  if (AnalyticsController* a = Analytics()) {
    if (gift.rewardType == DailyRewardType::Souls)
      a->LogCurrencyFromAd(AnalyticsController::Currency::Souls, gift.amount * 2,
                           AnalyticsController::AdvertisementPlacementID::rewardedVideo);
    if (gift.rewardType == DailyRewardType::Coin)
      a->LogCurrencyFromAd(AnalyticsController::Currency::Coins, gift.amount * 2,
                           AnalyticsController::AdvertisementPlacementID::rewardedVideo);
  }
  ShowNextDayButton();
}

void DailyRewardComponent::GetNextGiftForVidio() {
  if (AdsModel* ads = AdsModel::Instance())
    ads->ShowVideoForReward([this] { CallbackNext(); }, RewardedPlacement::rv_daily_nextday_reward);
}

// The claim before this one has already advanced the id, so NextIndex is the following day. The
// wait is not tested on this path; the claim is recorded like any other, and the countdown starts
// anew from it.
void DailyRewardComponent::CallbackNext() {
  GetGift(NextIndex());
  if (Menu* menu = Menu::Find()) menu->EveryBonusBack();
  if (AnalyticsController* a = Analytics()) a->Log_rv_Daily_Nextday_reward();
}

void DailyRewardComponent::SwitchNextPrizeAdsButton() { SetActive(adsButton(), true); }

void DailyRewardComponent::OffNextPrizeAdsButton() {
  SetActive(adsButton(), true);
  if (nextDayButton) nextDayButton->onClick.RemoveAllListeners();
}

// Hides the button and does not toggle it; ActivateButton is what brings it back for the next
// gift.
void DailyRewardComponent::SwitchDoubleButton() { SetActive(doubleButton(), false); }

void DailyRewardComponent::OffDoubleButton() {
  if (!doubleClaimButton) return;
  doubleClaimButton->setInteractable(false);
  doubleClaimButton->onClick.RemoveAllListeners();
}

}  // namespace DailyReward

// ---------------------------------------------------------------------------------------------
// The gift corner

namespace GiftsTransitions {

void GiftsUITransitions::Awake() {
  if (!mainMenu) mainMenu = Menu::Find();
  // Menu, roulette and daily panel each get a pointer back to this corner. The daily panel asks
  // its readiness through that pointer.
  if (Menu* menu = mainMenu.get()) menu->transitions = this;
  if (!gameSettingsMenu) gameSettingsMenu = GameSettingsMenu::Find();
  if (roulette) roulette->transitions = this;
  if (DailyReward::DailyRewardComponent* daily = rewardComponent_.get()) daily->transitions = this;
  SetActive(slidePlane.get(), false);
  // A pack that ended, was bought or went without internet: the corner looks again.
  Offers::Pack::onBuyPack.Add(this, &GiftsUITransitions::OnBuyPack);

  PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  if (profile && profile->winCountForAds > 0 && !profile->firstOfferShown) StartCoroutine(FirstOffer());
  // Entering the menu moves the guide on: 0 becomes 1, and further down 3 becomes 5, which ends
  // the guide and skips 4. Each step is saved before the guide or the menu reacts, and one visit
  // cannot take both, since 1 is not 3.
  if (profile && profile->customMenu == 0) {
    profile->customMenu = 1;
    profile->SaveToDefaultPath();
    if (Matches::ICustomMenuManager* guide = Guide()) {
      guide->Turn(true);
      guide->TurnClaim(true, false);
    }
  }
  if (profile && profile->customMenu == 3) {
    profile->customMenu = 5;
    profile->SaveToDefaultPath();
    if (GameSettingsMenu* side = gameSettingsMenu.get()) side->SetButtons();
    if (AnalyticsController* a = Analytics()) a->LogTutorialStep(AnalyticsController::TutorialStatus::Complete, -2);
    if (Menu* menu = mainMenu.get()) menu->ShowStoryArrows();
  }
  const std::string path = Paths::RouletteTimeAssetPath() + RoulletteTimeAsset::kName + ".json";
  std::error_code error;
  // On a first start the defaults are written out, so that the load below finds a file.
  if (!std::filesystem::exists(path, error)) {
    _data = RoulletteTimeAsset{};
    SaveGiftScript();
  }
  LoadGiftScript();
  currentAnimator = roulette ? roulette->gameObject()->GetComponent<engine::Animator>() : nullptr;
  if (times.rouletteTimes.empty())
    engine::Log::Warning("Gift corner: the list of free-spin waits is empty; every spin is due at once");
}

// The search result is kept, so the scene is searched once. While nothing has been found, the next
// call searches again.
IPackTeaser* GiftsUITransitions::Packs() {
  if (!packTransition) packTransition = engine::FindObjectOfType<IPackTeaser>(true);
  return packTransition;
}

bool GiftsUITransitions::Online() const { return HasInet(); }

engine::Routine GiftsUITransitions::FirstOffer() {
  co_await engine::Seconds(1.5f);
  const Offers::ICustomOffer* offer = engine::FindObjectOfType<Offers::ICustomOffer>();
  // Leaves before the offer is marked as shown, so a banner that is in the way merely postpones it
  // to the next time the menu opens.
  if (offer && offer->BannerShowing()) co_return;
  if (PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance()) {
    profile->firstOfferShown = true;
    profile->SaveToDefaultPath();
  }
  if (IPackTeaser* packs = Packs()) {
    packs->ShowStarterBanner(true);
    packs->ShowStarterBanner();
    // The corner looks again (outside this routine, which the look stops), so that the pack's
    // button stands in it once its banner is closed.
    Invoke("rearrange", 0, [this] { OnBuyPack(); });
  }
}

void GiftsUITransitions::Start() { StartCoroutine(StartRoutine()); }

engine::Routine GiftsUITransitions::StartRoutine() {
  // Offline, the login might not come for a long time, so this path waits one frame and not for
  // the login.
  if (GuideStep() <= 4 || !Online())
    co_await engine::NextFrame();
  else
    co_await engine::Until([this] { return timeManager.IsLoginIn(); });
  if (GuideStep() == 3)
    if (Matches::ICustomMenuManager* guide = Guide()) guide->Turn(true);
}

// isShown means that the lost connection is being shown. It makes the shutdown below run once per
// loss and not in every frame, and it stays set until a new check has confirmed the login.
void GiftsUITransitions::Update() {
  if (GuideStep() < 5) return;
  DailyReward::DailyRewardComponent* daily = rewardComponent_.get();
  if (!isShown && !Online()) {
    StopAllCoroutines();
    EndCheckingForRoulette();
    if (daily) daily->DisableButtonAndEndChecking();
    isShown = true;
    SetActive(ConnectionAnimation.get(), true);
  } else if (isShown && Online() && daily && !daily->isStartProcessRunning) {
    // The flag is cleared in the callback and not here, because the check can take many frames. If
    // the login is gone again by then, the flag stays set and a later frame tries once more.
    daily->StartWithDalay([this] {
      if (timeManager.IsLoginIn()) {
        isShown = false;
        SetActive(ConnectionAnimation.get(), false);
      }
    });
  }
}

// Only the loss of focus is handled. On return the daily panel runs its own check, and that passes
// the time back here if no gift is due.
void GiftsUITransitions::OnApplicationFocus(bool focus) {
  if (focus || GuideStep() < 5) return;
  StopAllCoroutines();
  SaveGiftScript();
}

void GiftsUITransitions::OnDestroy() {
  Offers::Pack::onBuyPack.RemoveAll(this);
  SaveGiftScript();
  // The menu's pointer is cleared only while it still points here, so a newer corner that has
  // registered itself is not cut off.
  if (Menu* menu = mainMenu.get(); menu && menu->transitions == this) menu->transitions = nullptr;
}

void GiftsUITransitions::SaveGiftScript() { GiftsTransitions::SaveGiftScript(_data); }

void GiftsUITransitions::LoadGiftScript() { _data = GiftsTransitions::LoadGiftScript(); }

// Needs the wait to be over and at least 2 counted matches. The callback goes to the test of time
// alone, before the matches are considered, which is why ResetTimerAsset tests the count for
// itself. The clock is mended first, so this question can write the daily record.
bool GiftsUITransitions::isDailyReady(std::uint64_t ticks, std::function<void()> callback) {
  DailyReward::DailyRewardComponent* daily = rewardComponent_.get();
  if (!daily) return false;
  const auto now = static_cast<std::int64_t>(ticks);
  daily->MendClock(now);
  const bool time =
      rewardReadiness.isReady(now, daily->data.lastGiftTime, daily->HoursToNextGift, RewardTimeType::InHours, callback);
  return time && MatchCount() > 1;
}

bool GiftsUITransitions::isReadyRoulette(std::int64_t timeToCheck) {
  if (RewardReadiness::MendClockSetBack(_data.lastGiftTime, timeToCheck)) {
    engine::Log::Warning("Gift corner: the clock is before the last free spin; the spin time becomes now");
    SaveGiftScript();
  }
  const bool time =
      rewardReadiness.isReady(timeToCheck, _data.lastGiftTime, CurrentWaitMinutes(), RewardTimeType::InMinutes);
  // A spin needs 1 match where the daily gift needs 2. At guide step 1 it needs none, so the
  // roulette can be offered to a player who has not played yet.
  return time && (GuideStep() == 1 || MatchCount() >= 1);
}

// Reached from the daily panel once it has found no gift due, so the choice left is between the
// free spin and its countdown.
void GiftsUITransitions::SetCurrentTime(engine::DateTime timeToSet) {
  const std::int64_t t = timeToSet.Ticks();
  if (isReadyRoulette(t)) {
    ActivateRouletteButton(t);
  } else {
    ShowPack();
    StartTimer(t);
  }
}

// One place in the corner serves three things, in this order: starter pack, master pack, free-spin
// timer. The timer stays out of sight behind a pack, but its countdown runs all the same.
void GiftsUITransitions::ShowPack() {
  IPackTeaser* packs = Packs();
  if (packs && packs->IsStarter()) {
    packs->ShowStarter();
    SetActive(rouletteTimerHolder.get(), false);
  } else if (packs && packs->IsMaster()) {
    packs->ShowMaster();
    SetActive(rouletteTimerHolder.get(), false);
  } else if (MatchCount() > 0) {
    SetActive(rouletteTimerHolder.get(), true);
  }
}

void GiftsUITransitions::HidePack() {
  if (IPackTeaser* packs = Packs()) {
    if (packs->IsStarter())
      packs->HideStarter();
    else if (packs->IsMaster())
      packs->HideMaster();
  }
  SetActive(rouletteTimerHolder.get(), false);
}

// Visibility and the press handler are set separately. Setting the listener replaces the earlier
// one, so repeated calls do not open the plane twice on one press.
void GiftsUITransitions::SetRouletteButton(bool shown, bool handler) {
  engine::Button* button = rouletteButton.get();
  if (!button) return;
  button->gameObject()->SetActive(shown);
  if (handler)
    button->onClick.SetListener([this] { ActivateSlidePlane(true); });
  else
    button->onClick.RemoveAllListeners();
}

void GiftsUITransitions::StartTimer(std::int64_t t) {
  const auto ticks = static_cast<std::uint64_t>(t);
  if (!isDailyReady(ticks, [this, ticks] { ResetTimerAsset(ticks); }) && !isReadyRoulette(t)) ShowPack();
  if (rouletteButton) rouletteButton->gameObject()->SetActive(false);
  const float minutes = CurrentWaitMinutes();
  if (IRewardReminders* reminders = Reminders()) reminders->RouletteReady(static_cast<int>(std::ceil(minutes)));
  // When the wait ends the button is not shown from here. The daily panel is asked for a new
  // check, and its answer returns through SetCurrentTime, so a daily gift that came due meanwhile
  // still goes first. The reference is tested at that moment, in case the panel is gone.
  engine::Ref<DailyReward::DailyRewardComponent> daily = rewardComponent_;
  rewardTimer.StartTimer(this, t, _data.lastGiftTime, minutes, RewardTimeType::InMinutes, timer.get(), [daily] {
    if (DailyReward::DailyRewardComponent* d = daily.get()) d->StartWithDalay();
  });
}

void GiftsUITransitions::ActivateRouletteButton(std::int64_t t) {
  // The daily gift is asked about with an empty callback on purpose: with ResetTimerAsset in its
  // place this method would be called again from inside its own test.
  if (!isReadyRoulette(t) || isDailyReady(static_cast<std::uint64_t>(t), {})) return;
  HidePack();
  SetRouletteButton(true, true);
}

// A due daily gift also refreshes the free spin: the wait returns to the first entry and a last
// time of 0 lies far enough back for the spin to be due once the gift is claimed.
// EndCheckingForRoulette then saves this.
void GiftsUITransitions::ResetTimerAsset(std::uint64_t ticks) {
  if (MatchCount() > 1) {
    _data.currentUsedTimeID = 0;
    _data.lastGiftTime = 0;
  }
  ActivateRouletteButton(static_cast<std::int64_t>(ticks));
  EndCheckingForRoulette();
}

// Empties the corner and saves the record. Countdowns already running are not stopped here;
// callers that need that do it themselves.
void GiftsUITransitions::EndCheckingForRoulette() {
  HidePack();
  SetRouletteButton(false, false);
  SaveGiftScript();
}

void GiftsUITransitions::ActivateSlidePlane(bool isActivate) {
  if (isActivate) {
    if (GuideStep() > 4 && !Online()) {
      if (GameSettingsMenu* side = gameSettingsMenu.get()) side->OpenNoInternet();
      return;
    }
    // The table is prepared before the routine starts, because that routine sets it spinning a few
    // frames later.
    if (roulette) roulette->table.AwakeTable(*this);
    SetRouletteButton(false, false);
    StartCoroutine(OpenRoutine());
    // Off and then on again, so that the plane counts as newly activated even if it was still on
    // from an earlier opening.
    SetActive(slidePlane.get(), false);
    if (AudioManager* audio = AudioManager::instance) audio->SlidePlane();
    SetActive(slidePlane.get(), true);
    if (roulette) roulette->isBannerActive = true;
    return;
  }
  SetRouletteButton(false, false);
  // Undoes what OpenRoutine did to the button, so that it can be pressed when it is next shown.
  if (rouletteButton) rouletteButton->setInteractable(true);
  // The plane slides away: with no slide-out clip of its own it is switched off.
  SetActive(slidePlane.get(), false);
  if (AudioManager* audio = AudioManager::instance) audio->SlidePlane();
  if (currentAnimator) currentAnimator->SetTrigger(hashDeact);
  isRouletteActive = false;
  if (Menu* menu = mainMenu.get()) menu->SlideSideButtonsAround(true);
  if (roulette) roulette->isBannerActive = false;
}

// Opens the roulette over several frames: lock the button and move the side buttons away, then
// spin, then record the spin.
engine::Routine GiftsUITransitions::OpenRoutine() {
  co_await engine::NextFrame();
  isRouletteActive = true;
  if (rouletteButton) {
    rouletteButton->setInteractable(false);
    rouletteButton->onClick.RemoveAllListeners();
  }
  if (Menu* menu = mainMenu.get()) menu->SlideSideButtonsAround(false);
  if (currentAnimator) currentAnimator->SetTrigger(hashAct);
  co_await engine::NextFrame();
  if (roulette) roulette->Spine();
  co_await engine::NextFrame();
  // Has to stay behind the last wait: it stops this component's coroutines, this one included, so
  // a wait added after it would not be resumed.
  TimeRegistration();
  if (GuideStep() > 4)
    if (AnalyticsController* a = Analytics())
      a->LogLobbyPress(AnalyticsController::Lobby_Button::Surprise, false, AnalyticsController::SurpriseType::Roulette);
}

void GiftsUITransitions::TimeRegistration() {
  engine::DateTime time;
  if (!CheckTime(timeManager, time)) return;
  const int count = static_cast<int>(times.rouletteTimes.size());
  // An index outside the list is brought back into it; the ladder then climbs by one.
  _data.nextID = count > 0 ? std::clamp(_data.nextID, 0, count - 1) : 0;
  // Each spin makes the next wait one entry later in the list, until the last entry repeats. With
  // 3 waits, an id of 0 becomes 1, then 2, and stays 2; a saved -1 is clamped to 0 and becomes 1.
  // With an empty list it stays 0.
  if (_data.nextID < count - 1) ++_data.nextID;
  _data.currentUsedTimeID = _data.nextID;
  _data.lastGiftTime = static_cast<std::uint64_t>(time.Ticks());
  SaveGiftScript();
  // Old routines go first, because the new countdown runs on this same component and would be
  // stopped along with them.
  StopAllCoroutines();
  StartTimer(time.Ticks());
}

// Stops the corner's own countdown and leaves the redrawing to the daily check, which decides
// afresh between gift, spin, pack and timer.
void GiftsUITransitions::OnBuyPack() {
  StopAllCoroutines();
  if (DailyReward::DailyRewardComponent* daily = rewardComponent_.get()) daily->StartWithDalay();
}

}  // namespace GiftsTransitions

}  // namespace Brawler
