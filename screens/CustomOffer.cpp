/*
 * Runs three offers: one more chance at a killing hit, a hero lent for a match, and rating the
 * game. GetOneMoreChanse decides whether a hit is withheld and stops time; the controller then
 * stores the hit and opens a banner. Skip is the way out, by refusal, timeout or finished video:
 * it restarts time and lands the stored hit, softened after a video. Rent and rate are chosen from
 * a saved record of games and results, which several methods read again from its file, so changes
 * must be saved to last. One instance outlives scene loads and hears the static events.
 */
#include "screens/CustomOffer.h"

#include <algorithm>
#include <cmath>

#include "fighters/Health.h"
#include "fighters/IDamageable.h"
#include "fighters/IHealthDamageManager.h"
#include "fighters/Target.h"
#include "foundation/AudioManager.h"
#include "foundation/EnumNames.h"
#include "foundation/HeroStoreData.h"
#include "foundation/InputFilter.h"
#include "foundation/LevelManager.h"
#include "foundation/LocalizationLoader.h"
#include "foundation/Online.h"
#include "foundation/PlayerGlobalSettings.h"
#include "foundation/SaveFile.h"
#include "foundation/Settings.h"
#include "foundation/StaticSettings.h"
#include "foundation/TimeManager.h"
#include "match/BotSkins.h"
#include "match/MatchSettings.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/os/Links.h"
#include "progression/BuyHeroBase.h"
#include "progression/ProgressionLinks.h"
#include "progression/SoulsHandler.h"
#include "services/AdsModel.h"
#include "services/AnalyticsController.h"
#include "services/AnalyticsModuleManager.h"
#include "services/PublishReferences.h"

