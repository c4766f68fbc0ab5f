#include "rewards/DailyQuestList.h"

#include <algorithm>

namespace Brawler {

bool DailyQuestList::IsIntValue(DailyStatName stat) const {
  return std::find(notInt.begin(), notInt.end(), stat) == notInt.end();
}

}  // namespace Brawler
