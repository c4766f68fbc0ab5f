/*
 * Sets up the start scene's services and offers two small helpers to the rest of the program.
 * Awake opens the start-up phase and then fetches the main save, while InstallBindings hands the
 * container one shared object per service. Consumers ask for the interfaces, so the classes here
 * stay replaceable.
 */
#include "foundation/ApplicationInstaller.h"

#include "foundation/SavePoints.h"
#include "platform/core/Log.h"
#include "platform/di/DiContainer.h"

namespace Brawler {

bool SettingsInstanceInspector::InstanceExist() {
  if (SaveFile::Instance()) return true;
  engine::Log::Error("SaveFile Instance didn't exists!");
  return false;
}

void GameObjectActivator::Activate(engine::GameObject* object) {
  if (object && !object->activeSelf()) object->SetActive(true);
}

void GameObjectActivator::Deactivate(engine::GameObject* object) {
  if (object && object->activeSelf()) object->SetActive(false);
}

// The start's first records are read here: from now on the start-up holds its saves (SavePoints).
void ApplicationInstaller::Awake() {
  SavePoints::StartUpBegins();
  saveFile = SaveFile::Instance();
}

void ApplicationInstaller::InstallBindings(engine::DiContainer& container) {
  container.Bind<IActivator, GameObjectActivator>().To<GameObjectActivator>().AsSingle();
  ApplicationFocusManager* focus = GetComponent<ApplicationFocusManager>();
  // Reuses a focus manager already on this object, so a second one is added only when none is
  // found.
  if (!focus) focus = gameObject()->AddComponent<ApplicationFocusManager>();
  // Binds the existing component under all its types, so listeners subscribe to the same event
  // that the focus callback invokes.
  container.Bind<IOnApplicationFocusEvent, IOnApplicationFocusEventInvoker, ApplicationFocusManager>()
      .FromInstance(focus)
      .AsSingle();
  container.Bind<ISettingsInstanceInspector, SettingsInstanceInspector>().To<SettingsInstanceInspector>().AsSingle();
}

}  // namespace Brawler
