#pragma once

#include "foundation/SaveFile.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/di/MonoInstaller.h"

namespace Brawler {

class IOnApplicationFocusEvent {
 public:
  virtual ~IOnApplicationFocusEvent() = default;
  virtual engine::Event<bool>& OnApplicationFocusEvent() = 0;
};

class IOnApplicationFocusEventInvoker {
 public:
  virtual ~IOnApplicationFocusEventInvoker() = default;
  virtual void OnApplicationFocusInvoke(bool focus) = 0;
};

/// Passes every change of application focus to its event.
class ApplicationFocusManager : public engine::Component,
                                public IOnApplicationFocusEvent,
                                public IOnApplicationFocusEventInvoker {
 public:
  engine::Event<bool>& OnApplicationFocusEvent() override { return focusEvent; }
  void OnApplicationFocusInvoke(bool focus) override { focusEvent.Invoke(focus); }
  void OnApplicationFocus(bool hasFocus) override { OnApplicationFocusInvoke(hasFocus); }

 private:
  engine::Event<bool> focusEvent;
};

class ISettingsInstanceInspector {
 public:
  virtual ~ISettingsInstanceInspector() = default;
  virtual bool InstanceExist() = 0;
};

/// Asks for the main save, which is made when there is none: so it answers true.
class SettingsInstanceInspector : public ISettingsInstanceInspector {
 public:
  bool InstanceExist() override;
};

class IActivator {
 public:
  virtual ~IActivator() = default;
  virtual void Activate(engine::GameObject* object) = 0;
  virtual void Deactivate(engine::GameObject* object) = 0;
};

/// Switches an object on or off only when its state differs.
class GameObjectActivator : public IActivator {
 public:
  void Activate(engine::GameObject* object) override;
  void Deactivate(engine::GameObject* object) override;
};

/// The start scene's installer of application services; it makes sure the main save exists.
class ApplicationInstaller : public engine::MonoInstaller {
 public:
  engine::Ref<SaveFile> saveFile;

  void Awake() override;
  void InstallBindings(engine::DiContainer& container) override;
};

}  // namespace Brawler
