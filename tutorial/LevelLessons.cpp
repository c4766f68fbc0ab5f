/*
 * Moves the tutorial levels along: skipping, enemy deaths, the gun pick-up, and the walls and
 * cameras that open the way. Most components poll a Health through Dead() or wait for a trigger,
 * then latch a flag so that their reaction runs once. Reactions report a step in particular
 * scenes, switch cameras and arrows, set a wall's move flag or call YouWin on the results handler.
 * That handler comes in through Construct, and without it the win call is left out.
 */
#include "tutorial/LevelLessons.h"

#include "fighters/Health.h"
#include "foundation/AudioManager.h"
#include "foundation/PlayerGlobalSettings.h"
#include "match/ResultsHandler.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Screen.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/SpringJoint2D.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/VirtualCamera.h"
#include "platform/ui/Button.h"
#include "progression/CoinsHandler.h"
#include "tutorial/HazardLessons.h"
#include "tutorial/TutorialSteps.h"
#include "weapons/GunController.h"

namespace Brawler::Tutorial {

namespace {

// A missing Health counts as not dead, so a watcher without one keeps waiting. Exactly 0 health is
// dead.
bool Dead(const HealthSystem::Health* h) { return h && h->health <= 0; }

void SetCamera(engine::VirtualCamera* cam, bool on) {
  if (cam) cam->setEnabled(on);
}

void SetShown(engine::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

}  // namespace

// --- Skip button ---

void SkipButton::Start() {
  // The listener is put on the Button component, while the object that holds it stays hidden until
  // ShowLater has waited timeToWait.
  if (engine::Button* press = button ? button->GetComponent<engine::Button>() : nullptr)
    press->onClick.SetListener([this] { LoadScene(); });
  if (button) button->SetActive(false);
  StartCoroutine(ShowLater());
}

engine::Routine SkipButton::ShowLater() {
  co_await engine::RealSeconds(timeToWait);
  if (button) button->SetActive(true);
}

void SkipButton::LoadScene() {
  if (AudioManager* audio = AudioManager::instance) audio->Click();
  // The second tutorial leads to the menu whatever toMenu says; elsewhere the flag decides between
  // the menu and nextLevelName.
  if (InScene(kTutorial2) || toMenu) {
    ToMenu();
    return;
  }
  NormalTime();
  if (nextLevelName.empty()) {
    engine::Log::Error("SkipButton: no scene to skip to");
    return;
  }
  engine::SceneManager::LoadScene(nextLevelName);
}

void SkipButton::ToMenu() {
  // Raised from 0 alone, so a player who has finished more tutorials keeps the higher count.
  if (PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance(); profile && profile->tutorialsFinished == 0) {
    profile->tutorialsFinished = 1;
    profile->SaveToDefaultPath();
  }
  if (CoinsHandler* coins = engine::FindObjectOfType<CoinsHandler>()) {
    coins->AddCoins(kSkipCoins, true, true, true);
  } else if (PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance()) {
    engine::Log::Warning("SkipButton: the scene has no coins handler; the skip's coins go to the profile directly");
    // Used when the scene has no CoinsHandler; the two branches exclude each other, so the coins
    // are paid once per call.
    profile->points += kSkipCoins;
    profile->SaveToDefaultPath();
  }
  NormalTime();
  engine::SceneManager::LoadScene("Menu");
}

// --- Skip zone ---

void SkipTrigger::Construct(Matches::ResultsHandler* resultsHandler) { results = resultsHandler; }

void SkipTrigger::Start() {
  // The zone stays off until Update sees the watched Health dead, so time spent there earlier does
  // not count.
  if (colToEnable) colToEnable->setEnabled(false);
}

void SkipTrigger::Update() {
  if (colToEnable && !colToEnable->enabled() && Dead(health.get())) colToEnable->setEnabled(true);
}

void SkipTrigger::OnTriggerStay2D(engine::Collider2D* other) {
  const int enemyBody = engine::LayerMask::NameToLayer("enemyBody");
  if (skip || !other || other->gameObject()->layer() != enemyBody) return;
  // Adds one physics step per call: at a step of 0.02, a limit of 1 second takes about 50 calls.
  // The sum is not reset when a body leaves the zone.
  time += engine::Time::fixedDeltaTime();
  if (time < fixedTimeToSkip) return;
  skip = true;
  // A launcher still in its ramp would set the slow time scale again on the next frame, so its
  // routine is stopped before NormalTime.
  if (TrampTutor* tramp = engine::FindObjectOfType<TrampTutor>()) tramp->StopAllCoroutines();
  NormalTime();
  if (results) results->YouWin(false);
}

// --- Last enemy ---

void TutorialEnd::Construct(Matches::ResultsHandler* resultsHandler) { results = resultsHandler; }

void TutorialEnd::Start() {
  health = GetComponent<HealthSystem::Health>();
  if (InScene(kTutorial32)) SendStep(Step::Start_Tutorial_Level_04);
}

void TutorialEnd::Update() {
  // The end flag matters because Dead() stays true in the frames after the kill, which would
  // otherwise report the step and the win again.
  if (end || !Dead(health.get())) return;
  if (InScene(kTutorial32)) SendStep(Step::Kill_C_3PP);
  end = true;
  if (results) results->YouWin(false);
}

// --- The enemies of the gun lesson ---

void HealthTutor::Start() { player = GetComponent<HealthSystem::Health>(); }

// Sets fixed states instead of toggling, so it can run at the death and again from OnDisable with
// the same result. Unset cameras and arrows are skipped.
void HealthTutor::SwitchViews() {
  SetCamera(followCam.get(), false);
  SetCamera(deathCam.get(), true);
  SetShown(thisArrow.get(), false);
  SetShown(nextArrow.get(), true);
}

void HealthTutor::Update() {
  if (dead || !Dead(player.get())) return;
  if (InScene(kTutorial2)) SendStep(Step::Kill_WavyJoe);
  SwitchViews();
  if (wall) wall->move = true;
  dead = true;
}

// Covers an enemy that is switched off before Update has seen it dead: the view still moves on,
// but the wall's move flag is not set here.
void HealthTutor::OnDisable() { SwitchViews(); }

// Gives each body under the root, inactive ones included, the same weight and drag, so the fighter
// drops as a heavy, damped ragdoll.
void LoosenBodies(engine::GameObject& root) {
  for (engine::Rigidbody2D* body : root.GetComponentsInChildren<engine::Rigidbody2D>(true)) {
    body->setGravityScale(5);
    body->setMass(2);
    body->setAngularDrag(2);
    body->setDrag(2);
  }
}

void HealthTutor2::Construct(Matches::ResultsHandler* resultsHandler) { results = resultsHandler; }

void HealthTutor2::Start() { player = GetComponent<HealthSystem::Health>(); }

void HealthTutor2::Update() {
  if (dead || !Dead(player.get())) return;
  if (InScene(kTutorial2)) SendStep(Step::Kill_DeadSuit);
  for (engine::Ref<engine::ParticleSystem>& system : systems)
    if (system) system->Stop();
  LoosenBodies(*gameObject());
  // With the hinges and springs off, the parts are no longer held together by them and fall
  // separately.
  for (engine::HingeJoint2D* hinge : gameObject()->GetComponentsInChildren<engine::HingeJoint2D>(true))
    hinge->setEnabled(false);
  for (engine::SpringJoint2D* spring : gameObject()->GetComponentsInChildren<engine::SpringJoint2D>(true))
    spring->setEnabled(false);
  SetCamera(cam.get(), true);
  dead = true;
  StartCoroutine(WinLater());
}

engine::Routine HealthTutor2::WinLater() {
  // Leaves two seconds for the death camera to show the fall before the results.
  co_await engine::RealSeconds(2);
  if (results) results->YouWin(false);
}

// --- The gun ---

void TutorTakeGun::Start() {
  if (InScene(kTutorial2)) SendStep(Step::Start_Tutorial_Level_02);
  gun_ = GetComponent<Weapons::GunController>();
  if (!gun_) return;
  // The scene is checked when the gun is taken, not here. The id is kept so that OnDestroy can
  // take the listener off the gun.
  listener_ = gun_->GunTaken.Add([] {
    if (InScene(kTutorial2)) SendStep(Step::Grab_Weapon);
  });
}

void TutorTakeGun::OnDestroy() {
  if (gun_ && listener_) gun_->GunTaken.Remove(listener_);
}

// --- The way opening ---

void GunPickUpTutor2::OnTriggerEnter2D(engine::Collider2D* other) {
  // Objects on other layers are turned away before the flag is set, so they do not use the trigger
  // up.
  if (triggered || !other || other->gameObject()->layer() != kOpeningLayer) return;
  triggered = true;
  SetCamera(cam.get(), true);
  SetShown(thisArrow.get(), false);
  SetShown(nextArrow.get(), true);
  if (wallAnim) wallAnim->move = true;
}

void TutorialWallAnim::Update() {
  // The position is tested before the move, so the wall stops in the first frame that finds it
  // below endPos and may overshoot by up to one step.
  if (!move || transform()->position().y < endPos) return;
  // Moves against the wall's own up axis, which is straight down when it is not rotated: speed 2
  // and a 0.02 frame give 0.04 units.
  transform()->setPosition(transform()->position() - transform()->up() * (speed * engine::Time::deltaTime()));
}

// --- The invisible wall ---

float TutorColliderSetter::LeftEdge(float x, float orthographicSize) {
  const int h = engine::Screen::height();
  // A screen height of 0 would divide by zero, so 16:9 stands in for it.
  const float aspect = h > 0 ? static_cast<float>(engine::Screen::width()) / static_cast<float>(h) : 16.0f / 9.0f;
  // The orthographic size is half the view's height, so aspect times size is half its width: on a
  // 1920 by 1080 screen, size 5 around x = 0 puts the edge at about -8.89.
  return x - aspect * orthographicSize;
}

void TutorColliderSetter::Start() {
  // Without forTwo the wall is placed once, from the camera's position at the start; with it,
  // Update does the placing.
  if (forTwo || !cam) return;
  engine::Vector2 at = transform()->position();
  at.x = LeftEdge(cam->transform()->position().x, cam->lens().orthographicSize);
  transform()->setPosition(at);
}

void TutorColliderSetter::Update() {
  if (!forTwo) return;
  if (Dead(health.get())) {
    // Once the watched enemy is dead the whole wall goes, which also ends these updates.
    gameObject()->SetActive(false);
    return;
  }
  if (!cam2) return;
  engine::Vector2 at = transform()->position();
  // Worked out again each frame, so the wall keeps to the left edge as the camera moves or zooms.
  at.x = LeftEdge(cam2->transform()->position().x, cam2->orthographicSize());
  transform()->setPosition(at);
}

void TutorialStart::Tutorial() { engine::SceneManager::LoadScene(kTutorial1); }

}  // namespace Brawler::Tutorial
