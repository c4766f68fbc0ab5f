// Local notifications: the timers of the three reminders, the focus passes that schedule and cancel
// them, and their showing through a notification service on a private session bus (a small recording
// server), or their record alone when there is no bus or the service refuses or goes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

#include "ChildProcess.h"
#include "ServicesFixture.h"
#include "foundation/LevelSettings.h"
#include "foundation/RewardReminders.h"
#include "platform/core/Log.h"
#include "rewards/QuestHooks.h"
#include "services/NotificationWrapper.h"

namespace Brawler {
namespace {

using engine::DateTime;

// Gives one parsed value for each line that isn't empty. A file that does not exist yet yields an
// empty list, which is what lets Calls poll for the server's log before the server has written
// anything.
std::vector<nlohmann::json> JsonLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

// The quiet settings with the record switched on. The name is relative: the file appears in the
// services folder of the test, where record() looks for it.
engine::ServicesSettings Recording() {
  engine::ServicesSettings settings = test::ServicesTest::QuietSettings();
  settings.notificationsFile = "notifications.jsonl";
  return settings;
}

// The base constructor has already built the engine, the services module and the global controller
// when this constructor's body runs, so service() and global can be used in it straight away.
class NotificationsTest : public test::ServicesTest {
 protected:
  NotificationsTest() : ServicesTest(Recording()) {
    // Copied into a string at once, because the pointer from getenv may no longer hold the old
    // value after setenv. An empty string stands for a variable that was not set, and the
    // destructor then unsets it again.
    previousBus = std::getenv("DBUS_SESSION_BUS_ADDRESS") ? std::getenv("DBUS_SESSION_BUS_ADDRESS") : "";
    // Replaces the address of the real session bus, so that a reminder coming due here does not
    // pop up on the desktop of whoever runs the tests.
    setenv("DBUS_SESSION_BUS_ADDRESS", "none", 1);
    // The service reads the member each time it asks for the time, so a test moves the clock by
    // assigning to now. Running frames does not advance it.
    service().SetClock([this] { return now; });
    wrapper = global->gameObject()->AddComponent<NotificationWrapper>();
    global->notifications = wrapper;
    profile = PlayerGlobalSettings::Instance();
  }
  ~NotificationsTest() override {
    if (previousBus.empty())
      unsetenv("DBUS_SESSION_BUS_ADDRESS");
    else
      setenv("DBUS_SESSION_BUS_ADDRESS", previousBus.c_str(), 1);
  }

  engine::LocalNotifications& service() { return services->notifications(); }
  std::string record() const { return folder / "services/notifications.jsonl"; }
  // Turns the record into short texts that can be compared: the event's name, followed by its id
  // when the line has one. A line with event "send" and id 2 becomes "send 2", and a cancelAll
  // without an id stays a bare "cancelAll".
  std::vector<std::string> Events() const {
    std::vector<std::string> events;
    for (const auto& line : JsonLines(record()))
      events.push_back(line["event"].get<std::string>() + (line.contains("id") ? " " + line["id"].dump() : ""));
    return events;
  }
  void Frames(int n) { engine.RunFrames(n, 1.0f / 60); }

