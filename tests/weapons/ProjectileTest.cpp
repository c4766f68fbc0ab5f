// Projectiles in the practice arena: a blast hurts each fighter in its circle once (its shooter only
// when it hurts every body), a blade's flight lives its life plus the gun's delta, and a beam's
// segments and points.
#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "fighters/FoundationServices.h"
#include "fighters/Health.h"
#include "foundation/AudioFiles.h"
#include "foundation/AudioManager.h"
#include "platform/physics/CircleCollider2D.h"
#include "tests/weapons/GunFixture.h"
#include "weapons/BulletDestroy.h"
#include "weapons/ExplosionCon.h"
#include "weapons/ImpactEffectsList.h"
#include "weapons/LineDrawer.h"

namespace Brawler::Testing {
namespace {

using Weapons::ExplosionCon;
using Weapons::LineDrawer;

// Adds to the gun fixture one helper that sets up a blast around both fighters. The tests build or
// spawn projectiles directly instead of firing a gun, then move time on by hand, so the state
// right after a call can be told from the state a few steps later.
class ProjectileTest : public GunTest {
 protected:
  /// A grenade between the two fighters, fired by the player, its blast reaching both.
  ExplosionCon* GrenadeBetweenThem(bool allBodies) {
    // Halfway between the chests, so a radius measured to the player reaches the dummy equally
    // well.
    const engine::Vector2 mid = (player->ChestRB()->position() + dummy->ChestRB()->position()) * 0.5f;
    engine::GameObject* go = engine::Prefabs::Instantiate("Grenade", mid + engine::Vector2{0, 3}, 0);
    auto* grenade = go ? go->GetComponent<ExplosionCon>() : nullptr;
    // A missing template or component gives null, so each caller has to assert the result before
    // using it.
    if (!grenade) return nullptr;
    grenade->rb->setGravityScale(0);
    // Without a shooter, the blast could not tell the player from the dummy in the case that
    // spares the shooter.
    grenade->shootedUnit = player->current.get();
    grenade->explodeAllBodies = allBodies;
    // Half the distance between the chests plus a margin of 1.5: with chests 4 apart the radius is
    // 2 + 1.5 = 3.5.
    grenade->explosionCol->setRadius(engine::Vector2::Distance(mid, player->ChestRB()->position()) + 1.5f);
    // The grenade was spawned 3 units higher, so the collider is moved to the midpoint the radius
    // was measured from.
    grenade->explosionCol->transform()->setPosition(mid);
    return grenade;
  }
};

TEST_F(ProjectileTest, ABlastHurtsEachFighterInItOnceAndItsShooterOnlyWhenItHurtsEveryBody) {
  struct Case {
    bool allBodies;
    // Counts fighters, not limbs: 1 is the dummy alone, 2 is the dummy and the shooter.
    int hurt;
    bool shooterHurt;
  } cases[] = {{false, 1, false}, {true, 2, true}};
  for (const Case& c : cases) {
    ExplosionCon* grenade = GrenadeBetweenThem(c.allBodies);
    ASSERT_NE(grenade, nullptr);
    ASSERT_TRUE(grenade->effects);
    const float damage = grenade->Damage();
    // Health is not reset between the cases, so it is read afresh for each and only the loss is
    // compared.
    const float playerBefore = player->health, dummyBefore = dummy->health;
    grenade->ExplosionWithEffect();
    grenade->ExplosionWithEffect();  // a second call does nothing: one blast per flight
    EXPECT_EQ(grenade->lastBlastHits, c.hurt) << c.allBodies;
    EXPECT_FLOAT_EQ(dummyBefore - dummy->health, damage) << "the full damage once, though many limbs are inside";
    EXPECT_FLOAT_EQ(playerBefore - player->health, c.shooterHurt ? damage : 0.0f) << c.allBodies;
    // The grenade gets a little time to switch itself off; that is not expected within the call
    // itself.
    Run(0.2f);
    EXPECT_FALSE(grenade->gameObject()->activeSelf()) << "a grenade ends with its blast";
    EXPECT_FALSE(grenade->explosionCol->enabled());
  }
}

TEST_F(ProjectileTest, AFlightLivesItsLifePlusTheGunsDelta) {
  struct Case {
    float delta;
  } cases[] = {{0.0f}, {0.5f}};
  for (const Case& c : cases) {
    engine::GameObject* go = engine::Prefabs::Instantiate("SawBlade", {0, 12}, 0);
    ASSERT_NE(go, nullptr);
    // The delta is set while the blade is off, so that the flight begins with it already in place
    // when the blade is switched on.
    go->SetActive(false);
    auto* flight = go->GetComponent<Weapons::CollisionEffectsController>();
    auto* end = go->GetComponent<Weapons::BulletDestroy>();
    ASSERT_NE(end, nullptr);
    go->GetComponent<engine::Rigidbody2D>()->setGravityScale(0);
    flight->lifeTimeMod = c.delta;
    go->SetActive(true);
    const float life = end->lifeTime + c.delta;
    // The two runs bracket the end of the flight: a life of 2 with a delta of 0.5 is checked at
    // 2.4, still flying, and at 2.6, gone.
    Run(life - 0.1f);
    EXPECT_TRUE(go->activeSelf()) << c.delta;
    Run(0.2f);
    EXPECT_FALSE(go->activeSelf()) << c.delta;
  }
}

TEST_F(ProjectileTest, ABeamHasMaxOfOneAndItsLengthOverTheSegmentRoundedHalfToEvenSegments) {
  struct Case {
    float length, segment;
    // The count is length over segment, halves going to the even number and never below 1: 2.5
    // gives 2, 3.5 gives 4, 0.3 rounds to 0 and is raised to 1. A segment of 0 also gives 1.
    int segments;
  } cases[] = {{12, 1, 12}, {2.5f, 1, 2}, {3.5f, 1, 4}, {0.3f, 1, 1}, {0, 1, 1}, {5, 0, 1}, {4.4f, 2, 2}};
  for (const Case& c : cases)
    EXPECT_EQ(LineDrawer::Segments(c.length, c.segment), c.segments) << c.length << "/" << c.segment;
  // Three segments need four points, spaced 6 / 3 = 2 apart along x: 0, 2, 4 and 6.
  const std::vector<engine::Vector2> points = LineDrawer::Points(6, 3);
  ASSERT_EQ(points.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(points[static_cast<size_t>(i)].x, 2.0f * static_cast<float>(i));
    EXPECT_FLOAT_EQ(points[static_cast<size_t>(i)].y, 0.0f);
  }
}

TEST_F(ProjectileTest, ABeamIsDrawnThinInItsThinMaterialThenThickInItsThickMaterialsThenFades) {
  engine::GameObject* go =
      engine::Prefabs::Instantiate("LaserBeam", player->ChestRB()->position() + engine::Vector2{0, 3}, 0);
  ASSERT_NE(go, nullptr);
  auto* beam = go->GetComponent<LineDrawer>();
  ASSERT_NE(beam, nullptr);
  ASSERT_NE(beam->line, nullptr);
  ASSERT_NE(beam->thinLineMat, nullptr) << "the template gives the thin look its material";
  ASSERT_EQ(beam->thickMat.size(), 2u) << "a glow pass and a core pass";
  engine::LineRenderer* line = beam->line.get();
  beam->DrawLine(FoundationServices::Settings().layerMask.playerBulletLayer);
  // No frame has run since DrawLine, so this is the thin look at its very start, with the collider
  // still off.
  EXPECT_FLOAT_EQ(line->widthMultiplier(), beam->thinWidth);
  EXPECT_EQ(line->sharedMaterials(), std::vector<std::shared_ptr<engine::Material>>{beam->thinLineMat});
  EXPECT_FALSE(beam->col->enabled());
  // Rounded up, plus one step to be surely past the change: a thin time of 0.05 with steps of 0.02
  // is 2.5, so 3 + 1 = 4 steps.
  const int thinSteps = static_cast<int>(std::ceil(beam->thinTime / kStep)) + 1;
  for (int i = 0; i < thinSteps; ++i) engine.Frame(kStep);
  EXPECT_EQ(line->sharedMaterials(), beam->thickMat);
  EXPECT_TRUE(beam->col->enabled());
  EXPECT_GT(line->widthMultiplier(), beam->thinWidth);
  // A range rather than an exact width, as the extra step may already have narrowed the beam.
  EXPECT_LE(line->widthMultiplier(), beam->startWidth);
  // The division is cut down to a whole number, so the three added steps make up for the lost
  // fraction and leave a margin.
  for (int i = 0; i < static_cast<int>(beam->fadeTime / kStep) + 3; ++i) engine.Frame(kStep);
  EXPECT_FALSE(go->activeSelf()) << "faded out and back to its pool";
}

TEST_F(ProjectileTest, ATrapsDamageSoundPlaysAtMostOncePerPhysicsStep) {
  if (!AudioManager::instance) engine::GameObject::Create("AudioManager")->AddComponent<AudioManager>();
  AudioManager* audio = AudioManager::instance;
  ASSERT_NE(audio, nullptr);
  auto* trap = engine::GameObject::Create("Trap")->AddComponent<Weapons::CollisionEffectsController>();
  trap->effects = Weapons::ImpactEffectsList::Get("Bomb");
  ASSERT_NE(trap->effects, nullptr);
  // The second round shows that the sound can start again once the flags are cleared. One flag
  // belongs to the trap, the other to the audio manager, and both must rise and fall together.
  for (int step = 0; step < 2; ++step) {
    trap->PlayWithDelayMethod();
    EXPECT_TRUE(trap->isPlaying) << step;
    EXPECT_TRUE(audio->isThornsPlaying) << step;
    trap->PlayWithDelayMethod();  // a second body in the same step: still the one sound
    EXPECT_TRUE(trap->isPlaying);
    engine.Frame(kStep);
    EXPECT_FALSE(trap->isPlaying) << "free again after one physics step";
    EXPECT_FALSE(audio->isThornsPlaying);
  }
  // Switched off while it sounds, it is free again when it comes back.
  trap->PlayWithDelayMethod();
  // No frame has run since the sound began, so only the switching off can have cleared the two
  // flags.
  trap->gameObject()->SetActive(false);
  EXPECT_FALSE(trap->isPlaying);
  EXPECT_FALSE(audio->isThornsPlaying);
}

TEST_F(ProjectileTest, EveryGunKindHasItsOwnShotAndImpactSounds) {
  auto files = AudioFiles::LoadAsset();
  ASSERT_TRUE(files);
  std::set<engine::AudioClip*> shots;
  // None serves as the number of gun kinds, which holds only while the kinds count up from 0
  // without gaps and None comes right after them.
  for (int k = 0; k < static_cast<int>(WeaponType::None); ++k) {
    const GunAudioFiles* row = files->GetAudioByEnum(static_cast<WeaponType>(k));
    ASSERT_NE(row, nullptr) << k;
    ASSERT_TRUE(row->shootAudio) << k;
    EXPECT_GT(row->shootAudio->length(), 0.0f) << k;
    EXPECT_TRUE(row->wallImpactAudio && row->bodyImpactAudio) << k;
    // Clips are compared by pointer, so two kinds sharing one clip would leave the set smaller
    // than the number of kinds.
    shots.insert(row->shootAudio.get());
  }
  EXPECT_EQ(shots.size(), static_cast<size_t>(WeaponType::None)) << "each kind sounds its own";
  EXPECT_TRUE(files->laserOverload);
  ASSERT_NE(files->GetTrapAudioByEnum(TrapsType::Bomb), nullptr);
  EXPECT_TRUE(files->GetTrapAudioByEnum(TrapsType::Bomb)->damageClip);
}

}  // namespace
}  // namespace Brawler::Testing
