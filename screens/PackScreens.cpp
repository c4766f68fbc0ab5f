/*
 * Runs the menu's two timed pack offers from first show to delivery. A pack's saved first-show
 * time and its isWaiting flag decide whether it is on offer: Start restores the flag, ShowButton
 * and ShowBanner restart the countdown from the saved time, and the countdown's end clears it. The
 * icon opens the banner, whose buy button asks the store for the product. The store then calls the
 * grant bound by BindPackGrants, which finds the pack in the scene and runs BuyPack, or credits
 * the profile directly when there is none.
 */
#include "screens/PackScreens.h"

#include <cmath>

#include "foundation/AudioManager.h"
#include "foundation/InputFilter.h"
#include "foundation/LocalizationLoader.h"
#include "foundation/PlayerGlobalSettings.h"
#include "foundation/TimeManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/TimeSpan.h"
#include "rewards/RewardTimer.h"
#include "services/AnalyticsController.h"
#include "services/AnalyticsModuleManager.h"
#include "services/StoreService.h"
#include "ui/GameSettingsMenu.h"

namespace Brawler::Offers {

namespace {

AnalyticsController* Analytics() { return AnalyticsModuleManager::Analytics(); }

// hasInet is a replaceable callable, and an empty one counts as offline, so it is tested before
// the call.
bool Online() { return Server::Time::TimeManager::hasInet && Server::Time::TimeManager::hasInet(); }

void ClickSound() {
  if (AudioManager* audio = AudioManager::instance) audio->Click();
}

void SetActive(engine::GameObject* object, bool on) {
  if (object) object->SetActive(on);
}

/// "10 000" for 10000: thousands apart by a space.
std::string Grouped(int value) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  // Works from the right so that the earlier positions stay valid as the string grows: 1234567
  // becomes "1234 567", then "1 234 567". With three digits or fewer the loop does not run.
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<size_t>(at), " ");
  return (value < 0 ? "-" : "") + digits;
}

std::string Localized(LocalizationString key) { return LocalizationLoader::GetString(key); }

}  // namespace

// --- The countdown ----------------------------------------------------------------------------

void PackTime::Abort() { StopAllCoroutines(); }

// Ticks are 100 ns, so 10000 of them make a millisecond. With a 24-hour lifetime and one hour
// gone, (86,400,000 - 3,600,000) / 1000 gives 82,800 seconds. The result is zero or negative once
// the lifetime has passed.
float PackTime::SecondsLeft(float lifeTimeHours, std::int64_t now, std::int64_t start) {
  const std::int64_t elapsedMs = (now - start) / 10000;
  return (lifeTimeHours * 3600000.0f - static_cast<float>(elapsedMs)) / 1000.0f;
}

// The flag and both times are set before the coroutine starts, because Countdown reads them and
// may clear the flag again at once. Callers stop an earlier countdown first; otherwise two would
// write the same text and both would call back.
void PackTime::OnPackShow(engine::DateTime startPackTime, std::function<void()> timerEndCallback,
                          engine::DateTime now) {
  isWaiting = true;
  currentTime = now.Ticks();
  startTime = startPackTime.Ticks();
  StartCoroutine(Countdown(std::move(timerEndCallback)));
}

engine::Routine PackTime::Countdown(std::function<void()> end) {
  float left = SecondsLeft(asset.lifeTime, currentTime, startTime);
  // Written as a negated test so that a NaN also counts as time up.
  if (!(left > 0.0f)) {
    // The time is up already: the pack is no longer on offer.
    isWaiting = false;
    if (end) end();
    co_return;
  }
  // The remaining time becomes a whole number of one-second steps: 2.4 gives two steps that show
  // 1.4 and 0.4. Less than half a second gives no step, and the countdown ends at once.
  const float rounded = std::nearbyint(left);
  const long long seconds = std::isfinite(rounded) ? static_cast<long long>(rounded) : 0;
  for (long long i = 0; i < seconds; ++i) {
    left -= 1.0f;
    if (engine::Text* text = timerText.get()) text->setText(RewardTimer::Format(left));
    co_await engine::Seconds(1.0f);
  }
  // Cleared before the callback, so that whatever the callback triggers already finds the pack
  // unavailable.
  isWaiting = false;
  if (end) end();
}

// --- A pack -----------------------------------------------------------------------------------

void Pack::Awake() {
  if (!assets.empty()) ApplyAssets(PackAssets::Load(assets));
  BindPackGrants();
  if (buyButton) buyButton->onClick.SetListener([this] { Buy(); });
  if (closeButton) closeButton->onClick.SetListener([this] { Close(); });
}

