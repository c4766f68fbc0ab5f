/*
 * Runs the panel that sells energy for coins, souls or a watched video. Start finds the currency
 * and energy handlers and hides the panel, and OpenEnergy shows it and prepares the three offers.
 * SetButton ties each offer to one of the BuyEnergyBy methods, which take the payment, add the
 * energy through the EnergyHandler and set up the offers again. The buttons and the two paid
 * methods share one limit, energy below EnergyHandler::MaxRefill, so a change to it has to be made
 * in each of these places.
 */
#include "progression/BuyCoinsEnergy.h"

#include "foundation/AudioManager.h"
#include "foundation/InputFilter.h"
#include "foundation/PlayerGlobalSettings.h"
#include "foundation/TimeManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "progression/CoinsHandler.h"
#include "progression/EnergyHandler.h"
#include "progression/SoulsHandler.h"
#include "services/AdsModel.h"
#include "services/AnalyticsController.h"
#include "services/AnalyticsModuleManager.h"

namespace Brawler {

namespace {
using Analytics = AnalyticsController;

// `hasInet` is a replaceable check that may be unset, and calling it unset would fail; an unset
// one counts as no connection.
bool Reachable() { return Server::Time::TimeManager::hasInet && Server::Time::TimeManager::hasInet(); }
}  // namespace

BuyCoinsEnergy* BuyCoinsEnergy::Find() { return engine::FindObjectOfType<BuyCoinsEnergy>(true); }

// Reports the panel's state as JSON, or a JSON null when the scene has no panel. A button counts
// as interactable only if it is also active in the hierarchy, so the offers of a closed panel read
// false.
nlohmann::ordered_json BuyCoinsEnergy::Describe() {
  BuyCoinsEnergy* panel = Find();
  if (!panel) return nullptr;
  nlohmann::ordered_json out;
  out["open"] = panel->IsOpen();
  out["energy"] = Energy();
  nlohmann::ordered_json offers = nlohmann::ordered_json::object();
  for (auto [name, offer] : {std::pair<const char*, BuyEnergyButtonSetup*>{"left", &panel->left},
                             {"middle", &panel->middle},
                             {"right", &panel->right}}) {
    const engine::Button* b = offer->buyButton.get();
    offers[name] = {{"amount", offer->energyAmountInt},
                    {"price", offer->priceInt},
                    {"interactable", b && b->interactable() && b->gameObject()->activeInHierarchy()}};
  }
  out["offers"] = offers;
  return out;
}

// Without a profile the energy reads 0, which is below the limit, so the offers look available;
// the paid methods test the profile again before they charge.
int BuyCoinsEnergy::Energy() {
  const PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  return profile ? profile->Energy() : 0;
}

void BuyCoinsEnergy::Awake() {
  ProgressionLinks::energyPanel = this;
  for (auto& open : openButtons)
    if (open) open->onClick.SetListener([this] { OpenEnergy(); });
  if (closeButton) closeButton->onClick.SetListener([this] { CloseEnergy(); });
  if (backgroundButton) backgroundButton->onClick.SetListener([this] { ClosePanelBgButton(); });
}

// Clears the shared link only if it still points here, so a panel that has already taken over is
// not unhooked.
void BuyCoinsEnergy::OnDestroy() {
  if (ProgressionLinks::energyPanel == this) ProgressionLinks::energyPanel = nullptr;
}

void BuyCoinsEnergy::Start() {
  // Either currency handler may be absent from a scene. The paid methods then charge the profile
  // directly.
  coins = engine::FindObjectOfType<CoinsHandler>();
  souls = engine::FindObjectOfType<SoulsHandler>();
  energy = engine::FindObjectOfType<EnergyHandler>();
  // A scene without an energy counter (a battle) still sells energy through the bought-energy rule.
  if (!energy) energy = gameObject()->AddComponent<EnergyHandler>();
  energy->energyMenu = this;
  if (energyPanel) {
    // The scale starts at zero so that the first opening grows from nothing instead of appearing
    // at full size.
    energyPanel->transform()->setLocalScale({0, 0});
    energyPanel->gameObject()->SetActive(false);
  }
  if (blocker) blocker->SetActive(false);
}

void BuyCoinsEnergy::Update() {
  // Runs whether or not the panel is open. On a closed panel CloseEnergy does no more than bring
  // the side buttons back.
  if (InputFilter::IsEscPressed()) CloseEnergy();
}

void BuyCoinsEnergy::OnDisable() {
  if (energyPanel) energyPanel->CancelAnimations();
}

bool BuyCoinsEnergy::IsOpen() const { return energyPanel && energyPanel->gameObject()->activeSelf(); }

// Does nothing until customMenu reaches 4. The panel is made active before the buttons are set up,
// because a video offer is prepared only on an active button and the blood animation is skipped on
// an inactive object.
void BuyCoinsEnergy::OpenEnergy() {
  const PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  if (!profile || profile->customMenu < 4) return;
  if (energy && energy->noInternet) energy->noInternet->SetActive(!Reachable());
  if (ProgressionLinks::sideButtons) ProgressionLinks::sideButtons->HideButtons();
  if (AudioManager* audio = AudioManager::instance) audio->Click();
  if (energyPanel) {
    energyPanel->gameObject()->SetActive(true);
    // Stops a closing animation that may still be running, which would otherwise work against the
    // opening one.
    energyPanel->CancelAnimations();
    energyPanel->ScaleTo(1.0f, scaleTime);
  }
  if (blocker) blocker->SetActive(true);
  SetAllButtons();
  SetBloodAnim();
  if (Analytics* a = AnalyticsModuleManager::Analytics())
    a->LogLobbyPress(Analytics::Lobby_Button::Energy, false, Analytics::SurpriseType::None);
}

// The side buttons come back before the open test, so they return even when the panel was already
// closed. The panel object stays active until the shrinking ends, and IsOpen remains true until
// then.
void BuyCoinsEnergy::CloseEnergy() {
  if (ProgressionLinks::sideButtons) ProgressionLinks::sideButtons->ShowButtons();
  if (!IsOpen()) return;
  if (AudioManager* audio = AudioManager::instance) audio->BackButton();
  energyPanel->CancelAnimations();
  // The completion runs later, when this component may be gone. The Ref then gives null, where a
  // captured `this` would dangle.
  engine::Ref<BuyCoinsEnergy> self(this);
  energyPanel->ScaleTo(0.0f, scaleTime).OnComplete([self] {
    BuyCoinsEnergy* panel = self.get();
    if (!panel) return;
    if (panel->energyPanel) panel->energyPanel->gameObject()->SetActive(false);
    if (panel->blocker) panel->blocker->SetActive(false);
  });
}

void BuyCoinsEnergy::ClosePanelBgButton() {
  if (IsOpen()) CloseEnergy();
}

// Called after every purchase as well as on opening, since the new energy can move the offers
// across the limit.
void BuyCoinsEnergy::SetAllButtons() {
  SetButton(left);
  SetButton(right);
  SetButton(middle);
}

// Fills in the labels and connects the button to the purchase for its type. The amount and price
// are copied into the listener, so a later change to the offer takes effect only after another
// call.
void BuyCoinsEnergy::SetButton(BuyEnergyButtonSetup& offer) {
  if (offer.price) offer.price->setText(std::to_string(offer.priceInt));
  if (offer.energyAmount) offer.energyAmount->setText(std::to_string(offer.energyAmountInt));
  engine::Button* button = offer.buyButton.get();
  if (!button) return;
  // SetButton runs repeatedly. Without this, each refresh would add one more listener, and a
  // single tap would buy several times.
  button->onClick.RemoveAllListeners();
  const int amount = offer.energyAmountInt;
  const int price = offer.priceInt;
  switch (offer.type) {
    case BuyEnergyButtonType::coins:
      button->onClick.AddListener([this, amount, price] { BuyEnergyByCoins(amount, price); });
      break;
    case BuyEnergyButtonType::souls:
      button->onClick.AddListener([this, amount, price] { BuyEnergyBySouls(amount, price); });
      break;
    case BuyEnergyButtonType::video:
      // A video offer on an inactive button is left without a listener, and its display is not
      // logged either. The final step below can switch a video button off but does not switch it
      // on.
      if (button->isActiveAndEnabled()) {
        AdsModel* ads = AdsModel::Instance();
        if (ads && ads->adsService) {
          engine::Ref<engine::Button> ref(button);
          ads->adsService->SetupButton(
              button, "rv_energy", [this, amount] { BuyEnergyByVideo(amount); },
              [ref] {
                if (engine::Button* b = ref.get()) {
                  b->setInteractable(false);
                  b->onClick.RemoveAllListeners();
                }
              },
              [ref] {
                if (engine::Button* b = ref.get()) b->gameObject()->SetActive(false);
              },
              this);
        }
        if (Analytics* a = AnalyticsModuleManager::Analytics()) a->Log_ShowButton_rv_Energy();
      }
      break;
  }
  // Offers are taken only while energy is 4 or less; otherwise the button is inert.
  if (Energy() > EnergyHandler::MaxRefill - 1)
    button->setInteractable(false);
  else if (offer.type != BuyEnergyButtonType::video)
    button->setInteractable(true);
}

// Tests the energy again at the moment of the tap, because the button's state dates from the last
// refresh.
void BuyCoinsEnergy::BuyEnergyByCoins(int energyToBuy, int price) {
  PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  if (!profile || profile->Energy() > EnergyHandler::MaxRefill - 1) return;
  // Widened before the subtraction so that the difference cannot overflow or wrap. With 100 coins
  // a price of 100 is accepted, as the result is 0, and a price of 150 gives -50 and opens the
  // small bank instead.
  if (static_cast<long long>(profile->points) - price < 0) {
    if (AudioManager* audio = AudioManager::instance) audio->NoCoins();
    if (ProgressionLinks::miniBank) ProgressionLinks::miniBank->OpenBanner();
  } else {
    if (AudioManager* audio = AudioManager::instance) audio->Click();
    // The handler receives the price as a negative amount. Only one of the two branches may
    // charge, or the player would pay twice.
    if (coins)
      coins->AddCoinsAnimation(-price, true, true);
    else {
      profile->points -= price;
      profile->SaveToDefaultPath();
    }
    // Start adds a handler when the scene has none, so the bought energy has somewhere to go in a
    // battle as well.
    if (energy) energy->AddEnergyFixed(energyToBuy);
    if (Analytics* a = AnalyticsModuleManager::Analytics())
      a->LogBuyEnergy(Analytics::Currency::Coins, price, energyToBuy);
    SetBloodAnim();
    PlayParticles();
  }
  // Reached after a refusal too, so the buttons match the current energy either way.
  SetAllButtons();
}

// Follows the same steps as BuyEnergyByCoins but charges souls, so a change to the limit or to the
// order of payment usually belongs in both.
void BuyCoinsEnergy::BuyEnergyBySouls(int energyToBuy, int price) {
  PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  if (!profile || profile->Energy() > EnergyHandler::MaxRefill - 1) return;
  if (static_cast<long long>(profile->souls) - price < 0) {
    if (ProgressionLinks::miniBank) ProgressionLinks::miniBank->OpenBanner();
    if (AudioManager* audio = AudioManager::instance) audio->NoSouls();
  } else {
    if (AudioManager* audio = AudioManager::instance) audio->Click();
    if (souls)
      souls->AddSoulsAnimation(-price, true);
    else {
      profile->souls -= price;
      profile->SaveToDefaultPath();
    }
    if (energy) energy->AddEnergyFixed(energyToBuy);
    if (Analytics* a = AnalyticsModuleManager::Analytics())
      a->LogBuyEnergy(Analytics::Currency::Souls, price, energyToBuy);
    SetBloodAnim();
    PlayParticles();
  }
  SetAllButtons();
}

// Nothing is added when the video starts: the energy, the log entry and the button refresh all sit
// in the reward callback. The callback holds the panel by Ref because the scene may change while
// the video plays.
void BuyCoinsEnergy::BuyEnergyByVideo(int energyAmount) {
  AdsModel* ads = AdsModel::Instance();
  if (!ads) return;
  engine::Ref<BuyCoinsEnergy> self(this);
  ads->ShowVideoForReward(
      [self, energyAmount] {
        BuyCoinsEnergy* panel = self.get();
        if (!panel) return;
        if (Analytics* a = AnalyticsModuleManager::Analytics()) a->Log_rv_Energy();
        if (panel->energy) panel->energy->AddEnergyFixed(energyAmount);
        panel->SetAllButtons();
      },
      RewardedPlacement::rv_energy);
}

void BuyCoinsEnergy::SetBloodAnim() {
  // Uses the same limit as the offers, so "full" turns true at the energy where buying stops: 4
  // gives false, 5 gives true.
  if (bloodAnim && bloodAnim->gameObject()->activeInHierarchy())
    bloodAnim->SetBool("full", Energy() > EnergyHandler::MaxRefill - 1);
}

void BuyCoinsEnergy::PlayParticles() {
  for (auto& effect : energyAdd) {
    engine::ParticleSystem* e = effect.get();
    // Skips only this effect; the others in the list still play.
    if (!e || !e->gameObject()->activeInHierarchy()) continue;
    // An effect still running from a purchase just before is stopped first, so that Play starts it
    // again.
    if (e->isPlaying()) e->Stop();
    e->Play();
  }
}

}  // namespace Brawler
