/*
 * Makes the lesson components known to the engine by name and ties the tutorial report to scene
 * loading. Each string is the key its component is registered under, and the scenes use the same
 * names, so changing a string alone would cut a scene off from its script. The report section and
 * the scene listener are each guarded against being added by a second call.
 */
#include "tutorial/TutorialRegistration.h"

#include "platform/core/Scene.h"
#include "platform/di/ComponentTypes.h"
#include "tutorial/ControlLessons.h"
#include "tutorial/HazardLessons.h"
#include "tutorial/LevelLessons.h"
#include "tutorial/TipLessons.h"
#include "tutorial/TutorialReport.h"

namespace Brawler::Tutorial {

void RegisterTutorial() {
  engine::RegisterComponent<SkipButton>("SkipButton");
  engine::RegisterComponent<SkipTrigger>("SkipTrigger");
  engine::RegisterComponent<TutorialEnd>("TutorialEnd");
  engine::RegisterComponent<HealthTutor>("HealthTutor");
  engine::RegisterComponent<HealthTutor2>("HealthTutor2");
  engine::RegisterComponent<TutorialJoystick>("TutorialJoystick");
  engine::RegisterComponent<TutorJoystDisable>("TutorJoystDisable");
  engine::RegisterComponent<TutorJoystEnable>("TutorJoystEnable");
  engine::RegisterComponent<HandleAnimFollow>("HandleAnimFollow");
  engine::RegisterComponent<TutorTakeGun>("TutorTakeGun");
  engine::RegisterComponent<GunPickUpTutor2>("GunPickUpTutor2");
  engine::RegisterComponent<TutorialWallAnim>("TutorialWallAnim");
  engine::RegisterComponent<TutorColliderSetter>("TutorColliderSetter");
  engine::RegisterComponent<TutorialStart>("TutorialStart");
  engine::RegisterComponent<TrampTutor>("TrampTutor");
  engine::RegisterComponent<ThornsTutor>("ThornsTutor");
  engine::RegisterComponent<TutorBomb>("TutorBomb");
  engine::RegisterComponent<TutorButtonPressed>("TutorButtonPressed");
  engine::RegisterComponent<TeleportAnalityc>("TeleportAnalityc");
  engine::RegisterComponent<TutorialSawEnd>("TutorialSawEnd");
  engine::RegisterComponent<BoxAnim>("BoxAnim");
  engine::RegisterComponent<BoxAnimReset>("BoxAnimReset");
  engine::RegisterComponent<DisarmText>("DisarmText");
  engine::RegisterComponent<AfterPunchDrop>("AfterPunchDrop");
  engine::RegisterComponent<TutorControls>("TutorControls");
  engine::RegisterComponent<Tutorial32Arrows>("Tutorial32Arrows");
  engine::RegisterComponent<Tutor32End>("Tutor32End");
  engine::RegisterComponent<TutorBuyUpgrade>("TutorBuyUpgrade");

  TutorialReport::Register();
  // The flag lives as long as the process: without it, a second call would add the listener again
  // and note each tutorial scene load twice.
  static bool watching = false;
  if (!watching) {
    watching = true;
    engine::SceneManager::sceneLoaded.Add([](engine::Scene& scene, engine::LoadSceneMode) {
      // `rfind` from position 0 tests for a prefix: "Tutorial 1" and "Tutorial_3.2" pass, while a
      // name such as "Menu" does not. The report therefore keeps the last tutorial scene after the
      // player has left it.
      if (scene.name().rfind("Tutorial", 0) == 0) TutorialReport::SceneStarted(scene.name());
    });
  }
}

}  // namespace Brawler::Tutorial