namespace Brawler::Offers {

namespace {

AnalyticsController* Analytics() { return AnalyticsModuleManager::Analytics(); }

// The check is a hook that may be unset; without it the game counts as offline.
bool HasInet() { return Server::Time::TimeManager::hasInet && Server::Time::TimeManager::hasInet(); }

bool InStory() { return Matches::MatchSettings::SessionType() == GameSessionType::StoryMode1; }

// Without a save the answer is Man, so callers need no null check.
HeroType SelectedHero() {
  const SaveFile* save = SaveFile::Instance();
  return save ? save->heroSaveSettings.selectedHero : HeroType::Man;
}

void ClickSound() {
  if (AudioManager* audio = AudioManager::instance) audio->Click();
}

/// The rate answers as the platform's rate dialog numbers them.
enum RateAnswer : int { RateYes = 0, RateNo = 1, RateCancel = 2 };

void LogRateAnswer(RateAnswer answer, AnalyticsController::RateEnum press) {
  if (AnalyticsController* a = Analytics()) {
    a->LogRate(answer);
    a->LogRateScreenButtonPress(press);
  }
}

}  // namespace

// --- The withheld hit -------------------------------------------------------------------------

void MoreChance::SetPlayerHealthForRewardedVideoAd() {
  // The copy held by the button may outlive a later offer: the refill goes to the running one.
  AdsModel::Instance()->ShowVideoForReward([] {
    if (CustomOffer* offer = CustomOffer::instance; offer && offer->IsRunOneMoreOffer())
      offer->moreChanceToPlayer.SetPlayerHealth();
  });
}

// Called when the reward video has been earned. The flag has to be set before the banner closes,
// because closing runs Skip, which reads it to soften the withheld hit. If the fighter's health is
// gone, nothing is refilled and the offer simply closes.
void MoreChance::SetPlayerHealth() {
  if (HealthSystem::Health* health = player.get()) {
    health->SetHealth(health->health + amountHealth);
    revived = true;
  }
  CustomOffer::OnCloseBanner();
}

// --- The rent and the rate ----------------------------------------------------------------------

void RentCharacter::Rent() {
  // Copied into the callback, which runs after the video, when this object may no longer exist.
  const HeroType hero = RentingHero;
  AdsModel::Instance()->ShowVideoForReward(
      [hero] {
        RentCharacter rent;
        rent.RentingHero = hero;
        rent.Set();
      },
      RewardedPlacement::rv_trycharacter_aquaman);
}

// Turns the earned video into a rent: the current hero is remembered, the lent one selected, and a
// match loaded. Without the controller or a save nothing changes.
void RentCharacter::Set() {
  CustomOffer* offer = CustomOffer::instance;
  SaveFile* save = SaveFile::Instance();
  if (!offer || !save) return;
  if (PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance()) {
    profile->isFromPvp = false;
    profile->SaveToDefaultPath();
  }
  // Must come before the next line overwrites the selection; OnEndRent gives back the hero kept
  // here.
  offer->data.lastHero = save->heroSaveSettings.selectedHero;
  save->heroSaveSettings.selectedHero = RentingHero;
  offer->data.isCharacterRenting = true;
  // Written to the file at once, since OnEndRent and IsCharacterRented read the record from there
  // and not from memory.
  CustomOffer::Save(offer->data);
  // Closes the rent banner and sets the time scale back to 1 before the match is loaded.
  offer->Skip();
  Matches::BotSkins::Get().SetRandomBotObject(true);
  StaticSettings::IsThisGameThisBot = true;
  LevelManager::LoadGameWithFader(1, false);
  if (AnalyticsController* a = Analytics()) a->Log_rv_TryCharacter_Aquaman();
  save->Save();
  engine::Log::Info("Offers: " + EnumName(RentingHero) + " is lent for the next match");
}

// Opening the store page already counts as the rating: the record is marked straight away, with no
// answer awaited from the store.
void RateGame::Rate(const std::string& storePage) {
  engine::Links::OpenURL(storePage);
  if (CustomOffer* offer = CustomOffer::instance) offer->SuccessRateCallback();
}

// --- The one-more-chance decision ---------------------------------------------------------------

bool OneMoreChance::GetOneMoreChanse(Targets::Target* damageDealer, Targets::Target* damageTaker, float damage,
                                     const engine::Collision2D* col, float deathForce,
                                     HealthSystem::IHealthDamageManager* hdm, HealthSystem::IDamageable* damageable) {
  // True means the hit is kept back here, to be dealt later by Skip; false leaves it to land as
  // usual.
  const CustomOffer* offer = CustomOffer::instance;
  if (!offer || !offer->useOneMoreChanceForBotLevels) return false;
  if (!damageTaker || damageTaker->type != Targets::TargetType::Player) return false;
  // While the offer holds a fighter's killing hit, that fighter takes nothing more: a second fist or
  // body part striking in the same physics step would otherwise kill it behind the open banner.
  if (offer->IsRunOneMoreOffer()) return offer->moreChanceToPlayer.taker.get() == damageTaker;
  // One chance per last round, outside online rooms. ChangeBooleanRound keeps both round flags.
  if (offer->isUsedChance || Online::InRoom() || !offer->isLastRound) return false;
  // Only a hit that takes health to 0 or below qualifies: at 30 health, 29 damage passes through
  // while 30 is withheld.
  if (damageTaker->TargetHealth() - damage > 0) return false;
  // The hit is held back only where it can land later, and where a dealer who dealt it is still
  // alive: otherwise it lands at once and no offer opens (one decision, here).
  if (!hdm || !damageable) return false;
  // The tutorial's fights keep the player standing by their own floor: nothing to offer there.
  if (hdm->IsTutorial()) return false;
  // A hit without a dealer passes this check, so it can still bring the offer.
  if (damageDealer && damageDealer->TargetHealth() <= 0) return false;
  // Stops the fight behind the banner. The countdown in Update therefore runs on unscaled time,
  // and Skip sets the scale back to 1.
  engine::Time::SetTimeScale(0.0f);
  CustomOffer::OnPlayerDeadRunOffer(damageDealer, damageTaker, damage, col, deathForce, hdm, damageable);
  return true;
}

// --- The offers controller ----------------------------------------------------------------------

void CustomOffer::OnPlayerDeadRunOffer(Targets::Target* dealer, Targets::Target* taker, float damage,
                                       const engine::Collision2D* col, float deathForce,
                                       HealthSystem::IHealthDamageManager* hdm, HealthSystem::IDamageable* damageable) {
  if (instance && instance->useOneMoreChanceForBotLevels)
    playerDeadRunOfferEvent.Invoke(dealer, taker, damage, col, deathForce, hdm, damageable);
}

void CustomOffer::Awake() {
  // The first controller wins. A second one, such as a scene bringing its own copy, removes its
  // whole object before it touches the record, the banners or the buttons.
  if (instance && instance != this) {
    engine::Object::Destroy(gameObject());
    return;
  }
  instance = this;
  engine::Object::DontDestroyOnLoad(gameObject());
  // On the first run there is no file, so the default record is written; the later re-reads then
  // find one.
  if (!hasData) {
    hasData = true;
    if (OfferFiles::Exists())
      Load(data);
    else
      Save(data);
  }
  // The banners start inactive because CloseBanner and Shown take an object's active state as the
  // sign that it is open.
  for (engine::AnimatedLayout* banner : {moreChanceBanner.get(), rateBanner.get(), rentBanner.get()})
    if (banner) banner->gameObject()->SetActive(false);
  appleId = PublishReferences::Get().iOSAppID;
  // These two buttons close through Skip, while the rate banner has its own close, which logs a
  // different answer.
  if (moreChanceClose) moreChanceClose->onClick.SetListener([this] { Skip(); });
  if (rentClose) rentClose->onClick.SetListener([this] { Skip(); });
  if (rateClose) rateClose->onClick.SetListener([this] { CloseRate(); });
  if (rentBuyButton) rentBuyButton->onClick.SetListener([this] { BuyCharacterSouls(); });
}

void CustomOffer::Start() {
  // A duplicate may still get here before its destruction, and a second subscription would run
  // every offer twice.
  if (instance != this || subscribed_) return;
  subscribed_ = true;
  playerDeadRunOfferEvent.Add(this, &CustomOffer::PlayerDeadRunOffer);
  showRateGameOfferEvent.Add(this, &CustomOffer::ShowRateGameOffer);
  showRentCharacterOfferEvent.Add(this, &CustomOffer::RentingCharacter);
  closeBannerEvent.Add(this, &CustomOffer::Skip);
  rentingEndEvent.Add(this, &CustomOffer::OnEndRent);
  // These two listeners are lambdas, so the returned handles are kept; OnDestroy needs them to
  // remove exactly these.
  roundListener_ = Matches::ResultsHandler::onLastRoundEvent.Add([this](bool value) { ChangeBooleanRound(value); });
  sceneListener_ =
      engine::SceneManager::sceneLoaded.Add([this](engine::Scene&, engine::LoadSceneMode) { OnSceneLoaded(); });
}

void CustomOffer::OnDestroy() {
  // A destroyed duplicate must not clear the instance or take away the running controller's
  // subscriptions.
  if (instance != this) return;
  instance = nullptr;
  if (!subscribed_) return;
  for (auto* event : {&showRateGameOfferEvent, &showRentCharacterOfferEvent, &closeBannerEvent, &rentingEndEvent})
    event->RemoveAll(this);
  // Removed apart from the loop above because this event carries the hit's arguments and so has
  // another type.
  playerDeadRunOfferEvent.RemoveAll(this);
  Matches::ResultsHandler::onLastRoundEvent.Remove(roundListener_);
  engine::SceneManager::sceneLoaded.Remove(sceneListener_);
  // A game paused for the offer does not stay paused without it.
  if (IsRunOneMoreOffer_) engine::Time::SetTimeScale(1.0f);
}

void CustomOffer::OnSceneLoaded() {
  // Not saved: a rent test's re-reading of the file brings the saved value back.
  data.isWinMatch = false;
}

void CustomOffer::Update() {
  // A negative declineLeft means that no countdown runs: either no limit is set or the player has
  // already pressed the button.
  if (IsRunOneMoreOffer_ && declineLeft >= 0) {
    // Unscaled, as the offer holds the time scale at 0 and scaled time would never run down.
    declineLeft -= engine::Time::unscaledDeltaTime();
    // Rounded up, so 4.2 seconds left reads 5 and 0 appears only when the time is over.
    if (moreChanceCountdown)
      moreChanceCountdown->setText(std::to_string(static_cast<int>(std::ceil(std::max(0.0f, declineLeft)))));
    if (declineLeft <= 0) {
      engine::Log::Info("Offers: one more chance was not taken; the hit lands");
      Skip();
      return;
    }
  }
  // The back key closes an open offer (and only then: a paused menu's own time scale is left alone).
  // The key is asked first: it is rarely down, and the banners' objects lie apart in memory.
  if (InputFilter::IsEscPressed() && BannerShowing()) Skip();
}

// Switches the text's parent when it has one, so that the frame around the number goes with it;
// otherwise just the text.
void CustomOffer::ShowCountdown(bool show) {
  engine::Text* seconds = moreChanceCountdown.get();
  if (!seconds) return;
  engine::Transform* frame = seconds->transform()->parent();
  (frame ? frame->gameObject() : seconds->gameObject())->SetActive(show);
}

bool CustomOffer::Shown(const engine::AnimatedLayout* banner) { return banner && banner->gameObject()->activeSelf(); }

bool CustomOffer::BannerShowing() const {
  return IsRunOneMoreOffer_ || isRentBanner || isRateBanner || MoreChanceOpen() || RentOpen() || RateOpen();
}

// Grows the banner and gives the button its new action only once the growth is complete, so the
// action cannot be set off by a tap while the banner is still opening. A null button is allowed:
// the rent banner passes none and has its button set up by the ads service.
void CustomOffer::OpenBanner(engine::AnimatedLayout* banner, engine::Button* button,
                             std::function<void()> buttonCallback) {
  if (!banner) return;
  banner->gameObject()->SetActive(true);
  // A shrink left over from CloseBanner would work against the growth, so it is stopped first.
  banner->CancelAnimations();
  // The button may be destroyed during the animation; the reference lets the completion step
  // notice that.
  engine::Ref<engine::Button> ref(button);
  banner->ScaleTo(1.0f, bannersAnimationTime).OnComplete([ref, buttonCallback] {
    if (engine::Button* b = ref.get(); b && buttonCallback) b->onClick.SetListener(buttonCallback);
  });
}

// Shrinks the banner and deactivates it only at the end, so it still counts as active meanwhile. A
// null or inactive banner is ignored, which lets Skip call this without knowing which banner is
// open.
void CustomOffer::CloseBanner(engine::AnimatedLayout* banner) {
  if (!banner || !banner->gameObject()->activeSelf()) return;
  banner->CancelAnimations();
  engine::Ref<engine::AnimatedLayout> ref(banner);
  banner->ScaleTo(0.0f, bannersAnimationTime).OnComplete([ref] {
    if (engine::AnimatedLayout* layout = ref.get()) layout->gameObject()->SetActive(false);
  });
}

// --- One more chance ----------------------------------------------------------------------------

void CustomOffer::ChangeBooleanRound(bool value) {
  // In the story no round counts as the last, which keeps the one-more-chance offer out of it.
  if (InStory()) {
    isLastRound = false;
    return;
  }
  isLastRound = value;
  // A round that is not the last gives the chance back. With the calls false, true, one chance can
  // be used, and it stays used until the next false.
  if (!value) isUsedChance = false;
}

void CustomOffer::PlayerDeadRunOffer(Targets::Target* dealer, Targets::Target* taker, float damage,
                                     const engine::Collision2D* col, float deathForce,
                                     HealthSystem::IHealthDamageManager* hdm, HealthSystem::IDamageable* damageable) {
  // Both conditions were already checked by GetOneMoreChanse; they are repeated because the event
  // can also be raised through OnPlayerDeadRunOffer alone.
  if (isUsedChance || !useOneMoreChanceForBotLevels) return;
  IsRunOneMoreOffer_ = true;
  MoreChance hit;
  hit.player = taker ? taker->GetHealth() : nullptr;
  // The refill that brings the fighter to 100: with 30 health left at the hit, the amount is 70.
  // It is fixed now, before the video, and added to the health later.
  hit.amountHealth = 100.0f - (taker ? taker->TargetHealth() : 0.0f);
  hit.dealer = dealer;
  hit.hadDealer = dealer != nullptr;
  hit.taker = taker;
  hit.damage = damage;
  // The collision is only lent for the length of the call, while the hit may wait many seconds, so
  // its values are copied.
  if (col) {
    engine::Collision2D copy;
    copy.relativeVelocity = col->relativeVelocity;
    copy.contacts = col->contacts;
    // The colliders and bodies may be destroyed before the hit lands. Their pointers are cleared
    // in the copy, leaving the velocity and the contacts' other values for TakeDamage.
    for (auto& contact : copy.contacts) {
      contact.collider = contact.otherCollider = nullptr;
      contact.rigidbody = contact.otherRigidbody = nullptr;
    }
    hit.col = std::move(copy);
  }
  hit.deathForce = deathForce;
  hit.manager = hdm;
  hit.damageable = damageable;
  // This stored copy is the one that SetPlayerHealth marks and Skip lands. The copy in the
  // button's callback serves only to start the video.
  moreChanceToPlayer = hit;
  // A limit of zero or less means no limit, stored as -1 so that Update leaves the countdown
  // alone.
  declineLeft = declineAfterSeconds > 0 ? declineAfterSeconds : -1;
  if (moreChanceCountdown) {
    ShowCountdown(declineLeft > 0);
    moreChanceCountdown->setText(std::to_string(static_cast<int>(std::ceil(std::max(0.0f, declineLeft)))));
  }
  OpenBanner(moreChanceBanner.get(), moreChanceButton.get(), [this, hit]() mutable {
    // The player answers: the banner waits for the video (and for him) from now on.
    declineLeft = -1;
    // The number is hidden together with the stopped countdown, or it would stand still on the
    // screen during the video.
    ShowCountdown(false);
    hit.SetPlayerHealthForRewardedVideoAd();
  });
  // Spent when the offer opens, not when it is accepted, so a declined offer does not return in
  // the same last round.
  isUsedChance = true;
  engine::Log::Info("Offers: a killing hit of " + std::to_string(static_cast<int>(damage)) +
                    " is held back for one more chance");
}

// The common exit from every banner: the close buttons, the back key, the timeout, a finished
// video and a purchase all lead here. Each part acts only if its banner or flag is up, so calling
// it with nothing open just sets the time scale to 1 and stops this component's coroutines.
void CustomOffer::Skip() {
  engine::Time::SetTimeScale(1.0f);
  CloseBanner(moreChanceBanner.get());
  if (isRateBanner) {
    CloseBanner(rateBanner.get());
    isRateBanner = false;
    // Leaving an open rate banner this way is logged as No; its own close button logs Cancel
    // through CloseRate.
    LogRateAnswer(RateNo, AnalyticsController::RateEnum::No);
  }
  if (isRentBanner) {
    CloseBanner(rentBanner.get());
    isRentBanner = false;
  }
  if (IsRunOneMoreOffer_) {
    MoreChance& hit = moreChanceToPlayer;
    HealthSystem::IHealthDamageManager* manager = hit.manager.get();
    HealthSystem::IDamageable* damageable = hit.damageable.get();
    Targets::Target* taker = hit.taker.get();
    // The references are asked again because the fighter or its damage objects may have been
    // destroyed during the wait; the hit is then dropped and the offer still ends.
    if (taker && hit.damage > 0 && damageable && manager) {
      // After a revive the damage is capped one point below the current health: at 100 health a
      // hit of 150 becomes min(150, 99) = 99 and leaves 1.
      float damage = hit.damage;
      // After the video the hit leaves the fighter standing, however hard it was.
      if (hit.revived) damage = std::min(damage, std::max(0.0f, taker->TargetHealth() - 1.0f));
      // At 1 health or less the cap comes to 0, and no damage call is made.
      if (damage > 0) {
        manager->UpdateDamageAmount(hit.hadDealer ? hit.dealer.get() : nullptr, taker, damage);
        damageable->TakeDamage(damage, hit.col ? &*hit.col : nullptr, hit.deathForce);
      }
      engine::Log::Info("Offers: the held-back hit lands (" + std::to_string(static_cast<int>(damage)) + ")" +
                        (hit.revived ? " after the revive" : ""));
    }
    // Cleared only after the hit has landed, since the local name refers to this very object and
    // its fields would be emptied with it.
    moreChanceToPlayer = MoreChance{};
    IsRunOneMoreOffer_ = false;
    declineLeft = -1;
  }
  StopAllCoroutines();
}

// --- Counting and the rent and rate decision ----------------------------------------------------

void CustomOffer::LoosesCounting(bool isLoose) {
  // Matches of other session types leave both the game count and the results untouched.
  if (Matches::MatchSettings::SessionType() != GameSessionType::PVEOneVSOne) return;
  // The game count grows only with internet, whereas the result below is counted either way.
  // ShowRentAndRate needs the count above 0, so offline matches counted here do not open the way
  // to an offer by themselves.
  if (hasData && HasInet()) {
    data.games += 1;
    Save(data);
  }
  CountResult(data, isLoose);
  Save(data);
}

bool CustomOffer::RentPossible() const {
  // Replaces the record in memory with the file's, even though the method is const, so whatever
  // was not saved is lost. A rent already running or the hero already selected rules out another.
  data = OfferFiles::Load();
  return !data.isCharacterRenting && SelectedHero() != typeToRent;
}

void CustomOffer::ShowRentAndRate() {
  if (Online::InRoom() || !hasData || data.games <= 0 || !HasInet()) return;
  // Asked before the decision on purpose: it re-reads the record that the decision then works on.
  const bool rentPossible = RentPossible();
  PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  // A local copy for the decision to work with; it goes back to the profile only when a change is
  // reported.
  bool profileRate = profile && profile->rateFirstTimeShowed;
  const OfferDecision decision = DecideRentAndRate(data, Counts(), rentPossible, profileRate);
  if (decision.profileChanged && profile) {
    profile->rateFirstTimeShowed = profileRate;
    profile->SaveToDefaultPath();
  }
  // Saved before a banner opens, because the rent methods read the record from the file again and
  // would lose the decision's changes.
  if (decision.recordChanged) Save(data);
  if (decision.choice == OfferChoice::Rent) OnShowRentCharacterOffer();
  if (decision.choice == OfferChoice::Rate) OnShowRateGameOffer();
}

// Asks whether a rent would be offered without offering it. The decision works on a copy and a
// local flag, so neither the record nor the profile changes.
bool CustomOffer::IsRentOffer() const {
  if (Online::InRoom() || !hasData || data.games <= 0 || !HasInet() || !RentPossible()) return false;
  OfferAsset copy = data;
  bool profileRate = true;
  // Together with the profile flag set to true, this presents the rating as already dealt with, so
  // that it does not stand in the way of the rent.
  copy.isRated = true;
  return DecideRentAndRate(copy, Counts(), true, profileRate).choice == OfferChoice::Rent;
}

// The matching trial for the rating: the rent is passed as impossible, and the copies keep the
// real record and profile as they were.
bool CustomOffer::IsRateUsOffer() const {
  if (Online::InRoom() || !hasData || data.games <= 0 || !HasInet()) return false;
  OfferAsset copy = data;
  const PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  bool profileRate = profile && profile->rateFirstTimeShowed;
  return DecideRentAndRate(copy, Counts(), false, profileRate).choice == OfferChoice::Rate;
}

bool CustomOffer::IsAnyOffersInThisGameOver() const {
  if (Online::InRoom()) return false;
  // Each offer is tried on its own, so true says that one of them could come, not which one
  // ShowRentAndRate would choose.
  return IsRentOffer() || IsRateUsOffer();
}

// --- The rent -----------------------------------------------------------------------------------

void CustomOffer::RentingCharacter() {
  const SaveFile* save = SaveFile::Instance();
  // A hero the player already owns is not lent, and neither the story nor an online room shows the
  // offer.
  if (!save || save->heroSaveSettings.IsUnlocked(typeToRent) || InStory() || Online::InRoom()) return;
  isRentBanner = true;
  if (AnalyticsController* a = Analytics()) a->Log_ShowButton_rv_TryCharacter_Aquaman();
  OpenBanner(rentBanner.get(), nullptr, nullptr);
  if (rentPrice)
    if (const HeroCard* card = Matches::MatchSettings::GameSettings().heroStoreData.Find(typeToRent))
      rentPrice->setText(std::to_string(card->_priceSouls()));
  // The callbacks below may run after the button is gone, so they hold a reference that can turn
  // null, and the hero by value.
  engine::Ref<engine::Button> button(rentButton.get());
  const HeroType hero = typeToRent;
  // The service receives three actions: start the rent, make the button dead, and hide it.
  AdsModel::Instance()->adsService->SetupButton(
      rentButton.get(), RentPlacement,
      [hero] {
        RentCharacter rent;
        rent.RentingHero = hero;
        rent.Rent();
      },
      [button] {
        if (engine::Button* b = button.get()) {
          b->setInteractable(false);
          b->onClick.RemoveAllListeners();
        }
      },
      [button] {
        if (engine::Button* b = button.get()) b->gameObject()->SetActive(false);
      },
      this);
}

bool CustomOffer::IsCharacterRented() const {
  data = OfferFiles::Load();
  return data.isCharacterRenting;
}

void CustomOffer::OnRentingEnd() { rentingEndEvent.Invoke(); }

// Ends a rent by selecting the remembered hero again. A second call does nothing: the first has
// saved the record with no rent and no remembered hero.
void CustomOffer::OnEndRent() {
  isRentBanner = false;
  if (!hasData) return;
  // Read again from the file, where Set saved the rent before the match was loaded.
  data = OfferFiles::Load();
  // Without a running rent and a remembered hero the selection stays as it is; otherwise None
  // could become the selected hero.
  if (data.lastHero == HeroType::None || !data.isCharacterRenting) return;
  SaveFile* save = SaveFile::Instance();
  if (!save) return;
  save->heroSaveSettings.selectedHero = data.lastHero;
  data.isCharacterRenting = false;
  data.lastHero = HeroType::None;
  Save(data);
  save->Save();
  engine::Log::Info("Offers: the lent hero goes back; " + EnumName(save->heroSaveSettings.selectedHero) +
                    " is selected again");
}

void CustomOffer::BuyCharacterSouls() {
  const HeroCard* card = Matches::MatchSettings::GameSettings().heroStoreData.Find(typeToRent);
  PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  SaveFile* save = SaveFile::Instance();
  if (!card || !profile || !save) return;
  const int price = card->_priceSouls();
  if (price <= 0) {
    // A card without a souls price is no souls purchase: the hero is never given away.
    engine::Log::Warning("Offers: " + EnumName(typeToRent) + " has no souls price; nothing is bought");
    return;
  }
  // A balance equal to the price is enough: 300 souls buy a hero at 300, while 299 lead to the
  // bank banner and leave everything unchanged.
  if (profile->souls < price) {
    if (AudioManager* audio = AudioManager::instance) audio->NoSouls();
    if (ProgressionLinks::miniBank) ProgressionLinks::miniBank->OpenBanner();
    return;
  }
  ClickSound();
  if (ProgressionLinks::roulette) ProgressionLinks::roulette->OnPurchaseCharacter();
  // The price goes through one branch only: to the scene's souls handler when there is one,
  // otherwise straight off the profile, which is then saved here.
  if (SoulsHandler* souls = engine::FindObjectOfType<SoulsHandler>()) {
    souls->AddSoulsAnimation(-price, true);
    souls->SetSoulsText();
  } else {
    profile->souls -= price;
    profile->SaveToDefaultPath();
  }
  HeroSaveSettings& heroes = save->heroSaveSettings;
  // Keeps the hero from being listed twice if it was unlocked by another route.
  if (std::find(heroes.unlockedHeroes.begin(), heroes.unlockedHeroes.end(), typeToRent) == heroes.unlockedHeroes.end())
    heroes.unlockedHeroes.push_back(typeToRent);
  heroes.selectedHero = typeToRent;
  save->Save();
  save->Load();
  if (AnalyticsController* a = Analytics())
    a->LogGetCharacter(AnalyticsController::CharacterSource::Souls, EnumName(typeToRent));
  AddSkinBoughtStat(typeToRent);
  // Closes the rent banner, as the hero no longer needs to be lent.
  Skip();
}

// --- The rate -----------------------------------------------------------------------------------

void CustomOffer::ShowRateGameOffer() {
  // Only this entry refuses the story; ShowRateGameOfferStory, called directly, shows the banner
  // there as well.
  if (InStory()) return;
  ShowRateGameOfferStory();
}

void CustomOffer::ShowRateGameOfferStory() {
  // Once the record says rated, the player is not asked again.
  if (data.isRated) return;
  isRateBanner = true;
  if (AnalyticsController* a = Analytics()) a->LogRateScreenViewed();
  // The texts, the app id and the page are gathered now and travel inside the button's callback,
  // which runs only on a later press.
  RateGame rate{title, message, positiveBtnText, neutralBtnText, negativeBtnText, appleId};
  const std::string page = StorePage();
  OpenBanner(rateBanner.get(), rateButton.get(), [rate, page]() mutable { rate.Rate(page); });
}

void CustomOffer::SuccessRateCallback() {
  // Saved before anything else, so the answer outlasts a game closed while the store page is in
  // front.
  data.isRated = true;
  Save(data);
  LogRateAnswer(RateYes, AnalyticsController::RateEnum::Yes);
  CloseBanner(rateBanner.get());
  // With the flag down, a later Skip does not log a No on top of this Yes.
  isRateBanner = false;
  StopAllCoroutines();
}

void CustomOffer::CloseRate() {
  // Lowered here so that a Skip during the shrink does not log a second answer. The record stays
  // unrated, so the offer may come again.
  isRateBanner = false;
  LogRateAnswer(RateCancel, AnalyticsController::RateEnum::Cansel);
  CloseBanner(rateBanner.get());
  StopAllCoroutines();
}

OfferAsset& CustomOffer::Save(OfferAsset& record) { return OfferFiles::Save(record); }

OfferAsset& CustomOffer::Load(OfferAsset& record) {
  record = OfferFiles::Load();
  return record;
}

}  // namespace Brawler::Offers
