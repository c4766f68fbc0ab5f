/*
 * Puts a hero's name on the plate its rarity calls for, or brings back the game's own plate with
 * an empty title; until Construct hands over the settings, both calls do nothing.
 */
#include "ui/LogoView.h"

namespace Brawler {

namespace {
void Plate(engine::UiImage* image, const std::string& sprite, engine::Color color) {
  if (!image) return;
  // An empty path keeps the picture already shown; the colour changes either way.
  if (!sprite.empty()) image->setSpritePath(sprite);
  image->setColor(color);
}
}  // namespace

void LogoView::SetName(const HeroCard& card) {
  if (!settings) return;
  const bool epic = card.rareType == HeroRareType::epic;
  Plate(settings->logo.get(), epic ? settings->epic : settings->normal,
        epic ? settings->epicColor : settings->normalColor);
  if (settings->logoTitle) settings->logoTitle->setText(card.GetName());
}

void LogoView::SetLogo() {
  if (!settings) return;
  Plate(settings->logo.get(), settings->logoSprite, settings->logoColor);
  if (settings->logoTitle) settings->logoTitle->setText("");
}

}  // namespace Brawler
