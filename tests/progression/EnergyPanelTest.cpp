// The energy panel: offers are taken only at 4 energy or less, bought energy stops at 8 while the
// price is paid in full, a short balance takes nothing, and the guided first menu keeps it shut.
#include <gtest/gtest.h>

#include "FoundationTest.h"
#include "foundation/PlayerGlobalSettings.h"
#include "foundation/TimeManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/AnimatedLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "progression/BuyCoinsEnergy.h"
#include "progression/CoinsHandler.h"
#include "progression/EnergyHandler.h"
#include "progression/ProgressionLinks.h"
#include "progression/SoulsHandler.h"

namespace Brawler {
namespace {

// Counts how often the bank is opened, the visible sign that a purchase failed for lack of money.
struct Bank : IMiniBank {
  int opened = 0;
  void OpenBanner() override { ++opened; }
};

class EnergyPanelTest : public test::FoundationTest {
 protected:
  void SetUp() override {
    // Reports no connection, so the energy tests don't depend on the network of the machine.
    Server::Time::TimeManager::hasInet = [] { return false; };
    ProgressionLinks::miniBank = &bank;
    profile = PlayerGlobalSettings::CreateInstance();
    profile->customMenu = 5;
    auto* counters = engine::GameObject::Create("Counters");
    counters->AddComponent<CoinsHandler>();
    counters->AddComponent<SoulsHandler>();
    energy = counters->AddComponent<EnergyHandler>();
    auto* root = engine::GameObject::Create("EnergyPanel");
    auto* panelObject = engine::GameObject::Create("Panel", root->transform());
    panelObject->ReplaceTransform<engine::RectTransform>();
    panel = root->AddComponent<BuyCoinsEnergy>();
    panel->energyPanel = panelObject->AddComponent<engine::AnimatedLayout>();
    panel->left = Offer(root, "Left", BuyEnergyButtonType::coins, 150, 3);
    panel->middle = Offer(root, "Middle", BuyEnergyButtonType::souls, 10, 5);
    panel->right = Offer(root, "Right", BuyEnergyButtonType::coins, 200, 5);
    // The panel's first frame comes after its layout and three offers are assigned, so it doesn't
    // start with empty button pointers.
    engine.Frame(0.02f);
  }
  void TearDown() override {
    ProgressionLinks::miniBank = nullptr;
    Server::Time::TimeManager::hasInet = nullptr;
  }
  // Makes one offer with a real button under the root, so a test can press it and go through the
  // panel's own handler.
  static BuyEnergyButtonSetup Offer(engine::GameObject* root, const char* name, BuyEnergyButtonType type, int price,
                                    int amount) {
    BuyEnergyButtonSetup o;
    o.type = type;
    o.priceInt = price;
    o.energyAmountInt = amount;
    o.buyButton = engine::GameObject::Create(name, root->transform())->AddComponent<engine::Button>();
    return o;
  }
  // True only when all three buttons are off; a single live button makes it false.
  bool AllInert() const {
    for (const BuyEnergyButtonSetup* o : {&panel->left, &panel->middle, &panel->right})
      if (o->buyButton->interactable()) return false;
    return true;
  }

