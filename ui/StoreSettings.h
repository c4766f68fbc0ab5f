#pragma once
// The hero store's controls, as the scene gives them to the store's installer: the purchase buttons
// and their texts, the share buttons, the start buttons, the markers of heroes won elsewhere and the
// place of the hero model.
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

namespace Brawler {

struct StoreSettings {
  engine::Ref<engine::Button> coins, souls, ads, instagramm, facebook, play, Choose;
  engine::Ref<engine::GameObject> forStoryMode, roulette, dailyReward;
  engine::Ref<engine::Text> buttonCoinsText, buttonSoulsText, buttonAdsText;
  engine::Ref<engine::UiImage> buttonAdsFieldBarImage;
  engine::Ref<engine::Transform> heroParent;

  template <class V>
  void Fields(V& v, const std::string& p) {
    v(p + "coins", coins);
    v(p + "souls", souls);
    v(p + "ads", ads);
    v(p + "instagramm", instagramm);
    v(p + "facebook", facebook);
    v(p + "play", play);
    v(p + "Choose", Choose);
    v(p + "forStoryMode", forStoryMode);
    v(p + "roulette", roulette);
    v(p + "dailyReward", dailyReward);
    v(p + "buttonCoinsText", buttonCoinsText);
    v(p + "buttonSoulsText", buttonSoulsText);
    v(p + "buttonAdsText", buttonAdsText);
    v(p + "buttonAdsFieldBarImage", buttonAdsFieldBarImage);
    v(p + "heroParent", heroParent);
  }
};

/// The store's name plate.
struct LogoSettings {
  engine::Ref<engine::GameObject> LogoParent;
  engine::Ref<engine::UiImage> logo;
  engine::Ref<engine::Text> logoTitle;
  std::string logoSprite, normal, epic;  // sprite asset paths
  engine::Color logoColor{0.35f, 0.35f, 0.55f, 1}, normalColor{0.25f, 0.45f, 0.75f, 1}, epicColor{0.8f, 0.55f, 0.1f, 1};

  template <class V>
  void Fields(V& v, const std::string& p) {
    v(p + "LogoParent", LogoParent);
    v(p + "logo", logo);
    v(p + "logoTitle", logoTitle);
    v(p + "logoSprite", logoSprite);
    v(p + "normal", normal);
    v(p + "epic", epic);
    v(p + "logoColor", logoColor);
    v(p + "normalColor", normalColor);
    v(p + "epicColor", epicColor);
  }
};

}  // namespace Brawler
