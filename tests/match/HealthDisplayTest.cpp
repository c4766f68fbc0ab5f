// The head-up health display: the bar's two layers, the number's tolerance, the panel slots of
// three story bots and of the two online players, the round-win keys, whole panels made for
// fighters booked by the ledger, the head marks and the digits of damage numbers.
#include <gtest/gtest.h>

#include "fighters/DamageEntry.h"
#include "fighters/FightersRegistration.h"
#include "fighters/HealingNumbers.h"
#include "fighters/Health.h"
#include "fighters/HealthMark.h"
#include "fighters/Hit.h"
#include "fighters/Player.h"
#include "fighters/Target.h"
#include "foundation/GameSessionType.h"
#include "match/HealthDamageManager.h"
#include "match/HealthUI.h"
#include "match/HealthUISetter.h"
#include "match/Mark.h"
#include "match/MatchRegistration.h"
#include "match/MatchSettings.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RegisterPhysicsComponents.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderComponents.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiComponents.h"

namespace Brawler::Testing {
namespace {

using Matches::HealthUI;
using Matches::HealthUIPositions;
using Matches::HealthUISetter;
using Targets::Target;
using Targets::TargetType;

// The slot is chosen from what is already occupied, so each choice has to be marked before the
// next one is made, as the ledger's panels would be.
TEST(HealthSlotTest, ThreeStoryBotsTakeRightCentreThenRightEdgeThenLeftCentre) {
  HealthUIPositions positions;
  const HealthUISetter::Slot player = HealthUISetter::ChooseSlot(true, false, 0, positions);
  EXPECT_FALSE(player.right);
  EXPECT_TRUE(player.edge);
  // The argument says which place on that side is taken: true for the edge, false for the centre.
  positions.left.SetOccupied(true);
  struct Expect {
    bool right, edge;
  };
  // With the left edge taken, the first bot gets the right centre, the second the right edge, and
  // the third the one place left, the left centre.
  for (const Expect e : {Expect{true, false}, Expect{true, true}, Expect{false, false}}) {
    const HealthUISetter::Slot s = HealthUISetter::ChooseSlot(false, false, 0, positions);
    EXPECT_EQ(s.right, e.right);
    EXPECT_EQ(s.edge, e.edge);
    (s.right ? positions.right : positions.left).SetOccupied(s.edge);
  }
}

// Online the actor number decides the side, not who is local, so both players see the same layout.
TEST(HealthSlotTest, OnlineActorOneIsOnTheLeftOnBothDevices) {
  HealthUIPositions positions;
  EXPECT_FALSE(HealthUISetter::ChooseSlot(true, true, 1, positions).right);
  EXPECT_TRUE(HealthUISetter::ChooseSlot(true, true, 2, positions).right);
  EXPECT_TRUE(HealthUISetter::ChooseSlot(true, true, 2, positions).edge);
  // Offline the player uses key 1 and an opponent key 2; online the key follows the actor number.
  EXPECT_EQ(HealthUISetter::WinKey(true, false, 0), 1);
  EXPECT_EQ(HealthUISetter::WinKey(false, false, 0), 2);
  EXPECT_EQ(HealthUISetter::WinKey(true, true, 2), 2);
}

// Sets up a ledger with two empty rows for the panels. Tests choose the session type, make
// fighters and hand them to OnSpawn, which books each one and makes its panel.
class HealthDisplayTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  // The component types are registered before any prefab is instantiated, since templates are
  // built from registered components.
  void SetUp() override {
    engine::RegisterPhysicsComponents();
    engine::RegisterRenderComponents();
    engine::RegisterUiComponents();
    engine.AddModule<engine::PhysicsWorld>()->LoadSettings("Settings/Physics.json");  // the templates' layer names
    RegisterFighters();
    RegisterMatch();
    // The session type is static and outlives the test, so TearDown puts the old one back.
    previousSession = Matches::MatchSettings::SessionType();
    engine::SceneLibrary::RegisterBuilder("HudArena", [](engine::Scene&) {});
    engine::SceneManager::LoadScene("HudArena");
    engine.Frame(0.0f);
    ledger = engine::GameObject::Create("Ledger")->AddComponent<Managers::HealthDamageManager>();
    // The ledger gets none of its three collaborators, so these tests cover only what works
    // without them.
    ledger->Construct(nullptr, nullptr, nullptr);
    left = Row("Left");
    right = Row("Right");
    // Both sets of positions share the same two rows; they differ in the panel prefab they name.
    for (HealthUIPositions* p : {&ledger->basicUI, &ledger->deathmatchUI}) {
      p->left.parent = left;
      p->right.parent = right;
    }
    ledger->basicUI.left.prefab.name = "HealthPanelLeft";
    ledger->basicUI.right.prefab.name = "HealthPanelRight";
    ledger->deathmatchUI.left.prefab.name = ledger->deathmatchUI.right.prefab.name = "HealthPanelDM";
    ledger->sprites.winImage = "sprites/HUD/WinIcon.png";
    ledger->sprites.notWinImage = "sprites/HUD/NoWinIcon.png";
  }
  // Clears static state. The local player belongs to this fixture's engine, so a pointer kept past
  // the test would dangle.
  void TearDown() override {
    Matches::MatchSettings::SetSessionType(previousSession);
    Person::Player::LocalPlayerInstance = nullptr;
  }
  // Panels are laid out in rectangles, so the row's plain transform is exchanged for a
  // RectTransform.
  engine::RectTransform* Row(const std::string& name) {
    auto* go = engine::GameObject::Create(name);
    return go->ReplaceTransform<engine::RectTransform>();
  }
  // Makes a fighter from the shared prefab without booking it; the test does that with OnSpawn
  // once health, portrait or hero are set.
  Target* Fighter(const std::string& name, TargetType type) {
    engine::GameObject* go = engine::Prefabs::Instantiate("Fighter", {0, 50}, 0);
    go->setName(name);
    auto* target = go->GetComponent<Target>();
    // Type and hero are set before Initialization, so that it runs with the final values.
    target->type = type;
    target->heroType = HeroType::Man;
    target->Initialization();
    go->GetComponent<Person::Player>()->IsGameStart = false;
    return target;
  }
  // Gives null both for a fighter that is not booked and for one whose panel was not made, so
  // tests can assert on the result.
  HealthUI* PanelOf(Target* t) {
    const auto* entry = ledger->Find(t);
    return entry && entry->health.healthUI ? entry->health.healthUI->GetComponent<HealthUI>() : nullptr;
  }

