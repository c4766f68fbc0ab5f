#pragma once

#include <optional>
#include <string>
#include <vector>

#include "foundation/ISaveLoadDataHandler.h"
#include "foundation/LocalizationString.h"
#include "platform/core/Component.h"
#include "rewards/DailyStatName.h"

namespace Brawler {

enum class DailyQuestType : int { retention, monetization, viral };

/// One quest definition.
struct DailyQuestInfo {
  std::string desc;  // a designer's note, never shown or written to the list file
  LocalizationString locDesc = LocalizationString::TermsOfUse;
  std::string icon;  // the picture (sprite asset path), from the pictures asset; never in the files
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

  /// The statistic has reached the target.
  bool Achieved() const;
  /// The points of the quest's statistic; -1 when the statistic has no field.
  int GetCurrentPoints() const;
  bool IsClaimed() const;
  bool IsClaimedMore() const;
  /// True without a status, or once claimed, claimed more or shown in the pop-up.
  bool IsShown() const;
  /// One of today's quests.
  bool isDaily() const;
  void SetClaimed();
  void SetClaimedMore();
  void SetShown();
};

struct QuestImageData {
  int index = 0;
  std::string image;
  template <class V>
  void Fields(V& v) {
    v("index", index);
    v("image", image);
  }
};

/// The quests' pictures by quest index (designer data).
struct DailyQuestImages {
  std::vector<QuestImageData> data;
  template <class V>
  void Fields(V& v) {
    v("data", data);
  }
};

/// The quest definitions, held by the global controller (`GlobalController.dailyQuest`). They come
/// with every login from the text resource "DailyQuestsSettings" and are cached in
/// "/DailyQuests/dailyQuestList.json" for a start without internet.
class DailyQuestList : public engine::Component {
 public:
  static constexpr const char* ListFile = "/DailyQuests/dailyQuestList.json";

  std::vector<DailyQuestInfo> questList;
  DailyQuestImages images;
  std::string imagesAsset;  // read at wake-up when set
  /// Rebuilt by CheckQuests for the achievements pop-up; not saved.
  std::vector<DailyQuestInfo> achievedQuests;
  /// The statistics that are sets of distinct texts; every other statistic is an integer.
  std::vector<DailyStatName> notInt = {DailyStatName::killWithGun, DailyStatName::levelPlayed,
                                       DailyStatName::charPlayed, DailyStatName::killedByGun};

  template <class V>
  void Fields(V& v) {
    v("questList", questList);
    v("imagesAsset", imagesAsset);
    v("notInt", notInt);
  }

  void Awake() override;

  bool IsIntValue(DailyStatName stat) const;
  /// Takes the list, gives its new quests a status and sets their pictures.
  void SetList(std::vector<DailyQuestInfo> list);
  LoadResult LoadFromDefaultPath();
  bool SaveToDefaultPath();
  void AddQuestStatus();
  void SetImagesToQuests();
  /// The quests of today that are achieved and not yet shown, for the pop-up.
  void CheckQuests();
  bool GetIfAchieved(int index) const;
  const DailyQuestInfo* ByIndex(int index) const;

  static std::string ListPath();
  /// The quests of a list text that can be played: entries of an unknown kind or statistic, a target
  /// below 1 or an index given before are left out with a log line. Nothing when the text is not a
  /// list of quests.
  static std::optional<std::vector<DailyQuestInfo>> ParseList(const std::string& text, std::string* error);
  static std::vector<DailyQuestInfo> Playable(std::vector<DailyQuestInfo> list);
};

}  // namespace Brawler
