/*
 * Registers the menu component classes under the names that data uses for them, and adds the
 * quests, achievements, statistics and onlineGate parts to the run report. Each part is a callback
 * without captures that looks up its objects when it runs, so it describes the screen at that
 * moment and holds no pointer between reports. Objects that are absent give empty or zero values,
 * or leave keys out.
 */
#include "ui/UiComponents.h"

#include "foundation/ScreenReport.h"
#include "platform/di/ComponentTypes.h"
#include "progression/AchievementListData.h"
#include "progression/LocalStatsMenu.h"
#include "rewards/DailyQuestData.h"
#include "rewards/QuestConstruct.h"
#include "ui/AchievementConstruct.h"
#include "ui/AchievementList.h"
#include "ui/CellMaker.h"
#include "ui/CustomMenuManager.h"
#include "ui/EndlessScroll.h"
#include "ui/GameSettings.h"
#include "ui/GameSettingsMenu.h"
#include "ui/GetSessionEnum.h"
#include "ui/HeroStore.h"
#include "ui/HeroStoreInstaller.h"
#include "ui/InputSelectButton.h"
#include "ui/Menu.h"
#include "ui/MenuReport.h"
#include "ui/OnlineLogin.h"
#include "ui/ScrollPositionController.h"
#include "ui/ScrollView.h"
#include "ui/SettingButton.h"
#include "ui/SoulsCheatButton.h"
#include "ui/UIInstaller.h"