  std::string previousBus;
  // A fixed start, so that the expected fire times can be compared exactly instead of within a
  // margin.
  DateTime now{2026, 12, 27, 12, 0, 0, engine::DateTimeKind::Local};
  NotificationWrapper* wrapper = nullptr;
  PlayerGlobalSettings* profile = nullptr;
};

TEST_F(NotificationsTest, FocusLostSchedulesTheTimesAheadInOrderAndFocusGainedCancelsThem) {
  profile->chestTime = now.AddMinutes(1440);
  profile->questTime = now;  // the moment of the pass itself counts as ahead
  // One minute behind the clock, so this timer is left out and two of the three reminders remain.
  profile->rouletteTime = now.AddMinutes(-1);
  engine.SetApplicationFocus(false);
  EXPECT_EQ(wrapper->nowTime, now);
  const auto& scheduled = service().Scheduled();
  ASSERT_EQ(scheduled.size(), 2u);
  EXPECT_EQ(scheduled.at(wrapper->chestID).fireTime, now.AddMinutes(1440));
  EXPECT_EQ(scheduled.at(wrapper->chestID).text, "Your daily chest is ready!");
  EXPECT_EQ(scheduled.at(wrapper->chestID).title, "Brawler Devur");
  EXPECT_EQ(scheduled.at(wrapper->chestID).channel, "channel_id");
  EXPECT_EQ(scheduled.at(wrapper->questID).fireTime, now);
  ASSERT_EQ(service().Channels().size(), 1u);
  EXPECT_EQ(service().Channels()[0].importance, 4);
  engine.SetApplicationFocus(true);
  EXPECT_TRUE(service().Scheduled().empty());
  // The chest (2) is sent before the quest (1), both after the channel exists, and there is no
  // "send 3" because the roulette's time had passed. The last cancelAll comes from the focus
  // gained.
  EXPECT_EQ(Events(), (std::vector<std::string>{"cancelAll", "cancelAll", "channel", "send 2", "send 1", "cancelAll"}));
}

// The timers keep whatever a fresh profile holds, and none of those values may count as a time
// ahead.
TEST_F(NotificationsTest, ANewProfileSchedulesNothing) {
  engine.SetApplicationFocus(false);
  EXPECT_TRUE(service().Scheduled().empty());
}

// Each case pairs a timer method with the profile field it must write and the id it must send, so
// that a mix-up between the three reminders shows up under the traced id.
TEST_F(NotificationsTest, TimerOperationsStoreTheReadyTimeAndSendANeverFiringPlaceholder) {
  struct Case {
    void (Notifications::*timer)(int) const;
    DateTime PlayerGlobalSettingsData::*field;
    int id;
  };
  const Notifications& texts = LevelSettings::Active()->notifications;
  for (const Case& c : {Case{&Notifications::ChestNotification, &PlayerGlobalSettingsData::chestTime, 2},
                        Case{&Notifications::QuestNotification, &PlayerGlobalSettingsData::questTime, 1},
                        Case{&Notifications::RouletteReady, &PlayerGlobalSettingsData::rouletteTime, 3}}) {
    SCOPED_TRACE(c.id);
    const DateTime before = DateTime::Now();
    (texts.*c.timer)(1440);
    const DateTime stored = profile->*c.field;
    // The timers count from the real clock and not from the fixture's now. The stored time must
    // therefore lie between the moments just before and just after the call, each moved on by 1440
    // minutes.
    EXPECT_GE(stored, before.AddMinutes(1440));
    EXPECT_LE(stored, DateTime::Now().AddMinutes(1440));
    EXPECT_EQ(service().Scheduled().at(c.id).fireTime, DateTime::MaxValue);
  }
  // The placeholder is kept as "never": no clock reaches it.
  now = DateTime::MaxValue.AddTicks(-1);
  Frames(3);
  // One placeholder for each of the three timers, still waiting although the clock stands one tick
  // short of the greatest time.
  EXPECT_EQ(service().Scheduled().size(), 3u);
  EXPECT_TRUE(service().Shown().empty());
  const auto lines = JsonLines(record());
  EXPECT_EQ(lines.back()["fireTime"], "never");
  // Saved: a reloaded profile has the time.
  EXPECT_NE(test::ReadBytes(folder / "Save/PlayerGlobalSettings"), "");
}

TEST_F(NotificationsTest, TheDailyQuestsReminderGoesThroughTheHook) {
  ASSERT_TRUE(QuestHooks::reminder);
  QuestHooks::Reminder().QuestNotification(1320);
  // The stored time is 1320 minutes after the call. Comparing with 1319 leaves a minute for the
  // real clock to move on between the call and this check.
  EXPECT_GE(profile->questTime, DateTime::Now().AddMinutes(1319));
  EXPECT_EQ(service().Scheduled().count(wrapper->questID), 1u);
}

TEST_F(NotificationsTest, ShareTextsEndWithTheLink) {
  const Notifications& texts = LevelSettings::Active()->notifications;
  EXPECT_EQ(texts.GetShareWinText(), "I won a fight in Brawler Devur!\n\nPlay Brawler Devur!");
  EXPECT_EQ(texts.GetShareLoseText(), "I lost a fight in Brawler Devur. Can you do better?\n\nPlay Brawler Devur!");
}

TEST_F(NotificationsTest, WithoutABusADueReminderIsRecordedAlone) {
  // Created before the reminder falls due, so that the message about the missing bus is caught.
  engine::LogCapture log;
  profile->chestTime = now.AddMinutes(10);
  engine.SetApplicationFocus(false);
  // Eleven minutes pass the chest's ten, so the reminder is due in the next frames. It must still
  // reach the record, as "shown 2", with nobody to display it.
  now = now.AddMinutes(11);
  Frames(2);
  EXPECT_TRUE(log.Contains("no session bus; reminders are only recorded"));
  EXPECT_EQ(Events().back(), "shown 2");
}

// The recording notification server on its own private bus.
class BusNotificationsTest : public NotificationsTest {
 protected:
  // Starts the server and points the bus variable at the address it prints as its first line. Call
  // it before running frames with a due reminder. A failed ASSERT leaves only this helper, not the
  // test that called it.
  void StartServer(const char* mode) {
    server = std::make_unique<test::ChildProcess>(
        std::vector<std::string>{"/usr/bin/python3", BRAWLER_NOTIFICATION_SERVER, folder / "server.jsonl", mode});
    ASSERT_EQ(server->firstLine.rfind("unix:", 0), 0u) << server->firstLine;
    setenv("DBUS_SESSION_BUS_ADDRESS", server->firstLine.c_str(), 1);
  }
  // Frames until the server has recorded `count` calls (real time: the server is another process).
  std::vector<nlohmann::json> Calls(size_t count) {
    // At most 600 rounds of 5 ms, so roughly three seconds. When the time runs out it returns what
    // has arrived, which may be fewer than count, so callers check the size before they index.
    for (int i = 0; i < 600 && JsonLines(folder / "server.jsonl").size() < count; ++i) {
      engine.Frame(1.0f / 60);
      usleep(5000);
    }
    return JsonLines(folder / "server.jsonl");
  }
  // Destroyed before the base destructor runs, so the child process is gone before the bus
  // variable is put back.
  std::unique_ptr<test::ChildProcess> server;
};

TEST_F(BusNotificationsTest, DueRemindersArriveWithTitleTextAndIdAndFocusGainedClosesThem) {
  StartServer("ok");
  profile->chestTime = now.AddMinutes(30);
  profile->rouletteTime = now.AddMinutes(60);
  engine.SetApplicationFocus(false);
  // One jump passes both times, 30 and 60 minutes, so both reminders fall due together.
  now = now.AddMinutes(90);
  auto calls = Calls(2);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0]["call"], "Notify");
  EXPECT_EQ(calls[0]["summary"], "Brawler Devur");
  EXPECT_EQ(calls[0]["body"], "Your daily chest is ready!");
  EXPECT_EQ(calls[0]["urgency"], 2);
  EXPECT_EQ(calls[0]["category"], "channel_id");
  EXPECT_EQ(calls[1]["body"], "Your free spin is ready!");
  Frames(5);  // the replies with the service's ids come back
  // These are the game's own ids. The ids in the server's log are the server's, and the closing
  // calls below must use those.
  EXPECT_EQ(service().Shown(), (std::vector<int>{2, 3}));
  engine.SetApplicationFocus(true);
  calls = Calls(4);
  ASSERT_EQ(calls.size(), 4u);
  std::set<int> closed = {calls[2]["id"].get<int>(), calls[3]["id"].get<int>()};
  // Compared as sets, because the order in which the two are closed does not matter.
  EXPECT_EQ(closed, (std::set<int>{calls[0]["id"].get<int>(), calls[1]["id"].get<int>()}));
  EXPECT_EQ(calls[2]["call"], "CloseNotification");
  EXPECT_TRUE(service().Shown().empty());
}

