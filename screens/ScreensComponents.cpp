#include "screens/ScreensComponents.h"

#include <cmath>

#include "foundation/PlayerGlobalSettings.h"
#include "foundation/SaveFile.h"
#include "foundation/ScreenReport.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/di/ComponentTypes.h"
#include "platform/ui/Text.h"
#include "screens/CustomOffer.h"
#include "screens/DailyBanner.h"
#include "screens/GiftCorner.h"
#include "screens/PackScreens.h"
#include "screens/RealMoneyScreens.h"
#include "screens/StoryBanner.h"

namespace Brawler {

namespace {
// The story ladder as the player sees it: open or not, the card the hero stands under (or walks to),
// the lines under the cards, the pop-up on top, the logo and the start button.
nlohmann::ordered_json DescribeLadder() {
  auto* installer = engine::FindObjectOfType<Story::StoryInstaller>(true);
  if (!installer) return nullptr;
  Story::StoryBanner& banner = installer->Banner();
  const Story::StoryBannerSettings& s = installer->bannerSettings;
  nlohmann::ordered_json out;
  out["open"] = banner.IsOpen;
  const auto* hero =
      s.CurrentCharacter ? dynamic_cast<const engine::RectTransform*>(s.CurrentCharacter->transform()) : nullptr;
  int nearest = -1;
  float best = 1e9f;
  nlohmann::ordered_json lines = nlohmann::ordered_json::array();
  for (int i = 0; i < static_cast<int>(s.cards.size()); ++i) {
    const Story::LevelCard* card = s.cards[static_cast<size_t>(i)].get();
    lines.push_back(card && card->selectLine ? card->selectLine->spritePath() : "");
    if (!hero) continue;
    const float d = (banner.HeroPositionUnder(i) - hero->anchoredPosition()).magnitude();
    if (d < best) {
      best = d;
      nearest = i;
    }
  }
  out["heroCard"] = nearest;
  out["heroAtCard"] = best < 0.5f;
  out["heroMoving"] = banner.Moving();
  out["lines"] = lines;
  const auto& r = s.rewardBannerSettings;
  std::string popup;
  if (r.soulsReward.holder && r.soulsReward.holder->activeSelf()) popup = "souls";
  if (r.weaponReward.holder && r.weaponReward.holder->activeSelf()) popup = "weapon";
  if (r.finalBossReward.holder && r.finalBossReward.holder->activeSelf()) popup = "final";
  if (r.adBannerForPoint.holder && r.adBannerForPoint.holder->activeSelf()) popup = "checkpoint";
  out["popup"] = popup;
  out["logo"] = s.LeagueLogo ? s.LeagueLogo->spritePath() : "";
  out["startInteractable"] = s.startButton && s.startButton->interactable();
  out["done"] = s.DoneAnimation && s.DoneAnimation->activeSelf();
  return out;
}

bool Shown(const engine::GameObject* object) { return object && object->activeInHierarchy(); }

// The gift corner and the daily gift as the player sees them: the roulette button or the free-spin
// countdown, the roulette open, the lost-connection panel and its words, the free-spin ladder, the daily bonus button
// and the panel's days.
nlohmann::ordered_json DescribeGifts() {
  auto* corner = engine::FindObjectOfType<GiftsTransitions::GiftsUITransitions>(true);
  if (!corner) return nullptr;
  nlohmann::ordered_json out;
  out["rouletteButton"] = corner->rouletteButton && Shown(corner->rouletteButton->gameObject());
  out["countdown"] = Shown(corner->rouletteTimerHolder.get());
  out["countdownText"] = corner->timer ? corner->timer->text() : "";
  out["rouletteOpen"] = corner->isRouletteActive;
  out["connectionLost"] = corner->isShown;
  // What the corner's panel says while it shows (its words, in the menu's language).
  const engine::Text* connectionText = Shown(corner->ConnectionAnimation.get())
                                           ? corner->ConnectionAnimation->GetComponentInChildren<engine::Text>()
                                           : nullptr;
  out["connectionText"] = connectionText ? connectionText->text() : "";
  out["nextID"] = corner->_data.nextID;
  out["currentUsedTimeID"] = corner->_data.currentUsedTimeID;
  out["waitMinutes"] = corner->CurrentWaitMinutes();
  if (DailyReward::DailyRewardComponent* daily = corner->rewardComponent_.get()) {
    nlohmann::ordered_json d;
    d["bonusButton"] = Shown(daily->bonusButton.get());
    d["checking"] = daily->isStartProcessRunning;
    d["nextGiftID"] = daily->data.nextGiftID;
    d["claim"] = Shown(daily->button());
    d["double"] = Shown(daily->doubleButton());
    d["nextDay"] = Shown(daily->adsButton());
    d["countdownText"] = daily->TextForTimer ? daily->TextForTimer->text() : "";
    nlohmann::ordered_json looks = nlohmann::ordered_json::array();
    static constexpr const char* names[] = {"normal", "selected", "normalClaimed", "selectedClaimed"};
    for (DailyReward::DayLook look : daily->customizer.looks) looks.push_back(names[static_cast<int>(look)]);
    d["days"] = looks;
    out["daily"] = d;
  }
  return out;
}
// The packs as the player sees them: each pack's teaser, banner and countdown, and the profile's
// pack flags.
nlohmann::ordered_json DescribePacks() {
  auto* transition = engine::FindObjectOfType<Offers::PackTransition>(true);
  if (!transition) return nullptr;
  nlohmann::ordered_json out;
  auto describe = [](Offers::Pack* pack) -> nlohmann::ordered_json {
    if (!pack) return nullptr;
    nlohmann::ordered_json p;
    p["available"] = pack->IsPackAvalable();
    p["waiting"] = pack->isWaiting;
    p["shown"] = pack->saveAssetEditor.IsShowed(pack->type);
    p["purchased"] = pack->saveAssetEditor.Purchased(pack->type);
    p["button"] = pack->packButton && Shown(pack->packButton->gameObject());
    p["banner"] = pack->BannerShown();
    p["timer"] = pack->timerText ? pack->timerText->text() : "";
    p["coinsText"] = pack->coinsText ? pack->coinsText->text() : "";
    p["soulsText"] = pack->soulsText ? pack->soulsText->text() : "";
    return p;
  };
  out["starter"] = describe(transition->starter.get());
  out["master"] = describe(transition->master.get());
  if (const PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance()) {
    out["souls"] = profile->souls;
    out["coins"] = profile->points;
    out["premium"] = profile->premium;
  }
  if (const SaveFile* save = SaveFile::Instance()) {
    out["selectedHero"] = EnumName(save->heroSaveSettings.selectedHero);
    nlohmann::ordered_json heroes = nlohmann::ordered_json::array();
    for (HeroType hero : save->heroSaveSettings.unlockedHeroes) heroes.push_back(EnumName(hero));
    out["unlockedHeroes"] = heroes;
  }
  return out;
}

// The offers as the player sees them: which banner is open, whether a killing hit is held back (the
// game paused), the round's state of the one more chance and the record's counts.
nlohmann::ordered_json DescribeOffers() {
  const Offers::CustomOffer* offer = Offers::CustomOffer::instance;
  if (!offer) return nullptr;
  nlohmann::ordered_json out;
  out["moreChance"] = offer->MoreChanceOpen();
  out["rent"] = offer->RentOpen();
  out["rate"] = offer->RateOpen();
  out["heldBack"] = offer->IsRunOneMoreOffer();
  out["lastRound"] = offer->isLastRound;
  out["usedChance"] = offer->isUsedChance;
  out["timeScale"] = engine::Time::timeScale();
  out["games"] = offer->data.games;
  out["renting"] = offer->data.isCharacterRenting;
  out["rated"] = offer->data.isRated;
  return out;
}
}  // namespace

void RegisterScreensComponents() {
  ScreenReport::AddPart("storyLadder", [] { return DescribeLadder(); });
  ScreenReport::AddPart("gifts", [] { return DescribeGifts(); });
  ScreenReport::AddPart("packs", [] { return DescribePacks(); });
  ScreenReport::AddPart("offers", [] { return DescribeOffers(); });
  engine::RegisterComponent<Offers::CustomOffer>("CustomOffer");
  engine::RegisterComponent<GiftsTransitions::GiftsUITransitions>("GiftsUITransitions");
  engine::RegisterComponent<DailyReward::DailyRewardComponent>("DailyRewardComponent");
  engine::RegisterComponent<DailyReward::Day>("Day");
  engine::RegisterComponent<MiniBank>("MiniBank");
  engine::RegisterComponent<NoAdsBanner>("NoAdsBanner");
  engine::RegisterComponent<RealMoneyShop>("RealMoneyShop");
  engine::RegisterComponent<Offers::StarterPack>("StarterPack");
  engine::RegisterComponent<Offers::MasterPack>("MasterPack");
  engine::RegisterComponent<Offers::PackTransition>("PackTransition");
  engine::RegisterComponent<Offers::PackEnabler>("PackEnabler");
  // The older daily banner family (no scene uses it).
  engine::RegisterComponent<ROREZ::ButtonTransitions>("ButtonTransitions");
  engine::RegisterComponent<ROREZ::Daily::DailyRewardChecker>("DailyRewardChecker");
  engine::RegisterComponent<ROREZ::Daily::RouletteChecker>("RouletteChecker");
  engine::RegisterComponent<ROREZ::Managers::Timer>("Timer");
  engine::RegisterComponent<ROREZ::Daily::Banner::DailyBannerCustomizer>("DailyBannerCustomizer");
  engine::RegisterComponent<ROREZ::Daily::Banner::DailyRewardBanner>("DailyRewardBanner");
  engine::RegisterComponent<Story::StoryInstaller>("StoryInstaller");
  engine::RegisterComponent<Story::LevelCard>("LevelCard");
  engine::RegisterComponent<Story::StoryRewardBannerState>("StoryRewardBannerState");
  engine::RegisterComponent<Story::StoryLogoChanger>("StoryLogoChanger");
}

}  // namespace Brawler
