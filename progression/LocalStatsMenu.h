#pragma once

#include <string>
#include <vector>

#include "foundation/LocalizationString.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "progression/LocalStat.h"

namespace Brawler {

/// The rank badge as the statistics panel shows it (`ShowRank`) and the results screen moves it
/// after an online match (`AddRank`: a star more for a win, one less for a loss).
class IRankBadge {
 public:
  virtual ~IRankBadge() = default;
  virtual void ShowRank() = 0;
  virtual void AddRank(bool win) = 0;
};

/// One line of the statistics panel.
struct LocalStatEntry {
  LocalizationString name{};  // the line's title key
  engine::Ref<engine::Text> nameText;
  engine::Ref<engine::Text> value;
  LocalStat stat = LocalStat::pve;
};

/// The statistics panel of the side menu: the local counters, battles as offline/online, the claimed
/// achievement tiers out of all, the rank badge and whether the story ladder is finished.
class LocalStatsMenu : public engine::Component {
 public:
  engine::Ref<engine::UiImage> storyImage;
  std::string notFinished, finished;  // sprite asset paths
  IRankBadge* rank = nullptr;         // the panel's rank badge, set by whoever builds the panel
  engine::Ref<engine::GameObject> panel;
  std::vector<LocalStatEntry> entries;

  /// Fills the panel; the settings screen calls it before it opens the panel.
  void SetStats();

  void Awake() override;

  // In data the lines are given column by column (a line's title key, title text, value text and
  // counter at the same position); waking joins them into `entries`.
  std::vector<LocalizationString> entryNames;
  std::vector<engine::Ref<engine::Text>> entryNameTexts, entryValues;
  std::vector<LocalStat> entryStats;

  template <class V>
  void Fields(V& v) {
    v("storyImage", storyImage);
    v("notFinished", notFinished);
    v("finished", finished);
    v("panel", panel);
    v("entryNames", entryNames);
    v("entryNameTexts", entryNameTexts);
    v("entryValues", entryValues);
    v("entryStats", entryStats);
  }

 private:
  /// Joins the columns of data into `entries`, once.
  void JoinEntries();
};

}  // namespace Brawler