TEST_F(BusNotificationsTest, TheTimedGiftsRemindersReachTheBusThroughTheirHook) {
  StartServer("ok");
  // What the gift corner and the daily gift call when a free spin's wait starts and a gift is claimed.
  ASSERT_TRUE(RewardReminderHooks::reminders);
  RewardReminderHooks::Reminders().RouletteReady(5);
  RewardReminderHooks::Reminders().ChestNotification(1440);
  EXPECT_GE(profile->rouletteTime, DateTime::Now().AddMinutes(4));
  EXPECT_GE(profile->chestTime, DateTime::Now().AddMinutes(1439));
  // The service's clock runs from the timers' own: both are due once the game is away long enough.
  now = DateTime::Now();
  engine.SetApplicationFocus(false);
  // Passes the free spin's 5 minutes and the chest's 1440 with one minute to spare.
  now = now.AddMinutes(1441);
  auto calls = Calls(2);
  ASSERT_EQ(calls.size(), 2u);
  // The chest arrives first although its time is the later one: reminders due together are not
  // ordered by their times.
  EXPECT_EQ(calls[0]["body"], "Your daily chest is ready!");
  EXPECT_EQ(calls[1]["body"], "Your free spin is ready!");
  Frames(5);
  EXPECT_EQ(service().Shown(), (std::vector<int>{wrapper->chestID, wrapper->rouletteID}));
}

