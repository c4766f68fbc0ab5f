#pragma once
// Local notifications: the game schedules reminders with an id and a fire time on a channel, and
// cancels them all. While the game runs, a reminder that comes due is shown through the desktop's
// notification service (org.freedesktop.Notifications on the session bus) when one answers; every
// channel, send, show, cancel and failure is recorded as JSON Lines in the services folder. No call
// waits for the bus: replies are picked up by Tick, once per frame.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/DateTime.h"

namespace engine {

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  int importance = 3;
};

struct LocalNotification {
  int id = 0;
  std::string channel;
  std::string title;
  std::string text;
  std::string smallIcon;
  std::string largeIcon;
  /// When it is shown; DateTime::MaxValue is "never" (a placeholder that a later send replaces).
  DateTime fireTime = DateTime::MaxValue;
};

class NotificationBus;

class LocalNotifications {
 public:
  /// `recordFile` is the JSON Lines record (empty: nothing is recorded); `busAddress` the D-Bus
  /// address to use (empty: the session bus of DBUS_SESSION_BUS_ADDRESS; "none": no bus).
  explicit LocalNotifications(std::string recordFile = {}, std::string busAddress = {});
  ~LocalNotifications();
  LocalNotifications(const LocalNotifications&) = delete;
  LocalNotifications& operator=(const LocalNotifications&) = delete;

  void RegisterChannel(const NotificationChannel& channel);
  /// Schedules `n`, replacing a scheduled or shown one of the same id.
  void Send(const LocalNotification& n);
  /// Removes every scheduled reminder and closes those shown.
  void CancelAll();
  /// Shows what came due, reads the bus's replies. Main thread, once per frame.
  void Tick();

  /// The clock due times are compared with (default: the local clock).
  void SetClock(std::function<DateTime()> now) { clock_ = std::move(now); }
  DateTime Now() const { return clock_(); }
  const std::map<int, LocalNotification>& Scheduled() const { return scheduled_; }
  const std::vector<NotificationChannel>& Channels() const { return channels_; }
  /// Ids of reminders shown and not closed since.
  std::vector<int> Shown() const;

 private:
  void Record(const std::string& event, const LocalNotification* n, const std::string& detail = {});
  void Show(const LocalNotification& n);
  NotificationBus* Bus();

  std::string recordFile_;
  std::string busAddress_;
  std::function<DateTime()> clock_;
  std::vector<NotificationChannel> channels_;
  std::map<int, LocalNotification> scheduled_;
  struct ShownEntry {
    unsigned serverId = 0;  // the service's id; 0 while its reply is awaited
    long token = 0;         // which Notify call it came from
  };
  std::map<int, ShownEntry> shown_;
  long nextToken_ = 0;
  std::unique_ptr<NotificationBus> bus_;
  bool busFailed_ = false;  // said once per loss, retried at the next reminder
  bool recordFailed_ = false;
};

}  // namespace engine
