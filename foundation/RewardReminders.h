#pragma once
// The reminders the timed gifts schedule (the free spin ready, the daily chest ready), as the gifts
// see them. Start-up fills the hook with the tuning asset's notification timers (the profile's ready
// times and the notification front end); until then a call does nothing.
namespace Brawler {

class IRewardReminders {
 public:
  virtual ~IRewardReminders() = default;
  /// The free spin will be ready in `minutes`.
  virtual void RouletteReady(int /*minutes*/) {}
  /// The daily gift will be ready in `minutes`.
  virtual void ChestNotification(int /*minutes*/) {}
};

struct RewardReminderHooks {
  static IRewardReminders& Reminders() {
    static IRewardReminders none;
    return reminders ? *reminders : none;
  }
  static inline IRewardReminders* reminders = nullptr;
};

}  // namespace Brawler
