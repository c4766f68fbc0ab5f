/*
 * Works out whether timed gifts are due, counts down to those that are not, and paints the cells
 * of a daily gift banner. ButtonTransitions loads the saved gift times and asks a
 * TimeManager-based checker for the daily gift, then one for the roulette; a checker either shows
 * its button or hides it and starts a countdown. Separately, DailyBannerCustomizer::SetupGifts
 * writes the final icon, and for skins the hero or its substitute, into the table's gifts, and
 * only then paints the cells from them. The looks change just the fields they name, so the claimed
 * ones build on text left by an earlier look.
 */
#include "screens/DailyBanner.h"

#include <algorithm>
#include <cmath>

#include "foundation/EnumNames.h"
#include "foundation/LocalizationLoader.h"
#include "foundation/SaveFile.h"
#include "platform/ui/RectTransform.h"
#include "rewards/RewardTimer.h"

namespace Brawler::ROREZ {

using DailyReward::DailyRewardType;
using DailyReward::Day;

namespace {

// Accepts null, so callers can pass unset references and empty lookups straight through.
void SetActive(engine::GameObject* object, bool on) {
  if (object) object->SetActive(on);
}

constexpr engine::Color kWhite = engine::Color::white();
constexpr engine::Color kGrey = engine::Color::gray();

void SetColor(engine::Graphic* g, engine::Color color) {
  if (g) g->setColor(color);
}

// Skin pictures sit 20 units lower than other icons (-25 against -5). An unselected icon keeps
// whatever size it already has.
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

// --- The countdowns ---------------------------------------------------------------------------

namespace Managers {

void TimeVisualization::SetText(float secondsLeft) const {
  if (engine::Text* text = TimeText.get()) text->setText(RewardTimer::Format(secondsLeft));
}

// The old countdown is stopped first; otherwise two routines would write to the same text in turn.
void TimeManager::SetTimer(std::uint64_t lastGiftTime, float secondsForNext) {
  if (running) StopCoroutine(running);
  running = StartCoroutine(Countdown(checker.SecondsLeft(lastGiftTime, secondsForNext)));
}

// Takes a second off before each display, so a wait of 3 shows 2 first. Elapsed time is counted in
// one-second waits; the clock is not read again while it runs.
engine::Routine TimeManager::Countdown(float secondsLeft) {
  counting = true;
  const float rounded = std::nearbyint(secondsLeft);
  // Converting NaN or infinity to an integer is undefined, so such input becomes -1 and the loop
  // body never runs.
  const long long seconds = std::isfinite(rounded) ? static_cast<long long>(rounded) : -1;
  for (long long i = 0; i <= seconds; ++i) {
    secondsLeft -= 1.0f;
    timeVisualization.SetText(secondsLeft);
    co_await engine::Seconds(1.0f);
  }
  counting = false;
}

// The wait is in minutes for both the readiness test and the countdown, although SetTimer calls
// its parameter secondsForNext.
bool TimeManager::Check(engine::GameObject* button, std::uint64_t lastGiftTime, float minutes) {
  if (checker.IsReady(lastGiftTime, minutes)) {
    SetActive(button, true);
    return true;
  }
  SetTimer(lastGiftTime, minutes);
  SetActive(button, false);
  return false;
}

}  // namespace Managers

// --- The gift table ---------------------------------------------------------------------------

namespace Daily {

// The first entry of the type wins. The pointer refers into the skins vector, so it must not be
// kept across a change to that vector; null means the type has no entry.
const Skins::Skin* Skins::DailyGiftSkin::SkinOf(DailyRewardType type) const {
  for (const Skin& skin : skins)
    if (skin.dailyRewardType == type) return &skin;
  return nullptr;
}

// Rewrites the gift in place. Once an owned hero has turned it into energy, its type is no longer
// Skin, so a later SetupGifts run sends it to SetIcon instead. The choice uses the gift's own
// index field, not its position in the table.
void DailyGiftCustomizer::SetSkinReward(const Skins::DailyGiftSkin& skins, Gifts::DailyGift& gift) {
  const HeroType hero = gift.index == 7 ? HeroType::Bruiser : HeroType::Robot;
  const SaveFile* save = SaveFile::Instance();
  // Without a loaded save the hero counts as not owned and the skin stays on offer.
  const bool owned =
      save && std::find(save->heroSaveSettings.unlockedHeroes.begin(), save->heroSaveSettings.unlockedHeroes.end(),
                        hero) != save->heroSaveSettings.unlockedHeroes.end();
  if (owned) {
    gift.type = DailyRewardType::Energy;
    gift.amount = 1;
    if (const Skins::Skin* energy = skins.SkinOf(DailyRewardType::Energy)) gift.icon = energy->slightly;
    gift.skinPrize = HeroType::None;
    return;
  }
  gift.skinPrize = hero;
  // The first matching avatar supplies the picture; with no match the gift keeps its previous
  // icon.
  for (const Skins::Avatar& avatar : skins.avatars)
    if (avatar.type == hero) {
      gift.icon = avatar.sprite;
      break;
    }
}

// A type without a skin entry leaves the icon as it was.
void DailyGiftCustomizer::SetIcon(const Skins::DailyGiftSkin& skins, Gifts::DailyGift& gift) {
  if (const Skins::Skin* skin = skins.SkinOf(gift.type)) gift.icon = skin->IconFor(gift.amount, gift.icon);
}

// --- The banner's looks -----------------------------------------------------------------------

namespace Banner {

// The index is zero-based, so cell 0 reads as day 1.
std::string DayText(int index) {
  return LocalizationLoader::GetString(LocalizationString::Day) + " " + std::to_string(index + 1);
}

// The coin limit is inclusive: 500 gives coin2, 501 gives coin3.
engine::GameObject* ActiveWindowEffects::GetTypedSpriteRendererAW(DailyRewardType type, int amount) const {
  switch (type) {
    case DailyRewardType::Energy:
      return blood.get();
    case DailyRewardType::Souls:
      return souls.get();
    case DailyRewardType::Coin:
      return amount <= 500 ? coin2.get() : coin3.get();
    default:
      return nullptr;
  }
}

// Sets the colours back to white as well as the sprites, so a cell greyed by a claimed look
// recovers fully when it is painted again.
void SkinningDay::SkinTheDay(Day& day, const BannerWindows& w, const Gifts::DailyGift& gift, int index) const {
  // The frame.
  SetActive(day.normal.get(), true);
  SetActive(day.selected.get(), false);
  if (day.rewardNormal) day.rewardNormal->setSpritePath(day.isChestDay ? w.normalLastSprite : w.normalSprite);
  // The texts.
  if (day.rewardAmountNormal) {
    day.rewardAmountNormal->setText("x" + std::to_string(gift.amount));
    SetColor(day.rewardAmountNormal.get(), kWhite);
  }
  if (day.dayNormal) {
    day.dayNormal->gameObject()->SetActive(true);
    day.dayNormal->setText(DayText(index));
  }
  // The layout.
  if (day.rewardNormalIcon) {
    day.rewardNormalIcon->setSpritePath(gift.icon);
    SetColor(day.rewardNormalIcon.get(), kWhite);
  }
  // A skin gift hides its amount window, though the amount text behind it is still filled in.
  SetActive(day.normalTextMiniWindow.get(), gift.type != DailyRewardType::Skin);
  PlaceIcon(day.rewardNormalIcon.get(), gift.type, false);
}

// Mirrors the normal look on the selected set of widgets, and swaps which of the two frames is
// visible.
void SkinningSelectedDay::SkinTheSelectedDay(Day& day, const BannerWindows& w, const Gifts::DailyGift& gift,
                                             int index) const {
  SetActive(day.selected.get(), true);
  SetActive(day.normal.get(), false);
  if (day.rewardSelected) day.rewardSelected->setSpritePath(day.isChestDay ? w.selectedLastSprite : w.selectedSprite);
  if (day.rewardAmountSelected) {
    day.rewardAmountSelected->setText("x" + std::to_string(gift.amount));
    SetColor(day.rewardAmountSelected.get(), kWhite);
  }
  if (day.daySelected) {
    day.daySelected->gameObject()->SetActive(true);
    day.daySelected->setText(DayText(index));
    // Just the chest day has its day text forced to white here; other days keep the colour they
    // had.
    if (day.isChestDay) SetColor(day.daySelected.get(), kWhite);
  }
  if (day.rewardSelectedIcon) {
    day.rewardSelectedIcon->setSpritePath(gift.icon);
    SetColor(day.rewardSelectedIcon.get(), kWhite);
  }
  SetActive(day.selectedTextMiniWindow.get(), gift.type != DailyRewardType::Skin);
  PlaceIcon(day.rewardSelectedIcon.get(), gift.type, true);
  // Started last, once the selected frame is active and filled; the claimed selected look does not
  // start it.
  day.StartRoutine();
}

// Takes no index because it writes neither the day nor the amount text. Both must already be there
// from SkinningDay, or the cell shows whatever text it held before. Chest days get the same
// claimed sprite as the rest.
void SkinningClaimedDay::SkinTheDay(Day& day, const BannerWindows& w, const Gifts::DailyGift& gift) const {
  SetActive(day.normal.get(), true);
  SetActive(day.selected.get(), false);
  if (day.rewardNormal) day.rewardNormal->setSpritePath(w.claimedNormalSprite);
  // Only the amount greys; the day text stays.
  SetColor(day.rewardAmountNormal.get(), kGrey);
  if (day.rewardNormalIcon) {
    day.rewardNormalIcon->setSpritePath(gift.icon);
    SetColor(day.rewardNormalIcon.get(), kGrey);
  }
  SetActive(day.normalTextMiniWindow.get(), gift.type != DailyRewardType::Skin);
  PlaceIcon(day.rewardNormalIcon.get(), gift.type, false);
}

// Relies on SkinTheSelectedDay having filled the selected texts, since it only greys the amount
// and replaces the sprites.
void SkinningClaimedSelectedDay::SkinTheSelectedClaimedDay(Day& day, const BannerWindows& w,
                                                           const Gifts::DailyGift& gift) const {
  SetActive(day.selected.get(), true);
  SetActive(day.normal.get(), false);
  if (day.rewardSelected) day.rewardSelected->setSpritePath(w.claimedSelectedSprite);
  SetColor(day.rewardAmountSelected.get(), kGrey);
  if (day.rewardSelectedIcon) {
    day.rewardSelectedIcon->setSpritePath(gift.icon);
    SetColor(day.rewardSelectedIcon.get(), kGrey);
  }
  SetActive(day.selectedTextMiniWindow.get(), gift.type != DailyRewardType::Skin);
  PlaceIcon(day.rewardSelectedIcon.get(), gift.type, true);
}

void SkinningActiveWindow::CustomizeActiveWindow(const BannerWindows& w, const Gifts::DailyGift& gift,
                                                 int index) const {
  // All effects go off first, so the one belonging to a previously previewed gift cannot stay
  // visible beside the new one.
  for (engine::GameObject* effect : {w.coin2.get(), w.coin3.get(), w.souls.get(), w.blood.get(), w.skinAnimation.get()})
    SetActive(effect, false);
  if (w.activeWindow) w.activeWindow->setSpritePath(w.selectedSprite);
  if (w.activeWindowRewardIcon) w.activeWindowRewardIcon->setSpritePath(gift.icon);
  if (w.activeWindowDayText) w.activeWindowDayText->setText(DayText(index));
  // Skins and chests are shown as a picture, while energy, souls and coins hide the icon and show
  // an effect object instead. A skin gets both its picture and the skin animation.
  const bool picture = gift.type == DailyRewardType::Skin || gift.type == DailyRewardType::Chest;
  if (w.activeWindowRewardIcon) w.activeWindowRewardIcon->setEnabled(picture);
  if (gift.type == DailyRewardType::Skin) SetActive(w.skinAnimation.get(), true);
  if (!picture) SetActive(w.GetTypedSpriteRendererAW(gift.type, gift.amount), true);
}

// Null means either an index out of range or an unset reference in days, so callers need one test
// for both.
Day* DailyBannerCustomizer::DayAt(int index) const {
  if (index < 0 || index >= static_cast<int>(days.size())) return nullptr;
  return days[static_cast<size_t>(index)].get();
}

// The table is held by reference across every suspension: it must outlive the routine, and its
// gifts vector must not grow or shrink meanwhile, or the loop's iterators become invalid.
engine::Routine DailyBannerCustomizer::SetupGifts(DailyTable& table) {
  co_await engine::Seconds(1.0f);
  for (Gifts::DailyGift& gift : table.gifts) {
    if (gift.type == DailyRewardType::Skin)
      DailyGiftCustomizer::SetSkinReward(table.skins, gift);
    else
      DailyGiftCustomizer::SetIcon(table.skins, gift);
    co_await engine::EndOfFrame();
  }
  co_await engine::NextFrame();
  // Has to follow the loop, because the cells copy each gift's icon, type and amount as they stand
  // at this moment.
  SkinningAllWindowsToNormalDay(table.gifts);
}

// Gifts without a cell are skipped, and cells beyond the last gift keep their current look.
void DailyBannerCustomizer::SkinningAllWindowsToNormalDay(const std::vector<Gifts::DailyGift>& gifts) {
  for (int i = 0; i < static_cast<int>(gifts.size()); ++i)
    if (Day* day = DayAt(i)) normal.SkinTheDay(*day, windows, gifts[static_cast<size_t>(i)], i);
}

// With nextGiftIndex 4 and giftsCount 7 the guard holds (1 < 4 < 6) and cells 0, 1 and 2 turn
// claimed. The loop also checks the vector's size, as giftsCount is a separate number from the
// caller.
void DailyBannerCustomizer::SkinningAllToClaimed(int nextGiftIndex, int giftsCount,
                                                 const std::vector<Gifts::DailyGift>& gifts) {
  if (!(1 < nextGiftIndex && nextGiftIndex < giftsCount - 1)) return;
  for (int i = 0; i <= nextGiftIndex - 2 && i < static_cast<int>(gifts.size()); ++i)
    if (Day* day = DayAt(i)) claimed.SkinTheDay(*day, windows, gifts[static_cast<size_t>(i)]);
}

}  // namespace Banner

}  // namespace Daily

// --- The older corner -------------------------------------------------------------------------

void ButtonTransitions::Start() {
  // The recorder points at this component's own member, so the pointer is good only while the
  // component lives at the same address.
  timeEventRecorder.manager = &assetManager;
  assetManager.CreateAsset();
  Check();
}

void ButtonTransitions::Check() {
  const Daily::DailyAsset& record = assetManager.Load();
  Daily::DailyRewardChecker* daily = dailyRewardChecker.get();
  // A due daily gift ends the check here, leaving the roulette button and timer in their present
  // state. If it is not due, the call has already hidden the daily button and started its
  // countdown. Without a daily checker, control goes straight to the roulette.
  if (daily && daily->IsDailyRewardReady(DailyButton.get(), record.dailyLastGiftTime, 15)) return;
  if (Daily::RouletteChecker* roulette = rouletteChecker.get()) {
    const bool due = roulette->IsRouletteReady(RouletteButton.get(), record.rouletteLastGiftTime, 5);
    // The timer is the button's opposite: IsRouletteReady has just shown or hidden the button, so
    // one of the two is visible when both are set.
    SetActive(RouletteTimer.get(), !due);
  }
}

}  // namespace Brawler::ROREZ
