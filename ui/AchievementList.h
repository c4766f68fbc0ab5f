#pragma once
// The achievements pop-up and load: on every login it reads the saved achievements into the
// definitions and hands the day's quest definitions to the daily quests; after deeds it looks for
// newly reached tiers and achieved quests and announces them with icons on animated ribbons. There is
// one in the menu and one on the results screen of a match.
#include <map>
#include <vector>

#include "match/ResultsHandler.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/ui/AnimatedLayout.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "progression/AchievementInfo.h"
#include "progression/AchievementStatsStore.h"

namespace Brawler {

class GameSettingsMenu;

/// One icon of the pop-up: images that all show one picture, and a caption.
class AchievementIcon : public engine::Component {
 public:
  std::vector<engine::Ref<engine::UiImage>> images;
  engine::Ref<engine::Text> text;
  template <class V>
  void Fields(V& v) {
    v("images", images);
    v("text", text);
  }
  void SetImage(const std::string& sprite, const std::string& name);
};

class AchievementList : public engine::Component, public Matches::IAchievementList, public IAchievementPopup {
 public:
  engine::Ref<engine::GameObject> slidePlane;
  std::vector<AchievementStatus> statusList;
  std::vector<std::pair<int, std::vector<int>>> newAchievements;  // achievement index, new tiers
  std::map<int, engine::Ref<engine::GameObject>> iconList;
  engine::Ref<engine::GameObject> redButton;
  engine::PrefabRef bronze, silver, gold, iconHolder, questIcon;
  engine::Ref<engine::LayoutGroup> questLayout;
  engine::Ref<engine::AnimatedLayout> newAchPanel;
  std::vector<engine::Ref<engine::AnimatedLayout>> tapeS;
  engine::Ref<engine::Transform> achLayout;
  int maxIconsOnLayout = 5;
  engine::Ref<engine::LayoutGroup> vertGroup;
  int onePadding = 60, twoPadding = 20;
  float panelAnimTime = 0.3f;
  float waitBetween = 0.3f;
  bool showingAchievemets = false;
  bool newQuests = false, newAch = false;
  GameSettingsMenu* gameSettings = nullptr;
  /// How many times the load is tried again while there are no achievements.
  int maxReloads = 3;

  template <class V>
  void Fields(V& v) {
    v("slidePlane", slidePlane);
    v("redButton", redButton);
    v("bronze", bronze);
    v("silver", silver);
    v("gold", gold);
    v("iconHolder", iconHolder);
    v("questIcon", questIcon);
    v("questLayout", questLayout);
    v("newAchPanel", newAchPanel);
    v("tapeS", tapeS);
    v("achLayout", achLayout);
    v("maxIconsOnLayout", maxIconsOnLayout);
    v("vertGroup", vertGroup);
    v("onePadding", onePadding);
    v("twoPadding", twoPadding);
    v("panelAnimTime", panelAnimTime);
    v("waitBetween", waitBetween);
  }

  void Start() override;

  /// The achievements load, run by the online gate on every login success.
  void GetPlayerCombinedInfo();
  void GetNewAchievements() override;
  bool ShowingAchievements() const override { return showingAchievemets; }
  void SetTitleData();
  void SetQuestList();
  void SetLayouts(bool b);
  void CheckNewQuests();
  void ShowNewAchievements();
  void ShowNewQuests();
  void HideAchievements();
  void HideQuests();
  void AnimateHideIcon(engine::GameObject* icon);
  void CreateNewAchievements();
  void CreateIconObj(const engine::PrefabRef& iconTemplate, const std::string& picture, int number,
                     const std::string& name);
  static void DestroyChildren(engine::Transform* parent);

  /// Builds the new tiers of every achievement (the highest newly reached unclaimed one each) and marks
  /// every reached tier announced; true when any is to be shown.
  bool CollectNewTiers();

 private:
  AchievementStatsStore* Store() const;
  engine::Routine Search();
  engine::Routine Showing();
  engine::Routine HideIcon(engine::Ref<engine::GameObject> icon);
};

}  // namespace Brawler
