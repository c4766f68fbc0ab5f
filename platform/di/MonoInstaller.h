#pragma once

#include "platform/core/Component.h"
#include "platform/di/Installer.h"

namespace engine {

// An installer that is a component of a scene object; it binds what the scene set in its fields
// (other components of the scene, for example). The scene hands it to its SceneContext.
class MonoInstaller : public Component, public Installer {};

}  // namespace engine
