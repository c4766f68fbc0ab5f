#pragma once

#include <string>
#include <vector>

#include "foundation/LocalizationString.h"
#include "platform/core/Component.h"
#include "rewards/DailyStatName.h"

namespace Brawler {

enum class DailyQuestType : int { retention, monetization, viral };

/// One quest definition.
struct DailyQuestInfo {
  std::string desc;  // a designer's note, never shown or written to the list file
  LocalizationString locDesc = LocalizationString::TermsOfUse;
  DailyQuestType type = DailyQuestType::retention;
  int index = 0;
  DailyStatName statName = DailyStatName::wins;
  int points = 0;
  int cPrize = 0;
  int sPrize = 0;

  template <class V>
  void Fields(V& v) {
    v("locDesc", locDesc);
    v("type", type);
    v("index", index);
    v("statName", statName);
    v("points", points);
    v("cPrize", cPrize);
    v("sPrize", sPrize);
  }
};

/// The quest definitions, held by the global controller. Of it, start-up uses which statistics are
/// sets of texts; the quests of the day come with the quests screen.
class DailyQuestList : public engine::Component {
 public:
  std::vector<DailyQuestInfo> questList;
  /// The statistics that are sets of distinct texts; every other statistic is an integer.
  std::vector<DailyStatName> notInt = {DailyStatName::killWithGun, DailyStatName::levelPlayed,
                                       DailyStatName::charPlayed, DailyStatName::killedByGun};

  bool IsIntValue(DailyStatName stat) const;

  template <class V>
  void Fields(V& v) {
    v("questList", questList);
    v("notInt", notInt);
  }
};

}  // namespace Brawler
