// What shots leave behind in the practice arena: spent shells that clink on the ground a set number
// of times each time they are thrown, bullet holes that turn at random and fade after a while, and
// the dragon gun's animated effects.
#include <set>

#include "foundation/AudioFiles.h"
#include "foundation/AudioManager.h"
#include "foundation/PlayerGlobalSettings.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/weapons/GunFixture.h"
#include "weapons/BulletHole.h"
#include "weapons/GunsAnimationEvent.h"
#include "weapons/ShellCollisionAudio.h"

namespace Brawler::Testing {
namespace {

using Weapons::BulletHole;
using Weapons::ShellCollisionAudio;

class ShotTraceTest : public GunTest {};

TEST_F(ShotTraceTest, AShellClinksOnTheGroundOnlyAsOftenAsItMayEachTimeItIsThrown) {
  if (!AudioManager::instance) engine::GameObject::Create("AudioManager")->AddComponent<AudioManager>();
  ASSERT_NE(AudioManager::instance, nullptr);
  ASSERT_NE(AudioManager::instance->audioFiles, nullptr);
  ASSERT_NE(AudioManager::instance->audioFiles->shellAudio, nullptr);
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
      go->SetActive(false);
      go->SetActive(true);
      EXPECT_EQ(clink->played, 0) << "thrown again: it may clink again";
      bool heard = false;
      for (int i = 0; i < 60 && go->activeSelf(); ++i) {
        engine.Frame(kStep);
        heard = heard || source->isPlaying();
      }
      EXPECT_EQ(clink->played, clink->soundToPlay) << "sound " << c.sound << ": the shell reached the ground";
      EXPECT_EQ(heard, c.heard) << "sound " << c.sound;
    }
  }
  profile->sound = true;
}

TEST_F(ShotTraceTest, ABulletHoleShowsOneOfItsSpritesTurnedAtRandomAndFadesAfterItsDelay) {
  engine::GameObject* go = engine::GameObject::Create("BulletHole");
  go->SetActive(false);
  auto* rend = go->AddComponent<engine::SpriteRenderer>();
  rend->setColor({0.2f, 0.2f, 0.2f, 0.8f});
  auto* hole = go->AddComponent<BulletHole>();
  hole->spr = {"sprites/HUD/NoWinIcon.png", "sprites/HUD/PremiumNoWinIcon.png"};
  hole->delay = 0.5f;
  hole->fadeTime = 0.4f;
  std::set<float> turns;
  for (int shown = 0; shown < 3; ++shown) {
    go->SetActive(true);
    EXPECT_TRUE(rend->spriteName() == hole->spr[0] || rend->spriteName() == hole->spr[1]) << rend->spriteName();
    EXPECT_FLOAT_EQ(rend->color().a, 0.8f) << "shown again in its start colour";
    const float turn = go->transform()->localRotation();
    EXPECT_GE(turn, 0.0f);
    EXPECT_LT(turn, 360.0f);
    turns.insert(turn);
    for (int i = 0; i < 20; ++i) engine.Frame(kStep);  // 0.4 s: before the delay
    EXPECT_FLOAT_EQ(rend->color().a, 0.8f) << "not faded before its delay";
    for (int i = 0; i < 20; ++i) engine.Frame(kStep);  // 0.8 s: partly faded
    EXPECT_LT(rend->color().a, 0.8f);
    EXPECT_GT(rend->color().a, 0.0f);
    for (int i = 0; i < 30; ++i) engine.Frame(kStep);
    EXPECT_FLOAT_EQ(rend->color().a, 0.0f) << "faded out";
    EXPECT_FLOAT_EQ(rend->color().r, 0.2f) << "only the alpha fades";
    go->SetActive(false);
  }
  EXPECT_GT(turns.size(), 1u) << "each showing is turned anew";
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
    ps->main().playOnAwake = false;
    systems.push_back(ps);
    events->systemsForDragonGun.emplace_back(ps);
  }
  events->systemsForDragonGun.emplace_back();  // a lost reference is passed over
  go->SetActive(true);
  for (auto* ps : systems) EXPECT_FALSE(ps->isPlaying());
  go->SendMessage("PlayEffectDragonGun");
  for (auto* ps : systems) EXPECT_TRUE(ps->isPlaying());
}

}  // namespace
}  // namespace Brawler::Testing
