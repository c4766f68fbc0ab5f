/*
 * Ties the type names used in scene data to the C++ classes they stand for. One call fills the
 * component registry and then registers the settings installer asset, so it has to run before a
 * scene that names these types is built.
 */
#include "foundation/FoundationComponents.h"

#include "foundation/ApplicationInstaller.h"
#include "foundation/AudioManager.h"
#include "foundation/BackgroundPlacer.h"
#include "foundation/FaderToLevel.h"
#include "foundation/LayerChanger.h"
#include "foundation/LevelSettingInfo.h"
#include "foundation/LocalizeText.h"
#include "foundation/MessageTester.h"
#include "foundation/ObjectPooler.h"
#include "foundation/PersistentObject.h"
#include "foundation/SaveSystemInstaller.h"
#include "foundation/Screenshot.h"
#include "foundation/SettingsInstaller.h"
#include "platform/di/ComponentTypes.h"
#include "platform/di/SceneContext.h"

namespace Brawler {

void RegisterFoundationComponents() {
  // Each string is a key that scene data refers to, so renaming a class must leave its string
  // alone or change the data with it.
  engine::RegisterComponent<engine::SceneContext>("SceneContext");
  engine::RegisterComponent<PersistentObject>("PersistentObject");
  engine::RegisterComponent<AudioManager>("AudioManager");
  engine::RegisterComponent<AudioForAcidPool>("AudioForAcidPool");
  engine::RegisterComponent<FaderToLevel>("FaderToLevel");
  // Declared in FaderToLevel.h beside the fader it drives; other types without an include of their
  // own name likewise come in through one of the headers above.
  engine::RegisterComponent<MultiRestart>("MultiRestart");
  engine::RegisterComponent<LevelSettingInfo>("LevelSettingInfo");
  engine::RegisterComponent<LocalizeText>("LocalizeText");
  engine::RegisterComponent<MessageTester>("MessageTester");
  engine::RegisterComponent<ObjectPooler>("ObjectPooler");
  engine::RegisterComponent<OnDisablePoolerMessage>("OnDisablePoolerMessage");
  engine::RegisterComponent<Screenshot>("Screenshot");
  engine::RegisterComponent<ApplicationInstaller>("ApplicationInstaller");
  engine::RegisterComponent<ApplicationFocusManager>("ApplicationFocusManager");
  engine::RegisterComponent<SaveSystemInstaller>("SaveSystemInstaller");
  engine::RegisterComponent<BackgroundPlacer>("BackgroundPlacer");
  engine::RegisterComponent<LayerChanger>("LayerChanger");
  engine::RegisterComponent<ParentDestroyer>("ParentDestroyer");
  engine::RegisterComponent<PlayAchievementSound>("PlayAchievementSound");
  engine::RegisterComponent<TransitionAsset>("TransitionAsset");
  engine::RegisterComponent<ButtonTimer>("ButtonTimer");
  // An installer asset rather than a component: it goes to a separate registry, under the name the
  // class itself holds in AssetName.
  engine::ScriptableObjectInstaller::Register<SettingsInstaller>(SettingsInstaller::AssetName);
}

}  // namespace Brawler
