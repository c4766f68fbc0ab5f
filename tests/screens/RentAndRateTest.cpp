// The hero-rent and rate-the-game offers in the running game (start scene, then the menu),
// headless: the record's counts open the right banner, the rent lends the hero for one match and
// gives the old one back, the banner's souls button buys the hero or opens the mini bank, and a
// rating is kept for good.
#include <gtest/gtest.h>

#include <algorithm>

#include "FoundationTest.h"
#include "app/Game.h"
#include "foundation/DataObject.h"
#include "foundation/HeroStoreData.h"
#include "foundation/PlayerGlobalSettings.h"
#include "foundation/SaveFile.h"
#include "foundation/SaveManager.h"
#include "foundation/Settings.h"
#include "match/MatchSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/os/Links.h"
#include "rewards/OfferAsset.h"
#include "screens/CustomOffer.h"
#include "screens/RealMoneyScreens.h"

namespace Brawler::test {
namespace {

using namespace Offers;

class ProfileFile : public SavedFields<PlayerGlobalSettingsData> {};

class RentAndRateTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  /// Starts the game at the menu with the record given, a player past the guide, online.
  void StartWith(OfferAsset record) {
    ProfileFile profile;
    profile.tutorialsFinished = 2;
    profile.customMenu = 5;
    profile.gdpr = true;
    ASSERT_TRUE(SaveManager(PlayerGlobalSettings::FileName).Save(profile));
    OfferFiles::Save(record);
    GameOptions options;
    options.headless = true;
    options.drawOnlyWhenAsked = true;
    options.online = true;
    RegisterGame(engine, options);
    engine::SceneManager::LoadScene(StartSceneName());
    engine.Frame(0.0f);
    for (int i = 0; i < 600 && engine::SceneManager::GetActiveScene()->name() != "Menu"; ++i) engine.Frame(kFrame);
    ASSERT_EQ(engine::SceneManager::GetActiveScene()->name(), "Menu");
    engine.RunFrames(60, kFrame);
    offer = CustomOffer::instance;
    ASSERT_NE(offer, nullptr);
    engine::Links::SetHeadless(true);
    engine::Links::ClearOpened();
  }
  void Run(float seconds) { engine.RunFrames(static_cast<int>(seconds / kFrame + 0.5f), kFrame); }
  static int AquamanSouls() {
    return Matches::MatchSettings::GameSettings().heroStoreData.Find(HeroType::Aquaman)->_priceSouls();
  }
  static HeroSaveSettings& Heroes() { return SaveFile::Instance()->heroSaveSettings; }

  TempDataFolder folder;
  engine::Engine engine;
  CustomOffer* offer = nullptr;
};

TEST_F(RentAndRateTest, AtTheFirstCountTheRentBannerOpensAndItsSoulsButtonBuysTheHeroOrOpensTheMiniBank) {
  OfferAsset record;
  record.games = 2;
  StartWith(record);
  offer->ShowRentAndRate();
  Run(0.5f);
  ASSERT_TRUE(offer->RentOpen());
  EXPECT_TRUE(offer->isRentBanner);
  EXPECT_FALSE(offer->RateOpen());
  // Short of souls: nothing bought, the mini bank opens over the banner.
  PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  const int price = AquamanSouls();
  ASSERT_GT(price, 0);
  profile->souls = price - 1;
  offer->rentBuyButton->onClick.Invoke();
  Run(0.5f);
  EXPECT_FALSE(Heroes().IsUnlocked(HeroType::Aquaman));
  EXPECT_EQ(profile->souls, price - 1);
  ASSERT_NE(MiniBank::instance, nullptr);
  EXPECT_TRUE(MiniBank::instance->IsOpen());
  MiniBank::instance->CloseBanner();
  // With the price in hand the hero is bought, selected and the banner closes.
  profile->souls = price + 5;
  offer->rentBuyButton->onClick.Invoke();
  Run(1.5f);
  EXPECT_TRUE(Heroes().IsUnlocked(HeroType::Aquaman));
  EXPECT_EQ(Heroes().selectedHero, HeroType::Aquaman);
  EXPECT_EQ(PlayerGlobalSettings::Instance()->souls, 5);
  EXPECT_FALSE(offer->RentOpen());
  // An owner of the hero is never offered the rent.
  offer->ShowRentAndRate();
  Run(0.5f);
  EXPECT_FALSE(offer->RentOpen());
}

TEST_F(RentAndRateTest, ARentLendsTheHeroForOneMatchAndTheChestGivesTheOldOneBack) {
  OfferAsset record;
  record.games = 2;
  StartWith(record);
  ASSERT_EQ(Heroes().selectedHero, HeroType::Man);
  RentCharacter rent;
  rent.RentingHero = HeroType::Aquaman;
  rent.Set();  // the rent's video watched to its end
  EXPECT_EQ(Heroes().selectedHero, HeroType::Aquaman);
  EXPECT_FALSE(Heroes().IsUnlocked(HeroType::Aquaman));
  OfferAsset saved = OfferFiles::Load();
  EXPECT_TRUE(saved.isCharacterRenting);
  EXPECT_EQ(saved.lastHero, HeroType::Man);
  EXPECT_TRUE(offer->IsCharacterRented());
  // No second rent is offered while one runs.
  offer->ShowRentAndRate();
  EXPECT_FALSE(offer->isRentBanner);
  // The results screen's chest ends it.
  offer->OnRentingEnd();
  EXPECT_EQ(Heroes().selectedHero, HeroType::Man);
  saved = OfferFiles::Load();
  EXPECT_FALSE(saved.isCharacterRenting);
  EXPECT_EQ(saved.lastHero, HeroType::None);
  EXPECT_FALSE(offer->IsCharacterRented());
}

TEST_F(RentAndRateTest, AWonFightAtTheRateCountOpensTheRateBannerAndRatingIsKeptForGood) {
  OfferAsset record;
  record.games = 3;
  record.isWinMatch = true;
  StartWith(record);
  offer->ShowRentAndRate();
  Run(0.5f);
  ASSERT_TRUE(offer->RateOpen());
  EXPECT_TRUE(PlayerGlobalSettings::Instance()->rateFirstTimeShowed);
  EXPECT_TRUE(OfferFiles::Load().isFirstTimeRateUsShowed);
  // Closing does not count as rated; the next banner count asks again.
  offer->rateClose->onClick.Invoke();
  Run(0.5f);
  EXPECT_FALSE(offer->RateOpen());
  EXPECT_FALSE(OfferFiles::Load().isRated);
  record = OfferFiles::Load();
  record.games = 7;
  OfferFiles::Save(record);
  offer->ShowRentAndRate();
  Run(0.5f);
  ASSERT_TRUE(offer->RateOpen());
  offer->rateButton->onClick.Invoke();
  Run(0.5f);
  EXPECT_FALSE(offer->RateOpen());
  EXPECT_TRUE(OfferFiles::Load().isRated);
  const auto& opened = engine::Links::Opened();
  ASSERT_FALSE(opened.empty());
  EXPECT_EQ(opened.back(), offer->StorePage());
  // Rated: the story ladder's rate points ask no more.
  offer->ShowRateGameOfferStory();
  Run(0.5f);
  EXPECT_FALSE(offer->RateOpen());
}

}  // namespace
}  // namespace Brawler::test
