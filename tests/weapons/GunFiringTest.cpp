// Gun firing: shot intervals, spin-up and bursts counted in physics steps, bullets from the pool with
// their layer, the spread drawn from the shot's seed, the flash's turn, the zero aim, and the state
// of a gun that is knocked loose or switched on again.
#include <cmath>

#include "fighters/FoundationServices.h"
#include "foundation/PlayerGlobalSettings.h"
#include "platform/audio/AudioSource.h"
#include "platform/os/Vibration.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/CameraBrain.h"
#include "platform/render/ImpulseListener.h"
#include "platform/render/ImpulseSource.h"
#include "platform/render/VirtualCamera.h"
#include "tests/weapons/GunFixture.h"
#include "weapons/CollisionEffectsController.h"
#include "weapons/GunObject.h"
#include "weapons/GunRandom.h"

namespace Brawler::Testing {
namespace {

using Weapons::GunController;
using Weapons::WeaponReport;

// Counts the bullets whose object name starts with `name`: rfind at position 0 can match only at
// the very start, so a suffix after the prefab's name does no harm.
int ActiveCopies(const std::string& name) {
  int n = 0;
  for (auto* c : engine::FindObjectsOfType<Weapons::CollisionEffectsController>())
    if (c->gameObject()->name().rfind(name, 0) == 0) ++n;
  return n;
}

class GunFiringTest : public GunTest {};

TEST_F(GunFiringTest, ShotsComeAtTheFireRateCountedInPhysicsSteps) {
  GunController* pistol = GiveGun("Pistol");
  ASSERT_NE(pistol, nullptr);
  ASSERT_TRUE(holder->hasGun);
  // A gun that was just taken may fire at once; then one shot each 0.35 s: steps 1, 19 and 37 of 50.
  // (the player's upgrades of the kind change the interval).
  const int interval = static_cast<int>(std::ceil(pistol->ShotInterval() / kStep - 1e-4f));
  // With an interval of one step a shot would fall on each step, and the gaps measured below would
  // prove nothing.
  ASSERT_GT(interval, 1);
  int last = 0;
  // For 0.35 s the interval is 17.5 steps, rounded up to 18, so the loop runs 55 steps and just
  // reaches the fourth shot: 1, 19, 37, 55.
  for (int step = 1; step <= 3 * interval + 1; ++step) {
    const int before = pistol->shotsFired;
    Hold({1, 0}, 1);
    // This tells only that something was fired in the step; two shots in one step would show in
    // the total after the loop. While `last` is 0 no shot has come yet, and the first is due on
    // step 1.
    if (pistol->shotsFired == before) continue;
    if (last)
      EXPECT_EQ(step - last, interval);
    else
      EXPECT_EQ(step, 1);
    last = step;
  }
  EXPECT_EQ(pistol->shotsFired, 4);
  // SetUp clears the report, so its count for the kind must equal the gun's own.
  EXPECT_EQ(WeaponReport::Of(WeaponType::Pistol).shots, 4);
}

TEST_F(GunFiringTest, SpinUpDelaysTheFirstShotAndReleasingStartsItAgain) {
  GunController* mg = GiveGun("MachineGun");
  ASSERT_NE(mg, nullptr);
  Hold({1, 0}, 24);  // 0.48 s: still spinning up
  EXPECT_EQ(mg->shotsFired, 0);
  Hold({1, 0}, 2);  // past the 0.5 s spin-up: the first shot
  EXPECT_EQ(mg->shotsFired, 1);
  // The small amount taken off keeps float error from adding a step: a quotient of 5.00001 gives
  // 5, not 6.
  const int interval = static_cast<int>(std::ceil(mg->ShotInterval() / kStep - 1e-4f));
  // Four whole intervals hold four more shots, whether the first one fell on the last or the last
  // but one of the two steps above.
  Hold({1, 0}, 4 * interval);  // spun up: it keeps firing at its interval
  EXPECT_EQ(mg->shotsFired, 5);
  Hold({0, 0}, 1);  // released for one step
  // Read after the released step, so that nothing fired before the release counts against the new
  // spin-up.
  const int before = mg->shotsFired;
  // 20 steps are 0.40 s, short of the 0.5 s spin-up. A shot in this time would mean the earlier
  // spin-up was kept.
  Hold({1, 0}, 20);
  EXPECT_EQ(mg->shotsFired, before) << "the spin-up starts over after a release";
}

TEST_F(GunFiringTest, ABurstFiresItsShotsThenRests) {
  GunController* laser = GiveGun("LaserGun");
  ASSERT_NE(laser, nullptr);
  const auto* asset = laser->Asset();
  ASSERT_NE(asset, nullptr);
  // The cooldown state and the pause checked below belong to this shoot type, so the test stops
  // here if the asset has another.
  ASSERT_EQ(asset->shootType, Weapons::GunObject::type::hasCooldown);
  Hold({1, 0}, 1);
  EXPECT_FALSE(laser->canShoot) << "the burst runs";
  EXPECT_TRUE(laser->IsShootCooldown());
  // Four shots 0.18 s apart, then a rest of 1.5 s.
  Hold({1, 0}, 40);
  EXPECT_EQ(laser->shotsFired, asset->shotsToCooldown);
  // At 9 steps apart the four shots fall near steps 1, 10, 19 and 28, and a rest of 75 steps ends
  // near step 103. These 60 steps end at step 101, just inside it.
  Hold({1, 0}, 60);
  EXPECT_EQ(laser->shotsFired, asset->shotsToCooldown) << "resting";
  // Goes on to step 126, well past the end of the rest, so the count must have grown.
  Hold({1, 0}, 25);
  EXPECT_GT(laser->shotsFired, asset->shotsToCooldown) << "the next burst after the rest";
}

TEST_F(GunFiringTest, AShotgunShotLaunchesItsWholeVolleyOnePelletPerFrame) {
  engine::Object::Destroy(dummy->gameObject());  // nothing in the pellets' way
  GunController* shotgun = GiveGun("ShotGun");
  ASSERT_NE(shotgun, nullptr);
  Run(0.5f);               // the gun settles in the hands
  // Cleared before the shot, since the count below needs the first pellet to be alive still when
  // the last one is out.
  shotgun->upgrades = {};  // the pellets live their own life time
  Hold({1, 0}, 1);
  // Hold leaves its aim set when it returns. Without this release the trigger would stay pulled
  // through the frames below and a second volley could start.
  holder->BotJoystick({});
  for (int i = 0; i < 6; ++i) engine.Frame(kStep);
  // The volley counts as one shot, though six pellets are in the air.
  EXPECT_EQ(shotgun->shotsFired, 1);
  EXPECT_EQ(ActiveCopies("ShotPellet"), 6);
}

TEST_F(GunFiringTest, BulletsTakeTheBulletLayerOfTheirHoldersBody) {
  const LayerSetup& l = FoundationServices::Settings().layerMask;
  struct Case {
    int holder, expected;
  } cases[] = {{l.bodyLayer, l.playerBulletLayer},
               {l.enemyBodyLayer, l.enemyBulletLayer},
               {l.secondBodyLayer, l.secondPlayerBulletLayer},
               {l.secondEnemyBodyLayer, l.secondEnemyBulletLayer},
               {0, 5}};
  // The second argument is the layer to fall back on: a holder on layer 0 has no bullet layer of
  // its own and gets the 5 back.
  for (const Case& c : cases) EXPECT_EQ(GunController::BulletLayer(c.holder, 5), c.expected) << c.holder;

  GunController* pistol = GiveGun("Pistol");
  Hold({1, 0}, 1);
  engine.Frame(kStep);
  auto bullets = engine::FindObjectsOfType<Weapons::CollisionEffectsController>();
  ASSERT_FALSE(bullets.empty());
  EXPECT_EQ(bullets.front()->gameObject()->layer(), l.playerBulletLayer);
  // The bullet must point to the very unit that holds the gun, not just to one on the same side.
  EXPECT_EQ(bullets.front()->shootedUnit.get(), holder->user.get());
  (void)pistol;
}

TEST_F(GunFiringTest, TheSameSeedDrawsTheSameSpreadWithinItsBounds) {
  const float half = 12;
  std::vector<float> first, second;
  Weapons::GunRandom::InitState(417);
  for (int i = 0; i < 50; ++i) first.push_back(Weapons::GunRandom::Range(-half, half));
  // The generator's state is shared by all callers, so it is seeded again right before the second
  // series; otherwise that series would carry on from the first.
  Weapons::GunRandom::InitState(417);
  for (int i = 0; i < 50; ++i) second.push_back(Weapons::GunRandom::Range(-half, half));
  EXPECT_EQ(first, second);
  // Each starts at the opposite end of the range, so the first draw already replaces both.
  float lo = half, hi = -half;
  for (float a : first) {
    EXPECT_GE(a, -half);
    EXPECT_LE(a, half);
    lo = std::min(lo, a);
    hi = std::max(hi, a);
  }
  // At least one of the 50 draws must lie below -6 and one above 6. The seed is fixed, so the
  // outcome does not vary from run to run.
  EXPECT_LT(lo, -half / 2) << "the draws spread over the range";
  EXPECT_GT(hi, half / 2);
  Weapons::GunRandom::InitState(418);
  EXPECT_NE(Weapons::GunRandom::Range(-half, half), first.front());
}

// Calls Fire directly, past the trigger, so neither the aim stick nor the shot interval stands
// between the bad vector and the bullet.
TEST_F(GunFiringTest, AZeroAimKeepsTheGunsDirectionAndNoNanReachesTheBullet) {
  GunController* pistol = GiveGun("Pistol");
  ASSERT_NE(pistol, nullptr);
  engine.Frame(kStep);
  // Taken before the shots, as the direction both bullets are measured against.
  const engine::Vector2 facing = pistol->MuzzleDirection();
  pistol->Fire({0, 0}, 7);
  pistol->Fire({NAN, 1}, 8);
  engine.Frame(kStep);
  int seen = 0;
  for (auto* b : engine::FindObjectsOfType<Weapons::CollisionEffectsController>()) {
    const engine::Vector2 v = b->rb->velocity();
    ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
    // A dot product of 0.95 allows about 18 degrees off the barrel, which leaves room for the
    // spread.
    EXPECT_GT(engine::Vector2::Dot(v.normalized(), facing), 0.95f);
    ++seen;
  }
  // Without this count the loop would pass with no bullet at all.
  EXPECT_EQ(seen, 2);
}

TEST_F(GunFiringTest, TheSpinUpSoundRisesWithinFullVolumeAndAGunWithoutSpinUpIsLoudAtOnce) {
  struct Case {
    const char* kind;
    int steps;
  } cases[] = {{"MachineGun", 40}, {"Pistol", 1}};
  for (const Case& c : cases) {
    GunController* gun = GiveGun(c.kind);
    ASSERT_NE(gun, nullptr);
    // A delay of 0 marks a gun without spin-up and selects the other branch in each check below.
    const float spin = gun->Asset()->shootDelayTime;
    // A gun that spins up brings its own looping sound; for one without, the test adds a source.
    auto* s = gun->source.get();
    if (spin > 0) {
      ASSERT_NE(s, nullptr) << c.kind << "'s template has no spin-up sound";
      ASSERT_NE(s->clip(), nullptr);
      EXPECT_TRUE(s->loop());
    } else {
      EXPECT_EQ(s, nullptr) << c.kind;
      s = gun->gameObject()->AddComponent<engine::AudioSource>();
      // Starts silent, so that full volume after one step can only come from the gun.
      s->setVolume(0);
      gun->source = s;
    }
    float last = 0;
    for (int i = 0; i < c.steps; ++i) {
      Hold({1, 0}, 1);
      EXPECT_GE(s->volume(), 0.0f) << c.kind;
      EXPECT_LE(s->volume(), 1.0f) << c.kind;
      // Looks only at steps that end within the spin-up, about 25 of the 40 for 0.5 s. `last`
      // therefore keeps the volume at its end, not a later one.
      if (spin > 0 && (i + 1) * kStep <= spin) {
        EXPECT_GE(s->volume(), last) << c.kind << " rises while it spins up";
        EXPECT_TRUE(s->isPlaying()) << c.kind << " is heard while it spins up";
        last = s->volume();
      }
    }
    if (spin > 0) {
      // A steady rise over 0.5 s gains 0.04 a step, so the tolerance covers being one step behind.
      EXPECT_NEAR(last, 1.0f, 0.05f) << "full volume when spun up";
      EXPECT_FALSE(s->isPlaying()) << "spun up: the loop gives way to the shots";
    } else
      EXPECT_FLOAT_EQ(s->volume(), 1.0f) << "no spin-up: full volume at once";
    Hold({0, 0}, 80);
    EXPECT_FLOAT_EQ(s->volume(), 0.0f) << c.kind << ": released, it fades to silence";
    holder->DropGun();
  }
}

TEST_F(GunFiringTest, AShotOfThePlayersOwnGunShakesTheDeviceOnlyWithVibrationOn) {
  PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  // The profile may not exist yet, depending on what ran before in the process.
  if (!profile) profile = PlayerGlobalSettings::CreateInstance();
  ASSERT_NE(profile, nullptr);
  struct Case {
    bool vibro;
    GunPosition::CharacterType holderType;
    int vibrations;
  } cases[] = {{true, GunPosition::CharacterType::Player, 1},
               {false, GunPosition::CharacterType::Player, 0},
               {true, GunPosition::CharacterType::Bot, 0}};
  for (const Case& c : cases) {
    GunController* gun = GiveGun("Pistol");
    ASSERT_NE(gun, nullptr);
    ASSERT_NE(gun->impulse, nullptr) << "the template carries its camera impulse";
    profile->vibro = c.vibro;
    // Set after GiveGun, which makes the holder a bot. No frame runs before the shot, so the
    // holder is not steered as a player in between.
    holder->type = c.holderType;
    // The count is global; it is cleared here so that it holds this case's shot alone.
    engine::Vibration::Reset();
    gun->Fire({1, 0}, 7);
    EXPECT_EQ(engine::Vibration::Count(), c.vibrations) << c.vibro << " " << static_cast<int>(c.holderType);
    if (c.vibrations) {
      EXPECT_EQ(engine::Vibration::LastDuration(), GunController::kShotVibrationMs);
    }
    holder->type = GunPosition::CharacterType::Bot;
    holder->DropGun();
  }
  // The profile is reached through a global instance, so the switch is left on for whatever reads
  // it next.
  profile->vibro = true;
}

TEST_F(GunFiringTest, AShotOfThePlayersOwnGunGivesTheCameraASmallShortShake) {
  // An arena's camera rig: a brain on the camera, a virtual camera that listens for impulses.
  engine::GameObject* cameraObject = engine::GameObject::Find("Main Camera");
  ASSERT_NE(cameraObject, nullptr);
  cameraObject->AddComponent<engine::CameraBrain>();
  auto* vcam = engine::GameObject::Create("ShakeCam")->AddComponent<engine::VirtualCamera>();
  vcam->transform()->setPosition(holder->transform()->position() + engine::Vector2{0, 1});
  auto* listener = vcam->gameObject()->AddComponent<engine::ImpulseListener>();
  struct Case {
    const char* kind;
    GunPosition::CharacterType holderType;
    // Both bounds are checked inclusively, so the bot's row with 0 and 0 demands no movement at
    // all.
    float least, most;  // the biggest offset of the camera, world units
  } cases[] = {{"Pistol", GunPosition::CharacterType::Player, 0.015f, 0.08f},
               {"ShotGun", GunPosition::CharacterType::Player, 0.035f, 0.15f},
               {"MachineGun", GunPosition::CharacterType::Player, 0.008f, 0.05f},
               {"Pistol", GunPosition::CharacterType::Bot, 0.0f, 0.0f}};  // a bot's shot shakes nothing
  for (const Case& c : cases) {
    GunController* gun = GiveGun(c.kind);
    ASSERT_NE(gun, nullptr);
    holder->type = c.holderType;
    Run(0.5f);
    // The previous case's shake must be gone, or its rest would be measured as part of this shot.
    ASSERT_EQ(listener->lastDisplacement(), engine::Vector2()) << c.kind << ": at rest before the shot";
    gun->Fire({1, 0}, 7);
    float biggest = 0, late = 0;
    for (int frame = 0; frame < 30; ++frame) {  // half a second
      engine.Frame(kFrame);
      const float offset = listener->lastDisplacement().magnitude();
      EXPECT_TRUE(std::isfinite(offset));
      // The peak is sought in the first 6 frames, about 0.1 s, and stillness from frame 15, about
      // 0.25 s. The frames between belong to the decay and are checked only for being finite.
      if (frame < 6)
        biggest = std::max(biggest, offset);
      else if (frame >= 15)
        late = std::max(late, offset);
    }
    EXPECT_GE(biggest, c.least) << c.kind;
    EXPECT_LE(biggest, c.most) << c.kind;
    EXPECT_EQ(late, 0.0f) << c.kind << ": the shake is over within a quarter of a second";
    holder->type = GunPosition::CharacterType::Bot;
    holder->DropGun();
  }
}

TEST_F(GunFiringTest, TheFlashTurnsByItsRotationType) {
  using R = GunController::rotType;
  // The angle is 30 and the last argument 10. type1 gives -30 and, mirrored, the same turned by
  // 180: 150. type3 agrees with type1 when not mirrored and with type2 when mirrored, so a mix-up
  // of the types shows in one of its rows.
  struct Case {
    R type;
    bool mirrored;
    float expected;
  } cases[] = {{R::type1, false, -30}, {R::type1, true, 150},  {R::type2, false, 40},
               {R::type2, true, 200},  {R::type3, false, -30}, {R::type3, true, 200}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(GunController::FlashRotation(c.type, 30, c.mirrored, 10), c.expected)
        << static_cast<int>(c.type) << " " << c.mirrored;
}

TEST_F(GunFiringTest, AGunWhoseFlashIsTurnedThroughAnotherSystemStillShowsIt) {
  GunController* pistol = GiveGun("Pistol");
  ASSERT_NE(pistol, nullptr);
  pistol->flashParticleToRotate = pistol->flash;
  // Run again by hand because the field was changed after the gun was made; `_hasFlash` is then
  // checked with the new setting in place.
  pistol->Awake();
  EXPECT_TRUE(pistol->_hasFlash);
  pistol->Flash();
  EXPECT_TRUE(pistol->flash->isPlaying());
}

TEST_F(GunFiringTest, AKnockedLooseGunKeepsItsColliderOffBrieflyAndIsTakeableAfterTheCooldown) {
  GunController* pistol = GiveGun("Pistol");
  ASSERT_NE(pistol, nullptr);
  holder->DropGunOnPunch(false);
  EXPECT_FALSE(holder->hasGun);
  EXPECT_EQ(pistol->gp.get(), nullptr);
  EXPECT_FALSE(pistol->canBeTaken);
  EXPECT_FALSE(pistol->colliders.front()->enabled());
  // Two timers run from the drop. At 0.15 s the collider is still off, at 0.25 s it is back, while
  // the longer take cooldown still bars the gun.
  Run(0.15f);
  EXPECT_FALSE(pistol->colliders.front()->enabled()) << "0.2 s without a collider";
  Run(0.1f);
  EXPECT_TRUE(pistol->colliders.front()->enabled());
  EXPECT_FALSE(pistol->canBeTaken);
  // A whole cooldown on top of the 0.25 s already run, so the check does not sit on the exact
  // moment it ends.
  Run(FoundationServices::Settings().takeCooldown);
  EXPECT_TRUE(pistol->canBeTaken);
}

TEST_F(GunFiringTest, AGunSwitchedOnAgainIsTakeableAtOnceAndMayFire) {
  GunController* pistol = GiveGun("Pistol");
  ASSERT_NE(pistol, nullptr);
  holder->DropGun();
  pistol->gameObject()->SetActive(false);
  // No frame runs between the drop and the checks, so a takeable gun with its collider on is the
  // work of switching it on, not of a timer that ran out.
  pistol->gameObject()->SetActive(true);
  EXPECT_TRUE(pistol->canBeTaken);
  EXPECT_TRUE(pistol->colliders.front()->enabled());
  EXPECT_EQ(pistol->gp.get(), nullptr);
  EXPECT_FALSE(pistol->IsShootCooldown());
}

TEST_F(GunFiringTest, AnUntakenGunFadesOutAndIsSwitchedOff) {
  // Placed well away from the fighter and never handed over, so that only its own timer acts on
  // it.
  engine::GameObject* go = engine::Prefabs::Instantiate("Gun_Pistol", engine::Vector2{-6, 1}, 0);
  auto* gun = go->GetComponent<GunController>();
  Run(FoundationServices::Settings().disableGunTime + 0.1f);
  // The gun stops being takeable when the fade is due, before its object is switched off.
  EXPECT_FALSE(gun->canBeTaken);
  Run(1.5f);  // the fade and the glow's last particles
  EXPECT_FALSE(go->activeSelf());
}

TEST_F(GunFiringTest, AGunFallingOutOfTheLevelIsSwitchedOff) {
  engine::GameObject* go = engine::Prefabs::Instantiate("Gun_Pistol", engine::Vector2{0, -31}, 0);
  // One frame is enough below the level, which also rules out the slow fade of an untaken gun as
  // the cause.
  engine.Frame(kFrame);
  EXPECT_FALSE(go->activeSelf());
}

TEST_F(GunFiringTest, TakingASecondGunDropsTheFirstForward) {
  GunController* first = GiveGun("Pistol");
  // The first gun is still held here; taking the second is what has to make the holder let go of
  // it.
  GunController* second = GiveGun("ShotGun");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // The holder keeps the gun as its IHeldGun base, so the pointer is converted to that type before
  // the two are compared.
  EXPECT_EQ(holder->gunCon.get(), static_cast<IHeldGun*>(second));
  EXPECT_TRUE(holder->twoHands);
  engine.Frame(kStep);
  // Compares the size only, so the push counts to either side.
  EXPECT_GT(std::abs(first->rb->velocity().x), 1.0f) << "pushed away";
}

}  // namespace
}  // namespace Brawler::Testing