  Bank bank;
  PlayerGlobalSettings* profile = nullptr;
  EnergyHandler* energy = nullptr;
  BuyCoinsEnergy* panel = nullptr;
};

TEST_F(EnergyPanelTest, OffersAreTakenAtFourOrLessAndBoughtEnergyStopsAtEight) {
  struct Case {
    const char* name;
    int energy;
    // A pointer to member names the offer without needing a panel, which doesn't exist until SetUp
    // has run.
    BuyEnergyButtonSetup BuyCoinsEnergy::*offer;
    int energyAfter, coinsAfter, soulsAfter;
    bool inertAfter;
  };
  // At 4 energy, five more would make 9; the result stops at 8 and the price is still the full
  // 200, leaving 800 of 1000 coins. From 1 energy, three more give 4, which is within the limit,
  // so that row alone ends with live buttons.
  const Case cases[] = {
      {"4, three for 150 coins", 4, &BuyCoinsEnergy::left, 7, 850, 100, true},
      {"4, five for 200 coins: the cap, the full price", 4, &BuyCoinsEnergy::right, 8, 800, 100, true},
      {"2, five for 10 souls", 2, &BuyCoinsEnergy::middle, 7, 1000, 90, true},
      {"1, three for 150 coins", 1, &BuyCoinsEnergy::left, 4, 850, 100, false},
      {"5: nothing is sold", 5, &BuyCoinsEnergy::left, 5, 1000, 100, true},
      {"8: nothing is sold", 8, &BuyCoinsEnergy::middle, 8, 1000, 100, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    profile->points = 1000;
    profile->souls = 100;
    profile->SetEnergy(c.energy);
    // The energy was set on the profile, past the panel, so the buttons have to be brought up to
    // date by hand.
    panel->SetAllButtons();
    EXPECT_EQ(AllInert(), c.energy > 4);
    (panel->*c.offer).buyButton->Press();
    EXPECT_EQ(profile->Energy(), c.energyAfter);
    EXPECT_EQ(profile->points, c.coinsAfter);
    EXPECT_EQ(profile->souls, c.soulsAfter);
    // No refresh is called after the press: the panel has to switch its buttons off itself once a
    // purchase takes the energy above 4.
    EXPECT_EQ(AllInert(), c.inertAfter);
  }
  // A call from elsewhere above 4 changes nothing either.
  profile->SetEnergy(5);
  panel->BuyEnergyByCoins(3, 150);
  panel->BuyEnergyBySouls(3, 10);
  EXPECT_EQ(profile->Energy(), 5);
  EXPECT_EQ(profile->points, 1000);
  EXPECT_EQ(profile->souls, 100);
  // Too much energy is a quiet refusal. The bank is for a short balance only, so it must not have
  // opened in the cases above either.
  EXPECT_EQ(bank.opened, 0);
}

TEST_F(EnergyPanelTest, AShortBalanceTakesNothingAndOpensTheMiniBank) {
  // With no energy the limit of 4 can't be what stops the purchase. Each balance is one below its
  // price, 149 of 150 and 9 of 10, so each call opens the bank once.
  profile->SetEnergy(0);
  profile->points = 149;
  profile->souls = 9;
  panel->BuyEnergyByCoins(3, 150);
  panel->BuyEnergyBySouls(5, 10);
  EXPECT_EQ(profile->Energy(), 0);
  EXPECT_EQ(profile->points, 149);
  EXPECT_EQ(profile->souls, 9);
  EXPECT_EQ(bank.opened, 2);
}

TEST_F(EnergyPanelTest, OpensOnlyAfterTheGuidedMenuAndClosesOnItsButtons) {
  // Step 3 still belongs to the guided menu and keeps the panel shut; 4 is the first step that
  // lets it open.
  profile->customMenu = 3;
  panel->OpenEnergy();
  EXPECT_FALSE(panel->IsOpen());
  profile->customMenu = 4;
  panel->OpenEnergy();
  EXPECT_TRUE(panel->IsOpen());
  // Thirty frames of 0.02 are 0.6 seconds, enough for the opening animation to reach full scale.
  // Closing gets the same time before its state is read.
  engine.RunFrames(30, 0.02f);
  EXPECT_FLOAT_EQ(panel->energyPanel->transform()->localScale().x, 1.0f);
  panel->CloseEnergy();
  engine.RunFrames(30, 0.02f);
  EXPECT_FALSE(panel->IsOpen());
  // The pack name is the word Energy followed by the number passed in.
  EXPECT_EQ(BuyCoinsEnergy::PackId(2), "Energy2");
}

}  // namespace
}  // namespace Brawler