// Restores the offer after a scene load without starting a countdown: setting isWaiting makes
// IsPackAvalable true, which lets PackTransition call ShowButton later. A pack with no recorded
// show stays unavailable. The price label keeps its scene text while the store has no price to
// give.
void Pack::Start() {
  if (priceText)
    if (const std::string price = StoreService::Instance().PriceOf(PackProducts::Of(type)); !price.empty())
      priceText->setText(price);
  if (!saveAssetEditor.IsShowed(type)) return;
  const engine::DateTime now = engine::DateTime::UtcNow();
  // The clock repair comes before the time check, which depends on the stored start.
  saveAssetEditor.MendClockSetBack(type, now);
  if (saveAssetEditor.IsHaveTime(type, asset.lifeTime, now)) isWaiting = true;
}

void Pack::Update() {
  if (BannerShown() && InputFilter::IsEscPressed()) Close();
}

void Pack::Abort() {
  PackTime::Abort();
  HideButton();
}

void Pack::ShowButton() {
  // Stops the old countdown and hides the old button first, so that a repeated call leaves one
  // countdown running and shows the button again only if time remains.
  Abort();
  SetActive(panel.get(), true);
  // One moment for the first show and the countdown's start, so that a first show counts from the
  // whole lifetime.
  const engine::DateTime now = engine::DateTime::UtcNow();
  // The show must be recorded before GetPackStarterTime is read below, as the countdown starts
  // from that stored time.
  saveAssetEditor.SavePackTime(type, now);
  saveAssetEditor.MendClockSetBack(type, now);
  OnPackShow(
      saveAssetEditor.GetPackStarterTime(type), [this] { HideCallBack(); }, now);
  // A pack whose time was up has ended already (its countdown hid it at once): no button for it.
  if (isWaiting) SetupButton(true);
}

void Pack::SetupButton(bool isButtonOn) {
  engine::Button* button = packButton.get();
  if (!button) return;
  if (isButtonOn) {
    button->gameObject()->SetActive(true);
    button->onClick.SetListener([this] { OpenBunner(); });
  } else {
    button->onClick.RemoveAllListeners();
    button->gameObject()->SetActive(false);
  }
}

// Ends the offer on screen, both when the time runs out and when a purchase is tried offline.
// onBuyPack fires here too, so its listeners must take it as a signal to look again, not as proof
// of a purchase.
void Pack::HideCallBack() {
  SetupButton(false);
  SetActive(panel.get(), false);
  SetActive(banner.get(), false);
  onBuyPack.Invoke();
}

// Hides the icon and panel but leaves the banner and isWaiting alone, so a pack hidden this way
// can still be shown again.
void Pack::HideButton() {
  SetupButton(false);
  SetActive(panel.get(), false);
}

// The purchase check is needed beside isWaiting, because Abort stops the countdown without
// clearing that flag.
bool Pack::IsPackAvalable() { return saveAssetEditor.IsShowed(type) && isWaiting && !saveAssetEditor.Purchased(type); }

bool Pack::CheckInternet() {
  if (Online()) return true;
  HideCallBack();
  if (GameSettingsMenu* side = GameSettingsMenu::Find()) side->OpenNoInternet();
  return false;
}

// Restarts the countdown of a pack that was shown before and still has time. It does not activate
// the banner object; OpenBunner does that.
void Pack::ShowBanner() {
  ClickSound();
  const engine::DateTime now = engine::DateTime::UtcNow();
  if (!saveAssetEditor.IsShowed(type) || !saveAssetEditor.IsHaveTime(type, asset.lifeTime, now)) return;
  saveAssetEditor.SavePackTime(type, now);
  StopAllCoroutines();
  OnPackShow(
      saveAssetEditor.GetPackStarterTime(type), [this] { HideCallBack(); }, now);
}

void Pack::SavePackTimeForCustomNeeds() { saveAssetEditor.SavePackTime(type); }

void Pack::OnBuyPack() { onBuyPack.Invoke(); }

void Pack::OpenBunner() {
  if (!IsPackAvalable()) return;
  ClickSound();
  SetActive(banner.get(), true);
  if (AnalyticsController* a = Analytics()) {
    a->LogLobbyPress(AnalyticsController::Lobby_Button::Surprise, false,
                     type == PackType::Starter ? AnalyticsController::SurpriseType::StarterPack
                                               : AnalyticsController::SurpriseType::MasterPack);
    a->LogOfferPressIcon(PackOfferId(type));
  }
  // The lines show what the pack grants (the data asset), not fixed amounts.
  if (coinsText) coinsText->setText(CoinsLine());
  if (soulsText) soulsText->setText(SoulsLine());
  if (premiumText)
    premiumText->setText(PremiumDays() > 0
                             ? "+" + std::to_string(PremiumDays()) + " " + Localized(LocalizationString::PlusPremium)
                             : "");
}