TEST_F(BusNotificationsTest, ARefusingServiceIsLoggedAndTheGameGoesOn) {
  StartServer("refuse");
  engine::LogCapture log;
  profile->questTime = now.AddMinutes(1);
  engine.SetApplicationFocus(false);
  now = now.AddMinutes(2);
  ASSERT_EQ(Calls(1).size(), 1u);
  // The call reaching the server is not enough, since the refusal travels back as a reply. Frames
  // go on for up to 200 rounds of 5 ms until it has been logged.
  for (int i = 0; i < 200 && !log.Contains("refused"); ++i) {
    engine.Frame(1.0f / 60);
    usleep(5000);
  }
  EXPECT_TRUE(log.Contains("the notification service refused reminder 1")) << log.text();
  EXPECT_TRUE(service().Shown().empty());
  const auto events = Events();
  EXPECT_EQ(events.back(), "error");
  // The refusal does not take back the record: "shown 1" is written as well as the error, while
  // Shown() stays empty.
  EXPECT_NE(std::find(events.begin(), events.end(), "shown 1"), events.end());
}

TEST_F(BusNotificationsTest, AServiceThatGoesIsLoggedAndTheRecordKept) {
  StartServer("ok");
  profile->chestTime = now.AddMinutes(1);
  profile->questTime = now.AddMinutes(5);
  engine.SetApplicationFocus(false);
  // Two minutes make the chest due but not the quest at five, so the bus is in use before the
  // server stops and one reminder is left for afterwards.
  now = now.AddMinutes(2);
  ASSERT_EQ(Calls(1).size(), 1u);
  server->Stop();
  // Begins only after the stop, so that a match below cannot come from an earlier message.
  engine::LogCapture log;
  // Twelve minutes after the start in all, past the quest's five, so a reminder falls due with the
  // service gone.
  now = now.AddMinutes(10);
  for (int i = 0; i < 200 && !log.Contains("notifications:"); ++i) {
    engine.Frame(1.0f / 60);
    usleep(5000);
  }
  EXPECT_TRUE(log.Contains("notifications:")) << log.text();
  const auto events = Events();
  EXPECT_NE(std::find(events.begin(), events.end(), "shown 1"), events.end());
  // A few more frames after the loss, which must run without trouble.
  Frames(5);
}

}  // namespace
}  // namespace Brawler
