/*
 * Runs the level-pack panel from opening through purchase to selection. Start collects the four
 * packs and sets up their buttons, and ShowPanel sets them up again from the profile at each
 * opening. A purchase adds the pack to the profile's opened list, pays, and lets ChangeButtons
 * swap the buy buttons for a select button. Selecting then changes the picture on the panel's
 * select button.
 */
#include "progression/PackSelect.h"

#include <algorithm>

#include "foundation/AudioManager.h"
#include "foundation/PlayerGlobalSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "progression/CoinsHandler.h"
#include "progression/ProgressionLinks.h"
#include "progression/SoulsHandler.h"

namespace Brawler {

namespace {

void SetActive(engine::GameObject* object, bool on) {
  if (object) object->SetActive(on);
}

void ShowButton(engine::Button* button, bool on) {
  if (button) button->gameObject()->SetActive(on);
}

AudioManager* Audio() { return AudioManager::instance; }

}  // namespace

// The order of the keys must match the indexes used in Fields: for "asia", entry 0 is
// "asiaButtonImage" and entry 12 "asiaSoulsPrice". Each list is built once per prefix and kept in
// a static map, whose references survive later insertions, so the returned reference stays valid.
const std::vector<std::string>& ButtonSetup::Names(const char* prefix) {
  static std::map<std::string, std::vector<std::string>> names;
  std::vector<std::string>& list = names[prefix];
  if (list.empty())
    for (const char* key :
         {"ButtonImage", "SelectButtonSprite", "OpenSprite", "ClosedSprite", "BuyCoinsButton", "BuySoulsButton",
          "SelectButton", "SelectedText", "Anim", "Particles", "Type", "CoinsPrice", "SoulsPrice"})
      list.push_back(prefix + std::string(key));
  return list;
}

bool PackSelect::IsOpened(LevelPackType type) {
  PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  if (!profile) return false;
  const std::vector<int>& opened = profile->OpenedPacks();
  // The profile holds packs as the enum's numbers, Asia as 0 and Space as 3, so reordering
  // LevelPackType would change which packs count as opened.
  return std::find(opened.begin(), opened.end(), static_cast<int>(type)) != opened.end();
}

void PackSelect::Start() {
  // These point at the component's own members. Until Start has run the list is empty, and the
  // loops in ShowPanel and ClosePanel do nothing.
  packs = {&asia, &city, &fantasy, &space};
  for (ButtonSetup* pack : packs) SetStartButtonState(*pack);
  if (openButton) openButton->onClick.SetListener([this] { ShowPanel(); });
  if (closeButton) closeButton->onClick.SetListener([this] { ClosePanel(); });
  if (selectPanel) {
    // Starting at scale 0 lets the first ShowPanel grow the panel to full size.
    selectPanel->gameObject()->transform()->setLocalScale({0, 0});
    selectPanel->gameObject()->SetActive(false);
  }
}

void PackSelect::OnDisable() {
  if (selectPanel) selectPanel->CancelAnimations();
}

void PackSelect::SetPrice(engine::GameObject* object, int price) {
  if (!object) return;
  if (engine::Text* text = object->GetComponentInChildren<engine::Text>(true)) text->setText(std::to_string(price));
}

void PackSelect::SetStartButtonState(ButtonSetup& pack) {
  SetPrice(pack.buyCoinsButton ? pack.buyCoinsButton->gameObject() : nullptr, pack.coinsPrice);
  SetPrice(pack.buySoulsButton ? pack.buySoulsButton->gameObject() : nullptr, pack.soulsPrice);
  if (IsOpened(pack.type)) {
    if (pack.buttonImage) pack.buttonImage->setSpritePath(pack.openSprite);
    ShowButton(pack.buyCoinsButton.get(), false);
    ShowButton(pack.buySoulsButton.get(), false);
    // Leaving them alone also means a pack bought during this visit keeps its select button when
    // the panel is reopened.
    return;  // the select button and caption stay as they are laid out
  }
  if (pack.buttonImage) pack.buttonImage->setSpritePath(pack.closedSprite);
  ShowButton(pack.buyCoinsButton.get(), true);
  ShowButton(pack.buySoulsButton.get(), true);
  ShowButton(pack.selectButton.get(), false);
  SetActive(pack.selectedText.get(), false);
  // The listeners capture a pointer to a member of this component, so it lives as long as the
  // captured `this`.
  ButtonSetup* p = &pack;
  if (pack.buyCoinsButton) pack.buyCoinsButton->onClick.SetListener([this, p] { BuyCoins(*p); });
  if (pack.buySoulsButton) pack.buySoulsButton->onClick.SetListener([this, p] { BuySouls(*p); });
}

void PackSelect::ShowPanel() {
  if (ISideButtons* side = ProgressionLinks::sideButtons) side->HideButtons();
  if (AudioManager* audio = Audio()) audio->Click();
  SetActive(blocker.get(), true);
  if (selectPanel) {
    selectPanel->gameObject()->SetActive(true);
    // A closing shrink may still be running when the panel is reopened; it is cancelled before the
    // growth starts so the two do not compete for the scale.
    selectPanel->CancelAnimations();
    selectPanel->ScaleTo(1.0f, scaleTime);
  }
  for (ButtonSetup* pack : packs) SetStartButtonState(*pack);
}

void PackSelect::ClosePanel() {
  if (ISideButtons* side = ProgressionLinks::sideButtons) side->ShowButtons();
  if (AudioManager* audio = Audio()) audio->BackButton();
  if (selectPanel) {
    selectPanel->CancelAnimations();
    // The callback runs after the shrink and holds its own references instead of `this`; both are
    // checked again there, as either object may be gone by then.
    engine::Ref<engine::AnimatedLayout> panel = selectPanel;
    engine::Ref<engine::GameObject> cover = blocker;
    selectPanel->ScaleTo(0.0f, scaleTime).OnComplete([panel, cover] {
      if (engine::AnimatedLayout* p = panel.get()) p->gameObject()->SetActive(false);
      if (engine::GameObject* b = cover.get()) b->SetActive(false);
    });
  } else {
    // Without a panel there is no animation to wait for, so the blocker goes at once.
    SetActive(blocker.get(), false);
  }
  for (ButtonSetup* pack : packs) {
    // Ends the purchase effects that ChangeButtons started, so they are not still running at the
    // next opening.
    if (pack->anim) pack->anim->setEnabled(false);
    SetActive(pack->particles.get(), false);
  }
}

void PackSelect::BuyCoins(ButtonSetup& pack) {
  if (AudioManager* audio = Audio()) audio->Click();
  PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  // A balance equal to the price is enough. The opened check keeps a second click from paying
  // twice for the same pack.
  if (!profile || profile->points < pack.coinsPrice || IsOpened(pack.type)) return;
  // The pack is recorded before the payment, so in the branch without a handler a single save
  // covers both: 500 points and a price of 300 leave 200 and the pack opened.
  profile->OpenedPacks().push_back(static_cast<int>(pack.type));
  if (CoinsHandler* coins = engine::FindObjectOfType<CoinsHandler>()) {
    coins->AddCoinsAnimation(-pack.coinsPrice, true, true);
  } else {
    profile->points -= pack.coinsPrice;
    profile->SaveToDefaultPath();
  }
  ChangeButtons(pack);
}

void PackSelect::BuySouls(ButtonSetup& pack) {
  if (AudioManager* audio = Audio()) audio->Click();
  PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  // The same rules as in BuyCoins, with the balance and price in souls.
  if (!profile || profile->souls < pack.soulsPrice || IsOpened(pack.type)) return;
  profile->OpenedPacks().push_back(static_cast<int>(pack.type));
  if (SoulsHandler* souls = engine::FindObjectOfType<SoulsHandler>()) {
    souls->AddSoulsAnimation(-pack.soulsPrice, true);
  } else {
    profile->souls -= pack.soulsPrice;
    profile->SaveToDefaultPath();
  }
  ChangeButtons(pack);
}

void PackSelect::ChangeButtons(ButtonSetup& pack) {
  if (pack.anim) {
    pack.anim->setEnabled(true);
    pack.anim->Rebind();
  }
  SetActive(pack.particles.get(), true);
  if (pack.buttonImage) pack.buttonImage->setSpritePath(pack.openSprite);
  ShowButton(pack.buyCoinsButton.get(), false);
  ShowButton(pack.buySoulsButton.get(), false);
  ShowButton(pack.selectButton.get(), true);
  ButtonSetup* p = &pack;
  // The buy methods turn away a pack already in the opened list, so while it stays there this
  // listener is not added a second time.
  if (pack.selectButton) pack.selectButton->onClick.AddListener([this, p] { SetSelectButton(*p); });
}

void PackSelect::SetSelectButton(ButtonSetup& pack) {
  if (AudioManager* audio = Audio()) audio->Click();
  if (PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance()) profile->SaveToDefaultPath();
  SetButtonImage(pack.type, false);
}

void PackSelect::SetButtonImage(LevelPackType packType, bool start) {
  if (!selectButton) return;
  // With `start` true the picture is set without the selection sound.
  if (!start)
    if (AudioManager* audio = Audio()) audio->Select();
  // Going through the members instead of `packs` makes this work before Start too. A type without
  // a pack here, such as Demo, leaves the picture as it was.
  for (ButtonSetup* pack : {&asia, &city, &fantasy, &space})
    if (pack->type == packType) {
      if (auto* image = selectButton->gameObject()->GetComponent<engine::UiImage>())
        image->setSpritePath(pack->selectButtonSprite);
      return;
    }
}

}  // namespace Brawler
