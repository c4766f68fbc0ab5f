// What shots leave behind in the practice arena: spent shells that clink on the ground a set number
// of times each time they are thrown, bullet holes that turn at random and fade after a while (and
// the effect switches that send a spent effect back to its pool), and the dragon gun's animated
// effects.
#include <algorithm>
#include <set>
#include <string>

#include "foundation/AudioFiles.h"
#include "foundation/AudioManager.h"
#include "foundation/LevelSettings.h"
#include "foundation/ObjectPooler.h"
#include "foundation/PlayerGlobalSettings.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/weapons/GunFixture.h"
#include "weapons/BulletHole.h"
#include "weapons/EffectParent.h"
#include "weapons/GunsAnimationEvent.h"
#include "weapons/ShellCollisionAudio.h"

namespace Brawler::Testing {
namespace {

using Weapons::BulletHole;
using Weapons::ShellCollisionAudio;

// Uses the gun fixture unchanged, under a suite name of its own. Some tests take real templates
// and pooled bullets through physics, others build a bare object and set its fields by hand; both
// then step frames and look at what is left showing, sounding or attached.
class ShotTraceTest : public GunTest {};

TEST_F(ShotTraceTest, AShellClinksOnTheGroundOnlyAsOftenAsItMayEachTimeItIsThrown) {
  if (!AudioManager::instance) engine::GameObject::Create("AudioManager")->AddComponent<AudioManager>();
  ASSERT_NE(AudioManager::instance, nullptr);
  ASSERT_NE(AudioManager::instance->audioFiles, nullptr);
  ASSERT_NE(AudioManager::instance->audioFiles->shellAudio, nullptr);
  // The profile is one shared instance, made here only if nothing has made it yet.
  PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  if (!profile) profile = PlayerGlobalSettings::CreateInstance();
  ASSERT_NE(profile, nullptr);
  struct Case {
    bool sound;
    bool heard;
  } cases[] = {{true, true}, {false, false}};
  // Thrown just above the floor, so that it lands well within its shortest life even when it is
  // thrown upwards.
  const engine::Vector2 chest = player->ChestRB()->position();
  // Looks at most 10 units straight down from the chest, at the walkable layer only, so that the
  // ray finds the floor and not the fighter's own body.
  const engine::RaycastHit2D floor = engine::Physics2D::Raycast(
      chest, {0, -1}, 10, static_cast<int>(LevelSettings::Active()->layerMask.walkableLayer));
  ASSERT_TRUE(floor);
  for (const Case& c : cases) {
    profile->sound = c.sound;
    engine::GameObject* go = engine::Prefabs::Instantiate("Shell", {chest.x, floor.point.y + 0.2f}, 0);
    ASSERT_NE(go, nullptr);
    auto* clink = go->GetComponent<ShellCollisionAudio>();
    auto* source = go->GetComponent<engine::AudioSource>();
    ASSERT_NE(clink, nullptr);
    ASSERT_NE(source, nullptr);
    for (int throws = 0; throws < 2; ++throws) {
      // Switching the shell off and on again stands for a new throw, and that must set its count
      // of clinks back to 0.
      go->SetActive(false);
      go->SetActive(true);
      EXPECT_EQ(clink->played, 0) << "thrown again: it may clink again";
      bool heard = false;
      // At most 60 steps, fewer if the shell switches itself off first.
      for (int i = 0; i < 60 && go->activeSelf(); ++i) {
        engine.Frame(kStep);
        // Remembered from step to step, since a short clink may be over before the loop ends.
        heard = heard || source->isPlaying();
      }
      // The count is the same with sound off: a muted clink still uses up one of the allowed
      // number, and only the audio source stays silent.
      EXPECT_EQ(clink->played, clink->soundToPlay) << "sound " << c.sound << ": the shell reached the ground";
      EXPECT_EQ(heard, c.heard) << "sound " << c.sound;
    }
  }
  // The last case left sound off in the shared profile, which would mute whatever uses it next.
  profile->sound = true;
}

TEST_F(ShotTraceTest, ABulletHoleShowsOneOfItsSpritesTurnedAtRandomAndFadesAfterItsDelay) {
  engine::GameObject* go = engine::GameObject::Create("BulletHole");
  // Kept off until the colour, sprites and times are set, so that the first showing finds them all
  // in place.
  go->SetActive(false);
  auto* rend = go->AddComponent<engine::SpriteRenderer>();
  rend->setColor({0.2f, 0.2f, 0.2f, 0.8f});
  auto* hole = go->AddComponent<BulletHole>();
  hole->spr = {"sprites/HUD/NoWinIcon.png", "sprites/HUD/PremiumNoWinIcon.png"};
  // With these times the fade runs from 0.5 s to 0.9 s after each showing; the checks below fall
  // at 0.4, 0.8 and 1.4 s.
  hole->delay = 0.5f;
  hole->fadeTime = 0.4f;
  std::set<float> turns;
  for (int shown = 0; shown < 3; ++shown) {
    go->SetActive(true);
    EXPECT_TRUE(rend->spriteName() == hole->spr[0] || rend->spriteName() == hole->spr[1]) << rend->spriteName();
    // From the second showing on, this also proves a reset, because the showing before it ended
    // with an alpha of 0.
    EXPECT_FLOAT_EQ(rend->color().a, 0.8f) << "shown again in its start colour";
    const float turn = go->transform()->localRotation();
    EXPECT_GE(turn, 0.0f);
    EXPECT_LT(turn, 360.0f);
    turns.insert(turn);
    for (int i = 0; i < 20; ++i) engine.Frame(kStep);  // 0.4 s: before the delay
    EXPECT_FLOAT_EQ(rend->color().a, 0.8f) << "not faded before its delay";
    // At 0.8 s, 0.3 of the 0.4 s fade has passed, so the alpha must lie strictly between 0 and its
    // start value.
    for (int i = 0; i < 20; ++i) engine.Frame(kStep);  // 0.8 s: partly faded
    EXPECT_LT(rend->color().a, 0.8f);
    EXPECT_GT(rend->color().a, 0.0f);
    for (int i = 0; i < 30; ++i) engine.Frame(kStep);
    EXPECT_FLOAT_EQ(rend->color().a, 0.0f) << "faded out";
    EXPECT_FLOAT_EQ(rend->color().r, 0.2f) << "only the alpha fades";
    // Switched off by hand, so that the next turn of the loop counts as a new showing.
    go->SetActive(false);
  }
  // Two of the three turns may happen to match; the test fails only if all three are the same.
  EXPECT_GT(turns.size(), 1u) << "each showing is turned anew";
}

TEST_F(ShotTraceTest, ABulletThatMeetsTheFloorLeavesAHoleInItThatFadesAndGoesBackToThePool) {
  const engine::Vector2 chest = dummy->ChestRB()->position();
  // Measured 1.2 to the left of the dummy's chest, so that the bullet's path down to this point
  // runs beside the dummy.
  const engine::RaycastHit2D floor =
      engine::Physics2D::Raycast(chest + engine::Vector2{-1.2f, 0}, {0, -1}, 10,
                                 static_cast<int>(LevelSettings::Active()->layerMask.walkableLayer));
  ASSERT_TRUE(floor);
  // The effect of the first shot, kept to see that the second shot is given the same object.
  engine::GameObject* effect = nullptr;
  for (int shot = 0; shot < 2; ++shot) {
    // A bullet from the pool, straight down onto the floor between the fighters.
    auto [bullet, networked] =
        ObjectPooler::instance->GetPooledBullet({"Bullet"}, floor.point + engine::Vector2{0, 0.6f}, -90);
    ASSERT_NE(bullet, nullptr);
    bullet->SetActive(true);
    // At 15 units a second the 0.6 down to the floor takes 0.04 s, so 30 steps are ample.
    bullet->GetComponent<engine::Rigidbody2D>()->setVelocity({0, -15});
    BulletHole* hole = nullptr;
    for (int i = 0; i < 30 && !hole; ++i) {
      engine.Frame(kStep);
      for (BulletHole* h : engine::FindObjectsOfType<BulletHole>()) hole = h;
    }
    ASSERT_NE(hole, nullptr) << "shot " << shot << ": the floor was holed";
    // The hole is a child of the pooled effect; it is this parent that is switched off and handed
    // out again.
    engine::GameObject* root = hole->transform()->parent() ? hole->transform()->parent()->gameObject() : nullptr;
    ASSERT_NE(root, nullptr);
    if (shot == 0)
      effect = root;
    else
      EXPECT_EQ(root, effect) << "the pool hands the same effect out again";
    const engine::Vector2 at = hole->transform()->position();
    EXPECT_NEAR(at.x, floor.point.x, 0.1f);
    EXPECT_LT(at.y, floor.point.y) << "sunk a little into the floor";
    // The hole's centre lies under the surface, but by less than 0.1.
    EXPECT_GT(at.y, floor.point.y - 0.1f);
    ASSERT_EQ(hole->spr.size(), 3u);
    const std::string shown = hole->rend->spriteName();
    EXPECT_NE(std::find(hole->spr.begin(), hole->spr.end(), shown), hole->spr.end()) << shown;
    EXPECT_NE(hole->rend->sprite(), nullptr) << shown << " is a picture in the assets";
    // It stays for its delay, fades over its fade time, and then the whole effect is switched off.
    Run(hole->delay * 0.9f);
    EXPECT_TRUE(root->activeSelf());
    EXPECT_FLOAT_EQ(hole->rend->color().a, hole->startColor.a);
    // Together the two runs last the delay, the fade and 0.3 s more: a delay of 2 and a fade of 1
    // are checked at 1.8 and again at 3.3.
    Run(hole->delay * 0.1f + hole->fadeTime + 0.3f);
    EXPECT_FALSE(root->activeSelf()) << "back in the pool";
    // The effect must also let go of whatever it was attached to, so that its next use does not
    // start out as a child of it.
    EXPECT_EQ(root->transform()->parent(), nullptr);
  }
}

TEST_F(ShotTraceTest, AnEffectsSwitchesTurnOffWhatTheySayWhenItsParticlesStop) {
  // Which one of the three objects is expected to be off afterwards: the effect, the separate
  // target or the effect's parent.
  enum class Off { Own, Target, Parent };
  struct Case {
    const char* what;
    Off off;
  } cases[] = {
      {"EffectParent", Off::Own}, {"disableThis", Off::Own}, {"disableTarget", Off::Target}, {"parent", Off::Parent}};
  for (const Case& c : cases) {
    engine::GameObject* parent = engine::GameObject::Create("Wall");
    engine::GameObject* target = engine::GameObject::Create("Target");
    engine::GameObject* go = engine::GameObject::Create("Effect");
    go->transform()->SetParent(parent->transform());
    auto* particles = go->AddComponent<engine::ParticleSystem>();
    // The switches act on the particle system's stop callback, which is sent only with this stop
    // action.
    particles->main().stopAction = engine::ParticleStopAction::Callback;
    const std::string what = c.what;
    if (what == "EffectParent") {
      go->AddComponent<Weapons::EffectParent>();
    } else {
      // With neither disableThis nor disableTarget set, the switch falls back to the effect's
      // parent; the "parent" case relies on that.
      auto* sw = go->AddComponent<Weapons::EffectParentDisable>();
      sw->disableThis = what == "disableThis";
      if (what == "disableTarget") sw->disableTarget = target;
    }
    particles->Play();
    // Clearing the live particles ends the system at once, so the checks can follow without a
    // frame in between.
    particles->Stop(true, engine::ParticleStopBehavior::StopEmittingAndClear);
    // Each check covers both directions: the named object is off and the other two are left on.
    // activeSelf ignores the parent, so an effect under a switched-off parent still counts as on
    // here.
    EXPECT_EQ(go->activeSelf(), c.off != Off::Own) << c.what;
    EXPECT_EQ(target->activeSelf(), c.off != Off::Target) << c.what;
    EXPECT_EQ(parent->activeSelf(), c.off != Off::Parent) << c.what;
    EXPECT_EQ(go->transform()->parent() == nullptr, what == "EffectParent") << c.what << ": only it leaves its parent";
  }
  // Switched off while its object stays active, it leaves its parent; switched off with its parent, it stays.
  engine::GameObject* parent = engine::GameObject::Create("Crate");
  engine::GameObject* go = engine::GameObject::Create("Decal");
  go->transform()->SetParent(parent->transform());
  auto* drop = go->AddComponent<Weapons::DropParentOnDisable>();
  // This disables the component too, but through the parent, and the decal must then stay attached
  // so that it comes back along with the crate.
  parent->SetActive(false);
  EXPECT_EQ(go->transform()->parent(), parent->transform());
  parent->SetActive(true);
  // Now only the component is switched off while its object stays active, and this is the case in
  // which it lets go of the parent.
  drop->setEnabled(false);
  EXPECT_EQ(go->transform()->parent(), nullptr);
  EXPECT_TRUE(go->activeSelf());
}

TEST_F(ShotTraceTest, TheDragonGunsAnimationEventPlaysEveryOneOfItsEffects) {
  engine::GameObject* go = engine::GameObject::Create("DragonGunAnimation");
  go->SetActive(false);
  auto* events = go->AddComponent<Weapons::GunsAnimationEvent>();
  std::vector<engine::ParticleSystem*> systems;
  for (const char* name : {"Fire", "Smoke"}) {
    engine::GameObject* child = engine::GameObject::Create(name);
    child->transform()->SetParent(go->transform());
    auto* ps = child->AddComponent<engine::ParticleSystem>();
    // Otherwise the systems would start as soon as the object is switched on, and the event could
    // not be shown to have started them.
    ps->main().playOnAwake = false;
    systems.push_back(ps);
    events->systemsForDragonGun.emplace_back(ps);
  }
  events->systemsForDragonGun.emplace_back();  // a lost reference is passed over
  go->SetActive(true);
  for (auto* ps : systems) EXPECT_FALSE(ps->isPlaying());
  // Called by name, as an animation event does, so the compiler does not notice if the method is
  // renamed.
  go->SendMessage("PlayEffectDragonGun");
  for (auto* ps : systems) EXPECT_TRUE(ps->isPlaying());

  // The dragon gun's own clip breathes its embers through that event, once in each loop (held, so
  // that it does not fade out meanwhile).
  Weapons::GunController* gun = GiveGun("DragonGun");
  ASSERT_NE(gun, nullptr);
  engine::GameObject* dragon = gun->gameObject();
  ASSERT_NE(dragon->GetComponent<Weapons::GunsAnimationEvent>(), nullptr);
  // The path goes through the children by name, so the template must keep an Embers object under
  // Muzzle.
  engine::Transform* embersAt = dragon->transform()->Find("Muzzle/Embers");
  ASSERT_NE(embersAt, nullptr);
  auto* embers = embersAt->GetComponent<engine::ParticleSystem>();
  ASSERT_NE(embers, nullptr);
  int puffs = 0;
  // Starts from the present state, so embers that are already playing do not count as a puff.
  bool was = embers->isPlaying();
  for (int i = 0; i < static_cast<int>(5.0f / kFrame); ++i) {  // two loops of its clip and a bit
    engine.Frame(kFrame);
    // Counts only the change from still to playing: a puff lasting many frames counts once, and
    // the embers must stop between loops for the next one to count.
    if (embers->isPlaying() && !was) ++puffs;
    was = embers->isPlaying();
  }
  EXPECT_EQ(puffs, 2);
}

}  // namespace
}  // namespace Brawler::Testing
