// The level-pack panel on objects built in code: each pack drawn opened or closed from the profile,
// bought with coins or souls at its price (exactly the price is enough, less does nothing), a pack
// bought during the visit selectable, one opened before the visit not, and the panel's select button
// taking the selected pack's picture.
#include <gtest/gtest.h>

#include "FoundationTest.h"
#include "foundation/PlayerGlobalSettings.h"
#include "platform/core/GameObject.h"
#include "platform/ui/AnimatedLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "progression/PackSelect.h"

namespace Brawler::test {
namespace {

// A priced button gets a child object with a Text, which Price() finds later. The others have no
// text, so Price() must not be called on them.
engine::Button* MakeButton(const std::string& name, bool priced) {
  auto* rect = engine::RectTransform::Create(name);
  rect->gameObject()->AddComponent<engine::UiImage>();
  auto* button = rect->gameObject()->AddComponent<engine::Button>();
  if (priced) engine::RectTransform::Create(name + "Price", rect)->gameObject()->AddComponent<engine::Text>();
  return button;
}

class LevelPacksTest : public FoundationTest {
 protected:
  void SetUp() override {
    profile = PlayerGlobalSettings::CreateInstance();
    profile->points = 0;
    profile->souls = 0;
    auto* object = engine::GameObject::Create("PackSelect");
    // The object stays inactive while its fields are filled in, so the panel wakes only when
    // Open() switches it on.
    object->SetActive(false);
    panel = object->AddComponent<PackSelect>();
    panel->selectPanel = engine::RectTransform::Create("Panel")->gameObject()->AddComponent<engine::AnimatedLayout>();
    panel->blocker = engine::GameObject::Create("Blocker");
    panel->selectButton = MakeButton("Selected", false);
    const char* names[] = {"Asia", "City", "Fantasy", "Space"};
    ButtonSetup* setups[] = {&panel->asia, &panel->city, &panel->fantasy, &panel->space};
    // The index doubles as the pack type, so both arrays must follow the order of LevelPackType. A
    // swap would give a setup another pack's type and break the lookups by type.
    for (int i = 0; i < 4; ++i) {
      ButtonSetup& s = *setups[i];
      const std::string name = names[i];
      s.type = static_cast<LevelPackType>(i);
      s.buttonImage = engine::RectTransform::Create(name)->gameObject()->AddComponent<engine::UiImage>();
      s.openSprite = name + "Open.png";
      s.closedSprite = name + "Closed.png";
      s.selectButtonSprite = name + "Select.png";
      s.buyCoinsButton = MakeButton(name + "Coins", true);
      s.buySoulsButton = MakeButton(name + "Souls", true);
      s.selectButton = MakeButton(name + "Select", false);
      s.selectedText = engine::GameObject::Create(name + "Selected");
      s.particles = engine::GameObject::Create(name + "Particles");
      s.particles->SetActive(false);
      // Prices grow with the index: City, at 1, costs 2000 coins or 100 souls, the figures the
      // purchase cases are built on.
      s.coinsPrice = 1000 * (i + 1);
      s.soulsPrice = 50 * (i + 1);
    }
  }
  // Twenty frames of 0.05 add up to one second, which gives the panel's opening animation time to
  // end before a test looks at it.
  void Open() {
    panel->gameObject()->SetActive(true);
    engine.Frame(0.02f);
    panel->ShowPanel();
    for (int i = 0; i < 20; ++i) engine.Frame(0.05f);
  }
  // Reads the button's own flag, so a parent being switched off does not make it count as hidden.
  static bool Shown(const engine::Button* b) { return b->gameObject()->activeSelf(); }
  // Inactive children are included, because the price is also checked on an opened pack, whose buy
  // buttons are hidden.
  static std::string Price(const engine::Button* b) {
    return b->gameObject()->GetComponentInChildren<engine::Text>(true)->text();
  }
  std::string SelectPicture() const {
    return panel->selectButton->gameObject()->GetComponent<engine::UiImage>()->spritePath();
  }
  PlayerGlobalSettings* profile = nullptr;
  PackSelect* panel = nullptr;
};

TEST_F(LevelPacksTest, EachPackIsDrawnOpenedOrClosedFromTheProfileWithItsPrices) {
  // The roulette granted City earlier; the others are closed.
  profile->OpenedPacks() = {static_cast<int>(LevelPackType::City)};
  Open();
  EXPECT_TRUE(panel->IsOpen());
  EXPECT_TRUE(panel->blocker->activeSelf());
  struct Row {
    ButtonSetup* pack;
    bool opened;
  } rows[] = {{&panel->asia, false}, {&panel->city, true}, {&panel->fantasy, false}, {&panel->space, false}};
  // An opened pack hides both buy buttons but still has its prices written. The select button and
  // the selected text are checked here for closed packs only, and City's button after the loop.
  for (const Row& r : rows) {
    SCOPED_TRACE(EnumName(r.pack->type));
    EXPECT_EQ(r.pack->buttonImage->spritePath(), r.opened ? r.pack->openSprite : r.pack->closedSprite);
    EXPECT_EQ(Shown(r.pack->buyCoinsButton.get()), !r.opened);
    EXPECT_EQ(Shown(r.pack->buySoulsButton.get()), !r.opened);
    EXPECT_EQ(Price(r.pack->buyCoinsButton.get()), std::to_string(r.pack->coinsPrice));
    EXPECT_EQ(Price(r.pack->buySoulsButton.get()), std::to_string(r.pack->soulsPrice));
    if (!r.opened) {
      EXPECT_FALSE(Shown(r.pack->selectButton.get()));
      EXPECT_FALSE(r.pack->selectedText->activeSelf());
    }
  }
  // A pack opened before the visit binds no select action: its select button keeps its layout.
  EXPECT_TRUE(Shown(panel->city.selectButton.get()));
  // With no action bound the click does nothing, so the panel's own button still has no picture.
  panel->city.selectButton->onClick.Invoke();
  EXPECT_EQ(SelectPicture(), "");
}

TEST_F(LevelPacksTest, APackBoughtWithItsPriceOpensAndCanBeSelectedAndTooLittleDoesNothing) {
  // Each row: the currency and the balance against the pack's price.
  struct Case {
    const char* what;
    bool coins;
    int balance;
    bool opens;
    int left;
  } cases[] = {{"exactly the coins", true, 2000, true, 0},
               {"a coin short", true, 1999, false, 1999},
               {"more souls than the price", false, 130, true, 30},
               {"a soul short", false, 99, false, 99}};
  // The rows share one panel and one fixture, so each must reset the profile at its start and
  // close the panel at its end.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    profile->OpenedPacks().clear();
    profile->points = c.coins ? c.balance : 0;
    profile->souls = c.coins ? 0 : c.balance;
    // The cleared list has to reach the disk first. The first row saves City as opened, and a
    // refused purchase in the second would otherwise reload that old list and look like a success.
    ASSERT_TRUE(profile->SaveToDefaultPath());
    Open();
    // City costs 2000 coins or 100 souls: 2000 coins leave 0, 130 souls leave 30, and 1999 coins
    // or 99 souls stay untouched.
    ButtonSetup& city = panel->city;  // 2000 coins or 100 souls
    (c.coins ? city.buyCoinsButton : city.buySoulsButton)->onClick.Invoke();
    EXPECT_EQ(PackSelect::IsOpened(LevelPackType::City), c.opens);
    EXPECT_EQ(c.coins ? profile->points : profile->souls, c.left);
    EXPECT_EQ(city.buttonImage->spritePath(), c.opens ? city.openSprite : city.closedSprite);
    EXPECT_EQ(Shown(city.buyCoinsButton.get()), !c.opens);
    EXPECT_EQ(Shown(city.selectButton.get()), c.opens);
    // A purchase during the visit binds the select action at once, so the click changes the
    // panel's picture without reopening it.
    if (c.opens) {
      EXPECT_TRUE(city.particles->activeSelf());
      city.selectButton->onClick.Invoke();
      EXPECT_EQ(SelectPicture(), city.selectButtonSprite);
    }
    // Saved: a fresh profile reads the opened pack.
    PlayerGlobalSettings::DestroyInstance();
    // The frame lets the old instance go before a new one is made. The pointer must be taken
    // again, as the next row writes its balances through it.
    engine.Frame(0.02f);
    profile = PlayerGlobalSettings::CreateInstance();
    EXPECT_EQ(PackSelect::IsOpened(LevelPackType::City), c.opens);
    panel->ClosePanel();
    // One second of frames lets the closing animation end. The panel reports closed, and the
    // blocker and the particles of the purchase are off by then.
    for (int i = 0; i < 20; ++i) engine.Frame(0.05f);
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_FALSE(panel->blocker->activeSelf());
    EXPECT_FALSE(city.particles->activeSelf());
    // Switched off again so that the next row's Open() really activates the object, as a new visit
    // does.
    panel->gameObject()->SetActive(false);
  }
}

TEST_F(LevelPacksTest, TheSelectButtonTakesThePictureOfThePackOfItsTypeOnly) {
  Open();
  // No pack has been bought here: the picture is set by type, whether or not the pack is opened.
  panel->SetButtonImage(LevelPackType::Space, true);
  EXPECT_EQ(SelectPicture(), "SpaceSelect.png");
  panel->SetButtonImage(LevelPackType::Demo, false);  // not on the panel: nothing changes
  EXPECT_EQ(SelectPicture(), "SpaceSelect.png");
}

}  // namespace
}  // namespace Brawler::test
