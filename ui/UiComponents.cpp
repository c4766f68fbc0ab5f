#include "ui/UiComponents.h"

#include "platform/di/ComponentTypes.h"
#include "ui/AchievementConstruct.h"
#include "ui/AchievementList.h"
#include "ui/OnlineLogin.h"
#include "ui/EndlessScroll.h"
#include "ui/GameSettings.h"
#include "ui/GameSettingsMenu.h"
#include "ui/GetSessionEnum.h"
#include "ui/CellMaker.h"
#include "ui/HeroStore.h"
#include "ui/HeroStoreInstaller.h"
#include "ui/InputSelectButton.h"
#include "ui/Menu.h"
#include "ui/MenuReport.h"
#include "ui/ScrollPositionController.h"
#include "ui/ScrollView.h"
#include "ui/SettingButton.h"
#include "ui/UIInstaller.h"

namespace Brawler {

void RegisterUiComponents() {
  engine::RegisterComponent<Menu>("Menu");
  engine::RegisterComponent<AchievementList>("AchievementList");
  engine::RegisterComponent<AchievementIcon>("AchievementIcon");
  engine::RegisterComponent<AchievementConstruct>("AchievementConstruct");
  engine::RegisterComponent<AchievementsPool>("AchievementsPool");
  engine::RegisterComponent<OnlineLogin>("OnlineLogin");
  engine::RegisterComponent<GetSessionEnum>("GetSessionEnum");
  engine::RegisterComponent<GameSettingsMenu>("GameSettingsMenu");
  engine::RegisterComponent<GameSettings>("GameSettings");
  engine::RegisterComponent<SettingButton>("SettingButton");
  engine::RegisterComponent<InputSelectButton>("InputSelectButton");
  engine::RegisterComponent<ScrollPositionController>("ScrollPositionController");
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
