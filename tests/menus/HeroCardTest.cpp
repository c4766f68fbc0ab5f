// A hero card of the carousel: its hero's figure (the bot's template, with its colours), a dark
// silhouette and the price while locked, its pose by place, and the unlock that opens it.
#include <gtest/gtest.h>

#include "FoundationTest.h"
#include "foundation/SaveFile.h"
#include "foundation/Settings.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/UiComponents.h"
#include "ui/ScrollView.h"
#include "ui/UiComponents.h"

namespace Brawler {
namespace {

struct UnlockHub : engine::Component, IHeroUnlockEvent {
  engine::Event<HeroType> event;
  engine::Event<HeroType>& OnUnlockHeroEvent() override { return event; }
};

class HeroCardTest : public test::FoundationTest {
 protected:
  void SetUp() override {
    engine::RegisterRenderComponents();
    engine::RegisterUiComponents();
    RegisterUiComponents();
    // The hero's bot: a body in the hero's colour (the real templates also carry the bot's brain).
    engine::Prefabs::RegisterBuilder("Bot_Kitana", [](engine::GameObject& root) {
      root.AddComponent<engine::SpriteRenderer>(engine::SpriteShape::Capsule, engine::Vector2{0.3f, 0.62f},
                                                engine::Color{0.9f, 0.4f, 0.9f, 1});
    });
    save = SaveFile::Instance();
    card = engine::Prefabs::Instantiate("HeroCard");
    ASSERT_TRUE(card);
    cell = card->GetComponent<ScrollViewCell>();
    ASSERT_TRUE(cell && cell->figure && cell->lockText && cell->animator);
  }
  static HeroCard Card(HeroType hero, int coins) {
    HeroCard c;
    c.hero = hero;
    c.SetName();
    c.buyingType = HeroBuyingType::Coins;
    c.priceCoins = coins;
    c.storePrefab = "Fighter";
    return c;
  }
  void TearDown() override { engine::Prefabs::UnregisterBuilder("Bot_Kitana"); }
  SaveFile* save = nullptr;
  engine::GameObject* card = nullptr;
  ScrollViewCell* cell = nullptr;
};

TEST_F(HeroCardTest, ALockedCardShowsTheHerosFigureAsASilhouetteWithItsPriceAndTheUnlockOpensIt) {
  auto* hub = engine::GameObject::Create("Store")->AddComponent<UnlockHub>();
  cell->SetContext({hub});
  save->heroSaveSettings.unlockedHeroes.clear();
  cell->UpdateContent(Card(HeroType::Kitana, 500));
  EXPECT_EQ(cell->figure->figure(), "Bot_Kitana");  // the bot's template carries the hero's colours
  ASSERT_EQ(cell->figure->shapes().size(), 1u);
  EXPECT_EQ(cell->figure->shapes()[0].color, (engine::Color{0.9f, 0.4f, 0.9f, 1}));
  EXPECT_EQ(cell->figure->color(), ScrollViewCell::kLockedFigure);
  EXPECT_NE(cell->lockText->text().find("500"), std::string::npos);

  hub->event.Invoke(HeroType::Man);  // another hero's unlock leaves the card alone
  EXPECT_EQ(cell->figure->color(), ScrollViewCell::kLockedFigure);
  hub->event.Invoke(HeroType::Kitana);
  EXPECT_EQ(cell->figure->color(), engine::Color::white());
  EXPECT_EQ(cell->lockText->text(), "");
  ASSERT_TRUE(cell->effect);
  EXPECT_TRUE(cell->effect->activeSelf());
  engine.RunFrames(66, 1.0f / 60);  // the unlock glow shows for a second
  EXPECT_FALSE(cell->effect->activeSelf());
}

TEST_F(HeroCardTest, TheCardIsPosedByItsScrollStateAtItsPlaceAcrossTheView) {
  struct Case {
    float place, scale;
  };
  for (const Case& c : {Case{0.5f, 1.0f}, Case{0.0f, 0.55f}, Case{1.0f, 0.55f}}) {
    cell->UpdatePosition(c.place);
    engine.RunFrames(1, 1.0f / 60);  // speed 0: the pose holds
    EXPECT_NEAR(card->transform()->localScale().x, c.scale, 0.02f) << "at " << c.place;
    EXPECT_FLOAT_EQ(cell->animator->speed(), 0.0f);
  }
  EXPECT_LT(card->transform()->localScale().x, 0.8f);
}

TEST_F(HeroCardTest, AHeroWithoutABotTemplateShowsTheCardsOwnFigure) {
  HeroCard c = Card(HeroType::None, 0);
  c.storePrefab = "Fighter";
  EXPECT_EQ(ScrollViewCell::FigureTemplate(c), "Fighter");
  c.storePrefab = "";
  EXPECT_EQ(ScrollViewCell::FigureTemplate(c), "Fighter");
}

}  // namespace
}  // namespace Brawler