void Pack::Close() {
  ClickSound();
  SetActive(banner.get(), false);
  if (AnalyticsController* a = Analytics()) a->LogOfferClose(PackOfferId(type));
}

void Pack::Buy() {
  // The connection is tested first, so an offline press hides the offer and opens the no-internet
  // window even for a pack that is no longer available.
  if (!CheckInternet() || !IsPackAvalable()) return;
  // Nothing is granted here; the contents arrive through the grant that BindPackGrants registered
  // for this product.
  StoreService::Instance().Buy(PackProducts::Of(type), AnalyticsController::PurchaseOrigin::OFFER);
}

// Credits a pack once per profile. It returns false when there is no profile, when the pack's
// purchase flag is already set, or when a save fails. Null counters are allowed: the amounts then
// go straight into the profile instead of through the animated counters.
bool Pack::GrantContents(PackType type, int souls, int coins, int premiumDays, const std::vector<HeroType>& heroes,
                         bool selectFirst, SoulsHandler* soulsCounter, CoinsHandler* coinsCounter) {
  PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  if (!profile) return false;
  if (type == PackType::Starter ? profile->isStarterPurchased : profile->isMasterPurchased) {
    engine::Log::Warning("Packs: the " + EnumName(type) + " pack was bought already; nothing is granted twice");
    return false;
  }
  if (soulsCounter)
    soulsCounter->AddSoulsAnimation(souls, false);
  else
    profile->souls += souls;
  if (coinsCounter)
    coinsCounter->AddCoinsAnimation(coins, false, true);
  else
    profile->points += coins;
  (type == PackType::Starter ? profile->isStarterPurchased : profile->isMasterPurchased) = true;
  // The purchase flag is set before this save, so it is written together with the amounts added
  // directly to the profile.
  bool saved = profile->SaveToDefaultPath();
  // The grant stands on the left of && so that the premium days are given even when the save above
  // failed.
  saved = GrantPremiumDays(premiumDays) && saved;
  const PackGrantResult granted = GrantPackHeroes(heroes, selectFirst);
  if (AnalyticsController* a = Analytics())
    for (HeroType hero : granted.added) a->LogGetCharacter(AnalyticsController::CharacterSource::IAP, EnumName(hero));
  return saved;
}

bool Pack::BuyPack(const engine::StoreProduct& product) {
  (void)product;
  onBuyPack.Invoke();
  if (!sHandler) sHandler = engine::FindObjectOfType<SoulsHandler>();
  if (!cHandler) cHandler = engine::FindObjectOfType<CoinsHandler>();
  const bool saved =
      GrantContents(type, Souls(), Coins(), PremiumDays(), Heroes(), SelectsHero(), sHandler.get(), cHandler.get());
  // On failure the countdown, icon and banner are left as they are, and the store receives false.
  if (!saved) return false;
  // Stops the countdown, so that its end cannot call HideCallBack for a pack already bought.
  Abort();
  if (Menu* m = menu ? menu.get() : engine::FindObjectOfType<Menu>(); m && m->IsStoreActive()) m->ScrollPosition();
  // The store books the purchase itself (LogIAP with the OFFER origin).
  if (AnalyticsController* a = Analytics()) a->LogOfferBuy(PackOfferId(type));
  Close();
  return true;
}

// A pack configured without a hero yields an empty list, so None never reaches GrantPackHeroes
// from here.
std::vector<HeroType> StarterPack::Heroes() const {
  if (reward.Hero() == HeroType::None) return {};
  return {reward.Hero()};
}

std::string StarterPack::CoinsLine() const {
  return std::to_string(reward.Coins()) + " " + Localized(LocalizationString::Coins);
}
std::string StarterPack::SoulsLine() const {
  return std::to_string(reward.Souls()) + " " + Localized(LocalizationString::Souls);
}
// The master pack groups its thousands and puts the label on a second line, as in "10 000" above
// the word, while the starter pack keeps both on one line.
std::string MasterPack::CoinsLine() const {
  return Grouped(reward.Coins()) + "\n" + Localized(LocalizationString::Coins);
}
std::string MasterPack::SoulsLine() const {
  return Grouped(reward.Souls()) + "\n" + Localized(LocalizationString::Souls);
}