  engine::Engine engine;
  Managers::HealthDamageManager* ledger = nullptr;
  engine::RectTransform* left = nullptr;
  engine::RectTransform* right = nullptr;
  GameSessionType previousSession = GameSessionType::None;
};

TEST_F(HealthDisplayTest, ThePlayerAndThreeBotsGetTheirSlotsAndOnlyTheFirstBotWinIcons) {
  Matches::MatchSettings::SetSessionType(GameSessionType::PVEOneVSOne);
  // Set before the first OnSpawn, as the panels are made while the fighters are being booked.
  ledger->playerCount = 4;
  Target* player = Fighter("Player", TargetType::Player);
  // The local fighter has to be known before it is booked, because it alone gets the head mark
  // checked at the end.
  Person::Player::LocalPlayerInstance = player->gameObject();
  ledger->OnSpawn(player);
  Target* bots[3];
  for (int i = 0; i < 3; ++i) {
    bots[i] = Fighter("Bot" + std::to_string(i), TargetType::Bot);
    ledger->OnSpawn(bots[i]);
  }
  ASSERT_TRUE(PanelOf(player));
  EXPECT_EQ(PanelOf(player)->gameObject()->name(), "LeftEdge");
  EXPECT_EQ(PanelOf(bots[0])->gameObject()->name(), "RightCentre");
  EXPECT_TRUE(PanelOf(bots[0])->isRightCenter);
  EXPECT_EQ(PanelOf(bots[1])->gameObject()->name(), "RightEdge");
  EXPECT_EQ(PanelOf(bots[2])->gameObject()->name(), "LeftCentre");
  // The edge slots are the outer ones.
  EXPECT_EQ(left->children().front()->gameObject()->name(), "LeftEdge");
  EXPECT_EQ(right->children().back()->gameObject()->name(), "RightEdge");
  EXPECT_TRUE(PanelOf(player)->win1Icon->enabled());
  EXPECT_TRUE(PanelOf(bots[0])->win1Icon->enabled());
  // Only the player and the first bot have round wins to show; the other two panels keep their
  // icons off.
  EXPECT_FALSE(PanelOf(bots[1])->win1Icon->enabled());
  EXPECT_FALSE(PanelOf(bots[2])->win1Icon->enabled());
  // No round has been won yet, so the icon that is shown is the empty one.
  EXPECT_EQ(PanelOf(player)->win1Icon->spritePath(), "sprites/HUD/NoWinIcon.png");
  // The local fighter wears the head mark.
  Matches::Mark* mark = player->gameObject()->GetComponentInChildren<Matches::Mark>(true);
  ASSERT_TRUE(mark);
  EXPECT_TRUE(mark->gameObject()->activeSelf());
  // Passing true also searches inactive objects, so a hidden mark on the bot would be found too.
  EXPECT_EQ(bots[0]->gameObject()->GetComponentInChildren<Matches::Mark>(true), nullptr);
}

// Needs no fighters or ledger, so it runs on a bare engine with just the interface components.
TEST(HealthRowTest, ASidesRowShrinksTowardItsCornerOnlyWhenItsPanelsWouldReachTheTopBarsMiddle) {
  engine::Engine engine;
  engine::RegisterUiComponents();
  struct Case {
    float canvasWidth;  // the head-up display's width in its units: 2340 x 1080, 1280 x 720, 1024 x 768
    int panels;
    float scale;  // (half the width, less the margin and the top bar's middle) / (two panels and the gap)
  };
  // Two panels and the gap need 2 * 262 + 14 = 538 units. At 1280 wide there are 640 - 136 = 504,
  // so the row shrinks to 504/538. At 1413 there are 570.5, which is enough, and a single panel of
  // 262 fits even in the 418 left at 1108.
  for (Case c : {Case{1413, 2, 1.0f}, Case{1280, 2, 504.0f / 538}, Case{1108, 2, 418.0f / 538}, Case{1108, 1, 1.0f}}) {
    SCOPED_TRACE(std::to_string(c.canvasWidth) + " wide, " + std::to_string(c.panels) + " panels");
    auto* health = engine::GameObject::Create("Health")->ReplaceTransform<engine::RectTransform>();
    health->setSizeDelta({c.canvasWidth, 720});
    auto* row = engine::GameObject::Create("Right")->ReplaceTransform<engine::RectTransform>();
    row->SetParent(health, false);
    // Anchors the row to the right half of the display's top edge, so its width follows the
    // canvas.
    row->setAnchors({0.5f, 1}, {1, 1});
    row->setSizeDelta({-28, 70});
    row->setAnchoredPosition({0, -10});
    row->gameObject()->AddComponent<engine::HorizontalLayoutGroup>()->spacing = 14;
    for (int i = 0; i < c.panels; ++i) {
      auto* panel = engine::GameObject::Create("Panel")->ReplaceTransform<engine::RectTransform>();
      panel->SetParent(row, false);
      panel->setSizeDelta({262, 70});
    }
    // Corner 2 is the top right one. It is noted before the fit, because scaling must leave it in
    // place.
    const float outer = row->GetWorldCorners()[2].x, top = row->GetWorldCorners()[2].y;
    Matches::HealthUISetter::FitRow(*row);
    EXPECT_NEAR(row->localScale().x, c.scale, 1e-3f);
    EXPECT_NEAR(row->GetWorldCorners()[2].x, outer, 1e-3f) << "the outer top corner stays";
    EXPECT_NEAR(row->GetWorldCorners()[2].y, top, 1e-3f);
  }
}

TEST_F(HealthDisplayTest, TheBarHasTwoLayersAndTheNumberFollowsTheHealth) {
  Matches::MatchSettings::SetSessionType(GameSessionType::PVEOneVSOne);
  ledger->playerCount = 2;
  Target* player = Fighter("Player", TargetType::Player);
  // Set before booking, so the panel starts at 150 and needs no frames to get there.
  player->GetHealth()->SetHealth(150);
  ledger->OnSpawn(player);
  HealthUI* panel = PanelOf(player);
  ASSERT_TRUE(panel);
  // The first layer covers health up to 100 and the second what lies above it: 150 fills the first
  // and half of the second.
  EXPECT_FLOAT_EQ(panel->fillImage->fillAmount(), 1.0f);
  EXPECT_FLOAT_EQ(panel->fillImageMore->fillAmount(), 0.5f);
  EXPECT_EQ(panel->hp->text(), "150");
  player->GetHealth()->SetHealth(100);
  // The bar moves toward its new value over several frames, so two seconds pass before it is read.
  engine.RunFrames(120, kFrame);
  EXPECT_FLOAT_EQ(panel->fillImage->fillAmount(), 1.0f);
  EXPECT_FLOAT_EQ(panel->fillImageMore->fillAmount(), 0.0f);
  EXPECT_EQ(panel->hp->text(), "100");
  player->GetHealth()->SetHealth(40);
  engine.RunFrames(240, kFrame);
  // 40 of 100 leaves the first layer at 0.4; the tolerance allows for a bar that is still
  // settling.
  EXPECT_NEAR(panel->fillImage->fillAmount(), 0.4f, 0.01f);
  EXPECT_EQ(panel->hp->text(), "40");
}

TEST_F(HealthDisplayTest, TheNumberChangesOnlyBeyondTheToleranceAndAnEmptiedBarStaysEmpty) {
  auto* go = engine::Prefabs::Instantiate("HealthPanelLeft", left);
  HealthUI* panel = go->GetComponent<HealthUI>();
  float last = 50;
  panel->hp->setText("50");
  // The change of 0.00001 is within the tolerance, so the text is left alone.
  panel->SetHealthText(50.00001f, last);
  EXPECT_EQ(panel->hp->text(), "50");
  // 50.6 is shown rounded, as 51, but the last value is passed by reference and keeps the exact
  // number for the next comparison.
  panel->SetHealthText(50.6f, last);
  EXPECT_EQ(panel->hp->text(), "51");
  EXPECT_FLOAT_EQ(last, 50.6f);
  // Health below zero is shown as 0.
  panel->SetHealthText(-5, last);
  EXPECT_EQ(panel->hp->text(), "0");
  // Once the bar is empty, a later call with health left must not fill it again.
  panel->fillImage->setFillAmount(0);
  engine.Frame(kFrame);
  panel->SetFillAmount(80, 5);
  EXPECT_FLOAT_EQ(panel->fillImage->fillAmount(), 0.0f);
}

TEST_F(HealthDisplayTest, AHitShakesTheNumberRedderAndBackToRest) {
  auto* go = engine::Prefabs::Instantiate("HealthPanelLeft", left);
  HealthUI* panel = go->GetComponent<HealthUI>();
  engine.Frame(kFrame);
  // The resting place is read after a frame has run, and the shake has to end exactly there.
  const engine::Vector2 rest = panel->startPos;
  panel->Animate(25, 10, 0.2f);
  // Three frames are 0.05 seconds, well inside the 0.2 second shake; the 30 frames after that go
  // past its end.
  engine.RunFrames(3, kFrame);
  EXPECT_TRUE(panel->hpS->IsAnimating());
  engine.RunFrames(30, kFrame);
  // Red stays full while green drops to 0.25, which is what makes the number look redder.
  EXPECT_NEAR(panel->hp->color().g, 0.25f, 0.01f);
  EXPECT_NEAR(panel->hp->color().r, 1.0f, 0.01f);
  EXPECT_EQ(panel->hpS->rectTransform()->anchoredPosition(), rest);
}

TEST_F(HealthDisplayTest, APanelShowsTheFightersOwnPortraitOrElseItsHeros) {
  Matches::MatchSettings::SetSessionType(GameSessionType::PVEOneVSOne);
  ledger->playerCount = 2;
  Target* player = Fighter("Player", TargetType::Player);
  // Changed after the fighter was made but before it is booked, so the panel has to read the hero
  // at booking time.
  player->heroType = HeroType::Ninja;
  ledger->OnSpawn(player);
  Target* bot = Fighter("Bot", TargetType::Bot);
  // This bot's hero is Man, so seeing the Robot picture shows that the fighter's own portrait
  // wins.
  bot->GetHealth()->UIImage = "sprites/Heroes/Robot.png";
  ledger->OnSpawn(bot);
  EXPECT_EQ(PanelOf(player)->healthIcon->spritePath(), "sprites/Heroes/Ninja.png");
  EXPECT_EQ(PanelOf(bot)->healthIcon->spritePath(), "sprites/Heroes/Robot.png");
}

TEST_F(HealthDisplayTest, APanelIsToldEveryChangeOfItsFightersHealth) {
  Matches::MatchSettings::SetSessionType(GameSessionType::PVEOneVSOne);
  ledger->playerCount = 2;
  Target* player = Fighter("Player", TargetType::Player);
  ledger->OnSpawn(player);
  Target* bot = Fighter("Bot", TargetType::Bot);
  ledger->OnSpawn(bot);
  // The fighters reach the ledger they registered with, and a hit goes through it.
  EXPECT_EQ(HealthSystem::Health::LedgerOf(bot), ledger);
  HealthSystem::Health* health = bot->GetHealth();
  // The hit takes the health from 100 to 70 and is credited to the dealer in the ledger, with no
  // frame run in between.
  EXPECT_TRUE(HealthSystem::DamageEntry::Apply({.dealer = player, .victim = health, .damage = 30}));
  EXPECT_FLOAT_EQ(ledger->Find(player)->damage.damageDealt, 30.0f);
  HealthUI* panel = PanelOf(bot);
  EXPECT_FLOAT_EQ(panel->FollowedHealth(), 70.0f);
  EXPECT_EQ(panel->hp->text(), "70");
  // Healing and a set value reach the panel too, though neither is booked.
  health->startHealth = 100;
  // 70 + 20 = 90, still below the start health of 100. The number changes at once.
  health->AddHealth(20);
  EXPECT_FLOAT_EQ(panel->FollowedHealth(), 90.0f);
  EXPECT_EQ(panel->hp->text(), "90");
  health->SetHealth(40);
  // Unlike the number, the bar needs time to move to its new value.
  engine.RunFrames(240, kFrame);
  EXPECT_NEAR(panel->fillImage->fillAmount(), 0.4f, 0.01f);
  EXPECT_EQ(panel->hp->text(), "40");
}

TEST_F(HealthDisplayTest, DeathmatchPanelsShowAScoreAndEveryFighterAHealthMark) {
  Matches::MatchSettings::SetSessionType(GameSessionType::PVEDeathmatch);
  ledger->playerCount = 4;
  Target* player = Fighter("Player", TargetType::Player);
  Person::Player::LocalPlayerInstance = player->gameObject();
  ledger->OnSpawn(player);
  Target* bot = Fighter("Bot", TargetType::Bot);
  ledger->OnSpawn(bot);
  for (Target* t : {player, bot}) {
    // The panel is reached through its base type; the cast gives null if the ledger used an
    // ordinary panel in a deathmatch.
    auto* panel = dynamic_cast<Matches::HealthUIDeathmatch*>(PanelOf(t));
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->kdPoints->enabled());
    EXPECT_EQ(panel->kdPoints->text(), "0");
  }
  bot->GetHealth()->SetHealth(50);
  engine.RunFrames(240, kFrame);
  EXPECT_NEAR(dynamic_cast<Matches::HealthUIDeathmatch*>(PanelOf(bot))->fillAmount, 0.5f, 0.01f);