namespace Brawler {

void RegisterUiComponents() {
  // The string is the component's name in data, so changing one means changing the data that uses
  // it; the C++ class name can differ.
  engine::RegisterComponent<CustomMenu::CustomMenuManager>("CustomMenuManager");
  engine::RegisterComponent<SoulsCheatButton>("SoulsCheatButton");
  engine::RegisterComponent<Menu>("Menu");
  engine::RegisterComponent<AchievementList>("AchievementList");
  engine::RegisterComponent<AchievementIcon>("AchievementIcon");
  engine::RegisterComponent<AchievementConstruct>("AchievementConstruct");
  engine::RegisterComponent<AchievementsPool>("AchievementsPool");
  engine::RegisterComponent<OnlineLogin>("OnlineLogin");
  // What the quests, achievements and the online gate show, for the run report's "screen".
  ScreenReport::AddPart("quests", [] {
    // An ordered_json object keeps its keys in the order they are added, so the order of these
    // statements is the order in the report.
    nlohmann::ordered_json part = nlohmann::ordered_json::object();
    const DailyQuestData* data = DailyQuestData::Find();
    // Without quest data this is an empty array, so the key holds a list even then.
    part["today"] = data ? nlohmann::ordered_json(data->todaysQuests) : nlohmann::ordered_json::array();
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    // Braces whose inner pairs all begin with a string become a JSON object, so each row is one
    // object with the keys index, slot and state. The index comes from the quest shown, the slot
    // from the row itself.
    for (const QuestConstruct* row : engine::FindObjectsOfType<QuestConstruct>())
      rows.push_back({{"index", row->currentInfo.index}, {"slot", row->index}, {"state", row->State()}});
    part["rows"] = rows;
    return part;
  });
  ScreenReport::AddPart("achievements", [] {
    nlohmann::ordered_json part = nlohmann::ordered_json::object();
    const AchievementListData* data = AchievementListData::instance;
    // Tiers are numbered 1 to 3 and the two counts are independent. An achievement with tiers 1
    // and 2 got and only tier 1 claimed adds 2 to reached, 1 to claimed, and one pair ending in 1
    // to claimedTiers.
    int reached = 0, claimed = 0;
    nlohmann::ordered_json claimedTiers = nlohmann::ordered_json::array();
    if (data)
      for (const AchievementInfo& a : data->achievements)
        for (int t = 1; t <= 3; ++t) {
          reached += a.Got(t) ? 1 : 0;
          claimed += a.Claimed(t) ? 1 : 0;
          if (a.Claimed(t)) claimedTiers.push_back({a.index, t});
        }
    part["count"] = data ? static_cast<int>(data->achievements.size()) : 0;
    part["reached"] = reached;
    part["claimed"] = claimed;
    part["claimedTiers"] = claimedTiers;  // [achievement index, tier] of each claimed tier
    // Stars and rank both read 0 when there is no achievement list.
    part["rankStars"] = data ? data->rankStars : 0;
    part["rank"] = data ? data->GetRank() : 0;
    const AchievementList* popup = engine::FindObjectOfType<AchievementList>();
    // The null test comes first, so a scene without the popup reports false here and 0 icons
    // below.
    part["popupShowing"] = popup && popup->ShowingAchievements();
    part["popupIcons"] = popup ? static_cast<int>(popup->iconList.size()) : 0;
    return part;
  });
  ScreenReport::AddPart("statistics", [] {
    nlohmann::ordered_json part = nlohmann::ordered_json::object();
    const LocalStatsMenu* panel = engine::FindObjectOfType<LocalStatsMenu>(true);
    part["present"] = panel != nullptr;
    // Without a panel the part holds just "present", so a reader must check that before asking for
    // "shown" or "lines".
    if (!panel) return part;
    part["shown"] = panel->gameObject()->activeInHierarchy();
    nlohmann::ordered_json lines = nlohmann::ordered_json::array();
    // An unset text gives an empty string instead of dropping the line, so the lines match the
    // panel's entries in number and order.
    for (const LocalStatEntry& entry : panel->entries)
      lines.push_back(
          {{"name", entry.nameText ? entry.nameText->text() : ""}, {"value", entry.value ? entry.value->text() : ""}});
    part["lines"] = lines;
    return part;
  });
  ScreenReport::AddPart("onlineGate", [] {
    nlohmann::ordered_json part = nlohmann::ordered_json::object();
    const OnlineLogin* gate = OnlineLogin::Find();
    part["present"] = gate != nullptr;
    if (gate && gate->mpText) {
      part["caption"] = gate->mpText->text();
      // The caption counts as shown when its parent is active in the hierarchy; its own object is
      // asked only when it has no parent.
      const engine::Transform* parent = gate->mpText->transform()->parent();
      part["captionShown"] =
          parent ? parent->gameObject()->activeInHierarchy() : gate->mpText->gameObject()->activeInHierarchy();
    }
    // The key is left out when there is no button, which keeps a missing button distinct from one
    // that is present but not interactable.
    if (gate && gate->mpButton) part["buttonInteractable"] = gate->mpButton->interactable();
    return part;
  });
  engine::RegisterComponent<GetSessionEnum>("GetSessionEnum");
  engine::RegisterComponent<GameSettingsMenu>("GameSettingsMenu");
  engine::RegisterComponent<GameSettings>("GameSettings");
  engine::RegisterComponent<SettingButton>("SettingButton");
  engine::RegisterComponent<InputSelectButton>("InputSelectButton");
  engine::RegisterComponent<ScrollPositionController>("ScrollPositionController");
  // These three are registered with their namespace in the name, unlike CustomMenuManager above,
  // so data must spell out the prefix.
  engine::RegisterComponent<EndlessScroll::Scroll>("EndlessScroll.Scroll");
  engine::RegisterComponent<EndlessScroll::Item>("EndlessScroll.Item");
  engine::RegisterComponent<EndlessScroll::ItemMover>("EndlessScroll.ItemMover");
  engine::RegisterComponent<ScrollView>("ScrollView");
  engine::RegisterComponent<ScrollViewCell>("ScrollViewCell");
  engine::RegisterComponent<HeroStore>("HeroStore");
  engine::RegisterComponent<HeroStoreInstaller>("HeroStoreInstaller");
  engine::RegisterComponent<CellMaker>("CellMaker");
  engine::RegisterComponent<UIInstaller>("UIInstaller");
  MenuReport::Register();
}

}  // namespace Brawler