// --- The transition ---------------------------------------------------------------------------

void PackTransition::ShowStarter() {
  // A pack that was never shown is not available, so this does not start a first offer; Force does
  // that.
  if (StarterPack* p = starter.get(); p && p->IsPackAvalable()) p->ShowButton();
}
void PackTransition::ShowMaster() {
  if (MasterPack* p = master.get(); p && p->IsPackAvalable()) p->ShowButton();
}
void PackTransition::ShowStarterBanner() {
  if (StarterPack* p = starter.get()) p->OpenBunner();
}
// Starts an offer that is not running and leaves an available one untouched. Without saveTime it
// just records the show, and isWaiting stays unset until a later Start or countdown. The record
// must precede ShowBanner, which returns early for a pack that was never shown.
void PackTransition::Force(Pack* pack, bool saveTime) {
  if (!pack || pack->IsPackAvalable()) return;
  pack->SavePackTimeForCustomNeeds();
  if (!saveTime) return;
  pack->ShowBanner();
  if (AnalyticsController* a = Analytics()) a->LogOfferForced(PackOfferId(pack->type));
}
void PackTransition::ShowStarterBanner(bool SaveTime) { Force(starter.get(), SaveTime); }
void PackTransition::ShowMasterBanner(bool SaveTime) { Force(master.get(), SaveTime); }
void PackTransition::ShowMasterBanner() {
  if (MasterPack* p = master.get()) SetActive(p->banner.get(), true);
}
void PackTransition::HideStarter() {
  if (StarterPack* p = starter.get()) p->HideButton();
}
void PackTransition::HideMaster() {
  if (MasterPack* p = master.get()) p->HideButton();
}
bool PackTransition::IsStarter() { return starter && starter->IsPackAvalable(); }
bool PackTransition::IsMaster() { return master && master->IsPackAvalable(); }
bool PackTransition::IsAnyPackAvailable() { return IsStarter() || IsMaster(); }

// --- The enabler ------------------------------------------------------------------------------

void PackEnabler::Awake() {
  const engine::Scene* scene = engine::SceneManager::GetActiveScene();
  if (!scene || scene->name() != "Menu") return;
  // Each banner is laid out once, at scale 0, so that its first opening finds its layout done.
  for (const engine::Ref<Pack>& pack : packs)
    if (Pack* p = pack.get(); p && p->banner) {
      p->banner->transform()->setLocalScale({0, 0});
      p->banner->SetActive(true);
    }
  for (const engine::Ref<Pack>& pack : packs)
    if (Pack* p = pack.get(); p && p->banner) {
      p->banner->SetActive(false);
      // The scale is set to 1 rather than to its earlier value, so a banner laid out at another
      // scale in the scene ends up at 1.
      p->banner->transform()->setLocalScale({1, 1});
    }
}

// --- The grants -------------------------------------------------------------------------------

void BindPackGrants() {
  StoreService& store = StoreService::Instance();
  for (PackType type : {PackType::Starter, PackType::Master}) {
    // Every pack's Awake calls this function, so products that already have a grant are skipped.
    if (store.HasGrant(PackProducts::Of(type))) continue;
    // The handler captures the pack type, not a Pack pointer, and looks the object up on delivery.
    // It therefore stays valid after the scene that bound it is gone.
    store.BindGrant(PackProducts::Of(type), [type](const engine::StoreProduct& product) {
      Pack* pack = type == PackType::Starter ? static_cast<Pack*>(engine::FindObjectOfType<StarterPack>(true))
                                             : static_cast<Pack*>(engine::FindObjectOfType<MasterPack>(true));
      if (pack) return pack->BuyPack(product);
      // No pack in this scene: the contents still reach the profile and the main save.
      const PackAssets read = PackAssets::Load();
      // The same contents as in BuyPack, read from the default assets. Null counters send the
      // amounts to the profile, and the starter pack asks for its hero to be selected while the
      // master pack does not.
      if (type == PackType::Starter) {
        std::vector<HeroType> heroes;
        if (read.starter.Hero() != HeroType::None) heroes.push_back(read.starter.Hero());
        return Pack::GrantContents(type, read.starter.Souls(), read.starter.Coins(), read.starter.PremiumDays(), heroes,
                                   true, nullptr, nullptr);
      }
      return Pack::GrantContents(type, read.master.Souls(), read.master.Coins(), read.master.PremiumDays(),
                                 read.master.Heros(), false, nullptr, nullptr);
    });
  }
}

}  // namespace Brawler::Offers
