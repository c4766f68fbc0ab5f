#pragma once
// What the daily quests call in parts of the game that come later: the quest reminder
// notification. Until it is filled in, the call does nothing.

namespace Brawler {

class IQuestReminder {
 public:
  virtual ~IQuestReminder() = default;
  /// Schedules the reminder that new quests are waiting, `minutes` from now.
  virtual void QuestNotification(int /*minutes*/) {}
};

struct QuestHooks {
  static IQuestReminder& Reminder() {
    static IQuestReminder none;
    return reminder ? *reminder : none;
  }
  static inline IQuestReminder* reminder = nullptr;
};

}  // namespace Brawler
