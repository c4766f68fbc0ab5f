/*
 * Writes a card's price into the texts of the StoreSettings given to Construct, picking them by
 * how the card is bought. Both pointers are borrowed, so their objects must outlive their use
 * here; while they are null the calls do nothing. A text that the buying type does not use keeps
 * its former content.
 */
#include "ui/StoreButtonsView.h"

#include "foundation/SaveFile.h"

namespace Brawler {

void StoreButtonsView::Construct(StoreSettings* storeSettings, ISwitcher* switcherIn) {
  settings = storeSettings;
  switcher = switcherIn;
}

void StoreButtonsView::SetupButtonView(const HeroCard& card) {
  if (!settings) return;
  auto write = [](engine::Ref<engine::Text>& text, int value) {
    if (text) text->setText(std::to_string(value));
  };
  switch (card.buyingType) {
    case HeroBuyingType::Coins:
      write(settings->buttonCoinsText, card._priceCoins());
      break;
    case HeroBuyingType::CoinsAndSouls:
      write(settings->buttonCoinsText, card._priceCoins());
      write(settings->buttonSoulsText, card._priceSouls());
      break;
    case HeroBuyingType::Souls:
    // The roulette adds no number of its own, so both types show just the souls price.
    case HeroBuyingType::SoulsAndRoulette:
      write(settings->buttonSoulsText, card._priceSouls());
      break;
    case HeroBuyingType::Ads: {
      SaveFile* save = SaveFile::Instance();
      int watched = 0;
      if (save) {
        // The save is loaded again before its counts are read, and a hero without an entry counts
        // as 0 videos watched.
        save->Load();
        const auto& keys = save->heroSaveSettings.keysAdsWathced;
        if (auto it = keys.find(card.hero); it != keys.end()) watched = it->second;
      }
      // With 2 videos watched of a price of 5, the text reads "2/5" and the bar fills to 0.4.
      if (settings->buttonAdsText)
        settings->buttonAdsText->setText(std::to_string(watched) + "/" + std::to_string(card.priceAds));
      // A card without a video price shows an empty bar instead of dividing by nothing.
      if (settings->buttonAdsFieldBarImage)
        settings->buttonAdsFieldBarImage->setFillAmount(
            card.priceAds > 0 ? static_cast<float>(watched) / static_cast<float>(card.priceAds) : 0.0f);
      break;
    }
    default:
      break;
  }
}

void StoreButtonsView::SetupButtonViewOnUnlock(HeroBuyingType buyingType) {
  if (switcher) switcher->SwitchButtonsInStore(buyingType, true);
}

}  // namespace Brawler