  // A killing blow shows the new kill/death points on both panels at once.
  ledger->UpdateDamageAmount(player, bot, 60);
  EXPECT_EQ(PanelOf(player)->kdPoints->text(), "2");
  EXPECT_EQ(PanelOf(bot)->kdPoints->text(), "-1");
}

TEST_F(HealthDisplayTest, AHealthMarkOfAFighterWithNoHealthHides) {
  engine::GameObject* go = engine::Prefabs::Instantiate("HealthUI");
  ASSERT_TRUE(go);
  Target* bot = Fighter("Bot", TargetType::Bot);
  // Writes the field directly, so the fighter is at zero before the mark is enabled and no change
  // of health is announced to it.
  bot->GetHealth()->health = 0;
  auto* mark = go->GetComponent<HealthMark>();
  mark->Enable(bot);
  EXPECT_FALSE(go->activeSelf());
}

// Each digit is a frame of a particle sheet, and the tens digit has its own particle system that
// is switched off when not needed.
TEST_F(HealthDisplayTest, DamageNumbersShowOneParticleDigitEach) {
  auto* root = engine::GameObject::Create("Numbers");
  auto* numbers = root->AddComponent<HealthSystem::HealingNumbers>();
  numbers->left = engine::GameObject::Create("Tens", root->transform())->AddComponent<engine::ParticleSystem>();
  numbers->right = engine::GameObject::Create("Units", root->transform())->AddComponent<engine::ParticleSystem>();
  struct Case {
    int number;
    bool tens;
    float tensFrame, unitsFrame;
  };
  // A digit d uses the frame (d + 1) / 10: 7 gives 0.8, and 42 gives 0.5 for the tens and 0.3 for
  // the units. Numbers above 99 are shown as 99, so 250 gives 1.0 twice, and -3 is shown as 0,
  // frame 0.1.
  for (const Case c : {Case{7, false, 0, 0.8f}, Case{42, true, 0.5f, 0.3f}, Case{99, true, 1.0f, 1.0f},
                       Case{250, true, 1.0f, 1.0f}, Case{-3, false, 0, 0.1f}}) {
    // The same two systems are used for each case, so the tens digit must also switch off again
    // after a two-digit number.
    numbers->SetNumbers(c.number);
    EXPECT_EQ(numbers->left->gameObject()->activeSelf(), c.tens) << c.number;
    // The tens frame matters only while that digit is shown.
    if (c.tens) {
      EXPECT_FLOAT_EQ(numbers->left->look().frame.min, c.tensFrame) << c.number;
    }
    EXPECT_FLOAT_EQ(numbers->right->look().frame.min, c.unitsFrame) << c.number;
  }
}

}  // namespace
}  // namespace Brawler::Testing
