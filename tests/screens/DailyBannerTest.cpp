// The older daily banner family on objects built in code, on a clock of the test's own: the start
// check of ButtonTransitions, readiness without a margin, the countdown text, the recording
// operations, the record written byte for byte and a damaged one set aside, the skin choice and the
// cells' looks.
#include <gtest/gtest.h>

#include <filesystem>

#include "FoundationTest.h"
#include "foundation/SaveFile.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/TimeSpan.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "screens/DailyBanner.h"

namespace Brawler::test {
namespace {

using DailyReward::DailyRewardType;
using ROREZ::ButtonTransitions;
using ROREZ::Daily::DailyAsset;
using ROREZ::Daily::Gifts::DailyGift;
using ROREZ::Time::TimeChecker;

// Exercises the daily banner classes on scene objects built by hand, with the static clock hook
// replaced by the fixture's own tick value. Records go through the real save files under the
// fixture's folder: a test writes one, runs the code, then loads it back. Two kinds of time stay
// apart here. Readiness and stamps follow the replaced clock, while running countdowns follow the
// seconds passed to engine.Frame, so moving one does not move the other.
constexpr std::int64_t kMinute = engine::TimeSpan::TicksPerMinute;
// In ticks of 100 nanoseconds, so 10,000,000 make one second and offsets in these tests can be
// added and subtracted as plain integers.
constexpr std::int64_t kNow = 639'000'000'000'000'000;  // a fixed moment of the local clock

// Owns the test clock and the wiring of the start check's objects. The hook is static and so
// outlives a single test, which is why it is set and cleared around each one.
class DailyBannerTest : public FoundationTest {
 protected:
  void SetUp() override {
    // The lambda reads the member at every call, so a test moves time by assigning to now, without
    // installing the hook again.
    TimeChecker::clock = [this] { return now; };
  }
  // The hook holds a pointer to this fixture, which is destroyed after the test; left in place, a
  // later call would read freed memory.
  void TearDown() override { TimeChecker::clock = nullptr; }
  void Write(const DailyAsset& record) { ROREZ::Daily::Path::DailySaveAndLoad().Save(record); }
  // Builds the corner with its references filled in but leaves it inactive, so the caller decides
  // when its start check runs. The checkers and buttons sit on objects of their own, not on the
  // corner's.
  ButtonTransitions* MakeTransitions() {
    auto* object = engine::GameObject::Create("Corner");
    // Must come before AddComponent: on an active object the component could start while its
    // references are still empty.
    object->SetActive(false);
    auto* t = object->AddComponent<ButtonTransitions>();
    t->dailyRewardChecker = engine::GameObject::Create("Daily")->AddComponent<ROREZ::Daily::DailyRewardChecker>();
    t->dailyRewardChecker->timeVisualization.TimeText =
        engine::GameObject::Create("DailyText")->AddComponent<engine::Text>();
    t->rouletteChecker = engine::GameObject::Create("Roulette")->AddComponent<ROREZ::Daily::RouletteChecker>();
    t->rouletteChecker->timeVisualization.TimeText =
        engine::GameObject::Create("SpinText")->AddComponent<engine::Text>();
    t->DailyButton = engine::GameObject::Create("DailyButton");
    t->RouletteButton = engine::GameObject::Create("RouletteButton");
    t->RouletteTimer = engine::GameObject::Create("RouletteTimer");
    // All three begin hidden, so whichever is active after the first frame was turned on by the
    // start check.
    for (engine::GameObject* o : {t->DailyButton.get(), t->RouletteButton.get(), t->RouletteTimer.get()})
      o->SetActive(false);
    return t;
  }
  std::int64_t now = kNow;
};

// The daily gift wins over the roulette: in the second row both its 15 minute wait is over and a
// spin was just made, and the daily button shows. With the daily gift not due, a missing spin
// shows the roulette button and a spin 3 minutes old shows the timer.
TEST_F(DailyBannerTest, TheStartShowsTheDailyButtonOrElseTheRouletteButtonOrItsTimer) {
  // Each row: the record's daily claim and free spin (minutes ago; -1: never), and what shows.
  struct Case {
    const char* what;
    int dailyAgo, spinAgo;
    bool daily, roulette, timer;
    // Expected countdown text, empty when the daily gift is due. A claim 10 minutes ago leaves 5
    // of 15 minutes, and the first text already has one second taken off, hence 00:04:59.
    const char* dailyText;
  } cases[] = {{"a fresh record", -1, -1, true, false, false, ""},
               {"the daily claim 15 min 1 s ago", 15, 2, true, false, false, ""},
               {"a claim 10 min ago and no spin yet", 10, -1, false, true, false, "00:04:59"},
               {"a claim 10 min ago and a spin 3 min ago", 10, 3, false, false, true, "00:04:59"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The rows share one folder, so the previous row's record has to go before the next one
    // starts.
    std::filesystem::remove_all(folder / "Save/RouletteTimeAsset");
    // The first row writes no file at all, which is different from a file with default values: the
    // start check has to create the record itself.
    if (c.dailyAgo >= 0 || c.spinAgo >= 0) {
      DailyAsset record;
      // The 15 minute row gets 10,000,000 more ticks, one second, because a wait counts as over
      // just after its full length and not at it.
      if (c.dailyAgo >= 0)
        record.dailyLastGiftTime =
            static_cast<std::uint64_t>(now - c.dailyAgo * kMinute - (c.dailyAgo == 15 ? 10'000'000 : 0));
      if (c.spinAgo >= 0) record.rouletteLastGiftTime = static_cast<std::uint64_t>(now - c.spinAgo * kMinute);
      Write(record);
    }
    ButtonTransitions* t = MakeTransitions();
    // Activation comes after the record is on disk, and the frame then lets the start check read
    // it.
    t->gameObject()->SetActive(true);
    engine.Frame(0.02f);
    // Holds for the first row too, where nothing was written beforehand.
    EXPECT_TRUE(std::filesystem::exists(folder / "Save/RouletteTimeAsset/DailyAsset"));
    EXPECT_EQ(t->DailyButton->activeSelf(), c.daily);
    EXPECT_EQ(t->RouletteButton->activeSelf(), c.roulette);
    EXPECT_EQ(t->RouletteTimer->activeSelf(), c.timer);
    EXPECT_EQ(t->dailyRewardChecker->timeVisualization.TimeText->text(), c.dailyText);
    // The countdown runs exactly when the daily button is hidden.
    EXPECT_EQ(t->dailyRewardChecker->Counting(), !c.daily);
    // Removes the corner and gives the engine a frame to finish, so that this row's component does
    // not run beside the next one. The next row builds its own checkers and buttons.
    engine::Object::Destroy(t->gameObject());
    engine.Frame(0.02f);
  }
}

// Pins the comparison as strictly greater than the wait, and the countdown as driven by frames.
TEST_F(DailyBannerTest, ReadinessHasNoMarginAndTheCountdownShowsTheSecondsLeft) {
  const ROREZ::Time::ReadinessChecker checker;
  struct Case {
    // Ticks since the last gift against a wait of 5 minutes. One millisecond (10,000 ticks) short
    // is not due, the exact length is not due, and one millisecond over is. The negative row puts
    // the last gift a minute in the future, which counts as due.
    std::int64_t elapsedTicks;
    bool due;
  } cases[] = {{5 * kMinute - 10'000, false}, {5 * kMinute, false}, {5 * kMinute + 10'000, true}, {-kMinute, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.elapsedTicks);
    EXPECT_EQ(checker.IsReady(static_cast<std::uint64_t>(now - c.elapsedTicks), 5), c.due);
  }
  auto* timer = engine::GameObject::Create("Timer")->AddComponent<ROREZ::Daily::RouletteChecker>();
  timer->timeVisualization.TimeText = engine::GameObject::Create("Text")->AddComponent<engine::Text>();
  // The gift was 10 seconds ago and the wait is 1 minute, so 50 seconds are left; the text is set
  // during the call itself, with no frame run, and starts one lower at 49.
  timer->SetTimer(static_cast<std::uint64_t>(now - 10 * engine::TimeSpan::TicksPerSecond), 1);
  EXPECT_EQ(timer->timeVisualization.TimeText->text(), "00:00:49");
  // Forty frames of 0.1 are 4 seconds, taking 49 to 45. The test clock stands still meanwhile, so
  // the countdown does not reread it.
  for (int i = 0; i < 40; ++i) engine.Frame(0.1f);  // each second of game time takes one off
  EXPECT_EQ(timer->timeVisualization.TimeText->text(), "00:00:45");
  // A new countdown replaces the running one.
  timer->SetTimer(static_cast<std::uint64_t>(now), 90);
  EXPECT_EQ(timer->timeVisualization.TimeText->text(), "01:29:59");
  // Both countdowns write to the same text, so a first one still running would disturb this value;
  // exactly 4 seconds come off.
  for (int i = 0; i < 40; ++i) engine.Frame(0.1f);
  EXPECT_EQ(timer->timeVisualization.TimeText->text(), "01:29:55");
}

// The two indexes step by different rules. The roulette index climbs and stays on the last entry,
// so with length 3 it goes 0, 1, 2, 2, and a negative value is left alone. The daily index wraps,
// so with length 7 it goes from 6 to 0, and a value outside the range also becomes 0.
TEST_F(DailyBannerTest, TheRecordingOperationsStepTheIndexesAndStampTheTimes) {
  ROREZ::Daily::DailyAssetManager manager;
  // Creates the record first, since the steps below change it in memory and save it.
  manager.CreateAsset();
  ROREZ::Time::TimeEventRecorder recorder;
  // The recorder works on the test's own manager, which is declared before it and therefore
  // outlives it.
  recorder.manager = &manager;
  struct Step {
    int from, length, next;
  } spins[] = {{0, 3, 1}, {1, 3, 2}, {2, 3, 2}, {-1, 3, -1}}, days[] = {{5, 7, 6}, {6, 7, 0}, {-3, 7, 0}, {9, 7, 0}};
  for (const Step& s : spins) {
    manager.asset.rouletteNextTimeIndex = s.from;
    // Saved before the call so that memory and file agree on the starting index, whichever of them
    // the recorder reads.
    manager.Save();
    recorder.RecordRouletteTimesIndex(s.length);
    // Read back with Load, so the check covers the write to disk and not just the value in memory.
    EXPECT_EQ(manager.Load().rouletteNextTimeIndex, s.next) << s.from;
  }
  for (const Step& s : days) {
    manager.asset.dailyNextGiftIndex = s.from;
    manager.Save();
    recorder.RecordDailyNextGiftID(s.length);
    EXPECT_EQ(manager.Load().dailyNextGiftIndex, s.next) << s.from;
  }
  recorder.RecordRouletteTime();
  // Moves the clock between the two stamps; with equal times a stamp written to the wrong field
  // could go unnoticed.
  now += kMinute;
  recorder.RecordDailyTime();
  // Compared with kNow because now has already moved on. Both values are read after the second
  // stamp, which shows that it left the first one intact.
  EXPECT_EQ(manager.Load().rouletteLastGiftTime, static_cast<std::uint64_t>(kNow));
  EXPECT_EQ(manager.Load().dailyLastGiftTime, static_cast<std::uint64_t>(kNow + kMinute));
}

// Follows one record through a save, a load and a second save, then through two kinds of damage:
// with a good copy beside it and without.
TEST_F(DailyBannerTest, TheRecordIsWrittenBackByteForByteAndADamagedOneIsSetAside) {
  const ROREZ::Daily::Path::DailySaveAndLoad files;
  EXPECT_EQ(files.Path(), folder / "Save/RouletteTimeAsset/DailyAsset");
  DailyAsset record;
  record.dailyNextGiftIndex = 6;
  // The largest 64-bit value, which a signed integer cannot hold.
  record.dailyLastGiftTime = 18'446'744'073'709'551'615u;  // every bit of the unsigned tick count
  record.rouletteNextTimeIndex = 3;
  record.rouletteCurrentTimeIndex = 2;
  // The final 1 is there to catch a detour through a double: at this size doubles lie 128 apart,
  // so the value would come back ending in 0.
  record.rouletteLastGiftTime = 639'000'000'000'000'001u;
  files.Save(record);
  const std::string bytes = ReadBytes(files.Path());
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(bytes.find("dailyNextGiftIndex"), std::string::npos);  // wrapped, not plain
  const DailyAsset back = files.Load();
  EXPECT_EQ(back.dailyNextGiftIndex, 6);
  EXPECT_EQ(back.dailyLastGiftTime, record.dailyLastGiftTime);
  EXPECT_EQ(back.rouletteNextTimeIndex, 3);
  EXPECT_EQ(back.rouletteCurrentTimeIndex, 2);
  EXPECT_EQ(back.rouletteLastGiftTime, record.rouletteLastGiftTime);
  // Saving what was just loaded must give the same file, so nothing in the format may vary from
  // one save to the next.
  files.Save(back);
  EXPECT_EQ(ReadBytes(files.Path()), bytes);

  // Damaged beside its last good copy: the copy is read and the damaged text kept aside.
  WriteBytes(files.Path(), "not a record at all");
  // The copy comes from the saves above, which both held the same record, so the full value is
  // expected and not zeros.
  EXPECT_EQ(files.Load().dailyLastGiftTime, record.dailyLastGiftTime);
  // Damaged with no good copy: a log line, zeros, the text kept aside.
  for (const auto& entry : std::filesystem::directory_iterator(folder / "Save/RouletteTimeAsset"))
    if (entry.path().filename() != "DailyAsset") std::filesystem::remove(entry.path());
  // The loop above removed the good copy and the text set aside earlier, so this load has nothing
  // to fall back on.
  WriteBytes(files.Path(), "not a record either");
  // Starts capturing only now, so a line logged by the earlier damaged load cannot satisfy the
  // check below.
  engine::LogCapture log;
  const DailyAsset fresh = files.Load();
  EXPECT_EQ(fresh.dailyLastGiftTime, 0u);
  EXPECT_EQ(fresh.dailyNextGiftIndex, 0);
  EXPECT_TRUE(log.Contains("kept aside"));
  // Counts by content, so the test does not depend on the name given to the file set aside.
  // Exactly one match also means the damaged text does not remain in a second place.
  int aside = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder / "Save/RouletteTimeAsset"))
    if (ReadBytes(entry.path().string()) == "not a record either") ++aside;
  EXPECT_EQ(aside, 1);
}

// The day index is zero-based, so 7 is the eighth day and gives Bruiser, while index 3 gives
// Robot. If the hero is already owned, the gift turns into energy with no hero attached.
TEST_F(DailyBannerTest, TheSkinChoiceOffersBruiserOnTheEighthDayAndEnergyForAnOwnedHero) {
  SaveFile* save = SaveFile::Instance();
  ROREZ::Daily::Skins::DailyGiftSkin skins;
  skins.avatars = {{HeroType::Robot, "Robot.png"}, {HeroType::Bruiser, "Bruiser.png"}};
  ROREZ::Daily::Skins::Skin energy;
  energy.dailyRewardType = DailyRewardType::Energy;
  // This is the icon the replacement energy gift is expected to take.
  energy.slightly = "EnergySmall.png";
  skins.skins = {energy};
  struct Case {
    int index;
    std::vector<HeroType> owned;
    DailyRewardType type;
    HeroType prize;
    const char* icon;
  } cases[] = {{7, {}, DailyRewardType::Skin, HeroType::Bruiser, "Bruiser.png"},
               {3, {}, DailyRewardType::Skin, HeroType::Robot, "Robot.png"},
               {3, {HeroType::Robot}, DailyRewardType::Energy, HeroType::None, "EnergySmall.png"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    // Replaces the whole list, so heroes from the save or from an earlier row play no part.
    save->heroSaveSettings.unlockedHeroes = c.owned;
    DailyGift gift;
    gift.type = DailyRewardType::Skin;
    gift.amount = 1;
    gift.index = c.index;
    // None of the rows expects Leia, so a prize the call failed to set would show up.
    gift.skinPrize = HeroType::Leia;
    ROREZ::Daily::DailyGiftCustomizer::SetSkinReward(skins, gift);
    EXPECT_EQ(gift.type, c.type);
    EXPECT_EQ(gift.skinPrize, c.prize);
    EXPECT_EQ(gift.icon, c.icon);
    EXPECT_EQ(gift.amount, 1);
  }
}

// Runs the looks in order on the same five cells, normal, claimed, then selected, so later checks
// build on the state left by earlier ones.
TEST_F(DailyBannerTest, TheLooksDrawTheCellsAndThePreviewPicksTheCoinEffectAt500) {
  namespace B = ROREZ::Daily::Banner;
  auto* object = engine::GameObject::Create("Banner");
  auto* customizer = object->AddComponent<B::DailyBannerCustomizer>();
  customizer->windows.normalSprite = "Normal.png";
  customizer->windows.claimedNormalSprite = "Claimed.png";
  customizer->windows.selectedSprite = "Selected.png";
  customizer->windows.claimedSelectedSprite = "ClaimedSelected.png";
  std::vector<DailyGift> gifts;
  for (int i = 0; i < 5; ++i) {
    auto* cell = engine::GameObject::Create("Day" + std::to_string(i))->AddComponent<DailyReward::Day>();
    cell->normal = engine::GameObject::Create("N");
    cell->selected = engine::GameObject::Create("S");
    cell->rewardNormal = engine::RectTransform::Create("NF")->gameObject()->AddComponent<engine::UiImage>();
    cell->rewardNormalIcon = engine::RectTransform::Create("NI")->gameObject()->AddComponent<engine::UiImage>();
    cell->rewardAmountNormal = engine::GameObject::Create("NA")->AddComponent<engine::Text>();
    cell->dayNormal = engine::GameObject::Create("ND")->AddComponent<engine::Text>();
    cell->ClaimedSelectedAnimator = engine::GameObject::Create("H");
    // Hidden at first, so that finding it active later proves the selected look turned it on.
    cell->ClaimedSelectedAnimator->SetActive(false);
    customizer->days.emplace_back(cell);
    DailyGift gift;
    gift.type = DailyRewardType::Coin;
    // Amounts run from 100 to 500, so the first cell is expected to read x100.
    gift.amount = 100 * (i + 1);
    gift.icon = "Coin.png";
    gifts.push_back(gift);
  }
  customizer->SkinningAllWindowsToNormalDay(gifts);
  DailyReward::Day* first = customizer->DayAt(0);
  EXPECT_EQ(first->rewardAmountNormal->text(), "x100");
  EXPECT_EQ(first->rewardNormal->spritePath(), "Normal.png");
  EXPECT_TRUE(first->dayNormal->gameObject()->activeSelf());
  // Claimed cells 0 to nextGiftIndex - 2 for 1 < nextGiftIndex < count - 1: the day text stays.
  customizer->SkinningAllToClaimed(3, 5, gifts);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    DailyReward::Day* day = customizer->DayAt(i);
    // For index 3 the last claimed cell is 3 - 2 = 1, so cells 0 and 1 change and cell 2 keeps its
    // normal look.
    const bool claimed = i <= 1;
    EXPECT_EQ(day->rewardNormal->spritePath(), claimed ? "Claimed.png" : "Normal.png");
    EXPECT_EQ(day->rewardAmountNormal->color() == engine::Color::gray(), claimed);
    EXPECT_TRUE(day->dayNormal->gameObject()->activeSelf());
  }
  // With 5 cells the index must be below 4. Had 4 been accepted, cells 0 to 2 would be claimed,
  // which is why cell 2 is the one checked.
  customizer->SkinningAllToClaimed(4, 5, gifts);  // outside the range: nothing changes
  EXPECT_EQ(customizer->DayAt(2)->rewardNormal->spritePath(), "Normal.png");
  // The selected look starts the cell's highlight.
  customizer->selected.SkinTheSelectedDay(*customizer->DayAt(2), customizer->windows, gifts[2], 2);
  EXPECT_TRUE(customizer->DayAt(2)->ClaimedSelectedAnimator->activeSelf());
  // The preview's coin effect: coin2 up to 500, coin3 above.
  B::BannerWindows& w = customizer->windows;
  w.coin2 = engine::GameObject::Create("Coin2");
  w.coin3 = engine::GameObject::Create("Coin3");
  w.souls = engine::GameObject::Create("Souls");
  w.blood = engine::GameObject::Create("Blood");
  struct Case {
    DailyRewardType type;
    int amount;
    // The one effect expected to be active, or null when the type has none, as for the chest. The
    // amounts 500 and 501 sit on either side of the coin limit.
    engine::GameObject* effect;
  } cases[] = {{DailyRewardType::Coin, 500, w.coin2.get()},
               {DailyRewardType::Coin, 501, w.coin3.get()},
               {DailyRewardType::Souls, 10, w.souls.get()},
               {DailyRewardType::Energy, 2, w.blood.get()},
               {DailyRewardType::Chest, 0, nullptr}};
  for (const Case& c : cases) {
    DailyGift gift;
    gift.type = c.type;
    gift.amount = c.amount;
    EXPECT_EQ(w.GetTypedSpriteRendererAW(c.type, c.amount), c.effect) << c.amount;
    customizer->activeWindow.CustomizeActiveWindow(w, gift, 1);
    // The rows reuse the same four objects, so the preview must also switch off the effect of the
    // row before. For the null case no object matches and all four must be off.
    for (engine::GameObject* e : {w.coin2.get(), w.coin3.get(), w.souls.get(), w.blood.get()})
      EXPECT_EQ(e->activeSelf(), e == c.effect) << c.amount;
  }
}

}  // namespace
}  // namespace Brawler::test
