/*
 * Turns the carousel's centred index into the store's visible state: the name plate, the buttons,
 * the saved hero selection and the start button's action. Construct hands over the services, Awake
 * subscribes to their events, and OnIndexChanged does the work for a new card, ending in
 * PlayButtonSetup when the hero is owned. The hero list maps an index to a hero, and CardOf maps
 * that hero to its card in the settings. Construct has to run before Awake, because Subscribe does
 * nothing while the three event sources are null.
 */
#include "ui/HeroStore.h"

#include <algorithm>
#include <cmath>

#include "foundation/AudioManager.h"
#include "foundation/EnumNames.h"
#include "foundation/PlayerGlobalSettings.h"
#include "foundation/SaveFile.h"
#include "platform/ui/RectTransform.h"
#include "services/AnalyticsController.h"
#include "services/AnalyticsModuleManager.h"
#include "ui/Menu.h"

namespace Brawler {

void HeroStore::Construct(Settings* settingsIn, StoreSettings* storeSettingsIn, IScrollIndexEvent* indexEvent,
                          IScrollCreatedEvent* createdEvent, ISwitcher* switcherIn,
                          IButtonPositionController* positionIn, IButtonOnClickSetuper* clickIn,
                          IButtonViewSetuper* priceViewIn, IOnHeroScrollSelectedEventInvoker* selectedIn,
                          HeroUnlocker* /*made so that it listens*/, Matches::ISessionLoader* loader,
                          ILogoHandler* logoIn, IHeroUnlockEvent* unlockIn) {
  settings = settingsIn;
  storeSettings = storeSettingsIn;
  scrollIndexEvent = indexEvent;
  scrollCreatedEvent = createdEvent;
  switcher = switcherIn;
  positionController = positionIn;
  clickSetuper = clickIn;
  priceView = priceViewIn;
  selectedInvoker = selectedIn;
  sessionLoader = loader;
  logoHandler = logoIn;
  unlockEvent = unlockIn;
}

void HeroStore::Awake() {
  Subscribe();
  // The menu puts the game's plate back when it closes the store.
  if (Menu* menu = Menu::Find(); menu && !menu->logoBackHandler)
    menu->logoBackHandler = dynamic_cast<ILogoBackHandler*>(logoHandler);
}

// The flag keeps the handlers from being added twice. With no source at all it stays false, so a
// later call can still subscribe.
void HeroStore::Subscribe() {
  if (subscribed || (!scrollIndexEvent && !scrollCreatedEvent && !unlockEvent)) return;
  if (scrollIndexEvent)
    indexSubscription = scrollIndexEvent->OnIndexChangeEvent().Add([this](int i) { OnIndexChanged(i); });
  // The list has to arrive before an index can count, since OnIndexChanged ignores indexes while
  // the list is empty.
  if (scrollCreatedEvent)
    listSubscription =
        scrollCreatedEvent->OnScrollCreatedEvent().Add([this](const std::vector<HeroType>& h) { SetList(h); });
  if (unlockEvent)
    unlockSubscription = unlockEvent->OnUnlockHeroEvent().Add([this](HeroType) {
      PlayButtonSetup();
      if (view) view->UpdateContents();  // the card shows itself owned
    });
  subscribed = true;
}

// Needs the source pointers, so Dispose calls it before clearing them; the later call from
// OnDestroy then returns at the flag.
void HeroStore::Unsubscribe() {
  if (!subscribed) return;
  if (scrollIndexEvent) scrollIndexEvent->OnIndexChangeEvent().Remove(indexSubscription);
  if (scrollCreatedEvent) scrollCreatedEvent->OnScrollCreatedEvent().Remove(listSubscription);
  if (unlockEvent) unlockEvent->OnUnlockHeroEvent().Remove(unlockSubscription);
  subscribed = false;
}

void HeroStore::Start() {
  if (SaveFile* save = SaveFile::Instance()) save->Load();
}

// The scroll position is fractional and is rounded to the nearest card, so 1.6 gives index 2.
void HeroStore::OnEnable() {
  // The panel shows the card in the centre when it opens (a repeat of the last card changes nothing).
  if (scroll) OnIndexChanged(static_cast<int>(std::nearbyint(scroll->currentScrollPosition)));
}

void HeroStore::OnDestroy() { Unsubscribe(); }

void HeroStore::Dispose() {
  Unsubscribe();
  scrollIndexEvent = nullptr;
  scrollCreatedEvent = nullptr;
  unlockEvent = nullptr;
  switcher = nullptr;
  positionController = nullptr;
  clickSetuper = nullptr;
  priceView = nullptr;
  selectedInvoker = nullptr;
  sessionLoader = nullptr;
  logoHandler = nullptr;
  storeSettings = nullptr;
}

void HeroStore::SetList(const std::vector<HeroType>& heroes) { heroTypes = heroes; }

// Returns a pointer into the settings' own list, not a copy; null when the settings are missing or
// the hero has no card.
const HeroCard* HeroStore::CardOf(HeroType hero) const {
  if (!settings) return nullptr;
  for (const HeroCard& card : settings->heroStoreData.heroes)
    if (card.hero == hero) return &card;
  return nullptr;
}

// The index is -1 until a first card settles, and a shorter list can leave it past the end; both
// give null.
const HeroCard* HeroStore::Centred() const {
  if (prevIndex < 0 || prevIndex >= static_cast<int>(heroTypes.size())) return nullptr;
  return CardOf(heroTypes[static_cast<size_t>(prevIndex)]);
}

bool HeroStore::CentredUnlocked() const {
  const HeroCard* card = Centred();
  const SaveFile* save = SaveFile::Instance();
  return card && save && save->heroSaveSettings.IsUnlocked(card->hero);
}

void HeroStore::OnIndexChanged(int index) {
  if (heroTypes.empty()) return;
  // An index outside the list falls back to the first card: with five heroes, both 5 and -1 become
  // 0.
  if (index < 0 || index >= static_cast<int>(heroTypes.size())) index = 0;
  if (index == prevIndex) return;
  // Recorded before the card lookup, so a hero without a card still counts as centred and Centred
  // then returns null.
  prevIndex = index;
  if (AudioManager* audio = AudioManager::instance) audio->Scrolling();
  const HeroCard* card = CardOf(heroTypes[static_cast<size_t>(index)]);
  if (!card) return;
  SaveFile* save = SaveFile::Instance();
  const bool unlocked = save && save->heroSaveSettings.IsUnlocked(card->hero);
  if (switcher) switcher->SwitchButtonsInStore(card->buyingType, unlocked);
  if (logoHandler) logoHandler->SetName(*card);
  if (unlocked) {
    if (auto* onUnlock = dynamic_cast<IButtonViewOnUnlock*>(priceView))
      onUnlock->SetupButtonViewOnUnlock(card->buyingType);
    // Writes the save only when the selection changes. This comes before PlayButtonSetup, which
    // reports the selected hero from the save. The save can't be null here, because unlocked is
    // true only with one.
    if (save->heroSaveSettings.selectedHero != card->hero) {
      save->heroSaveSettings.selectedHero = card->hero;
      save->Save();
    }
    PlayButtonSetup();
  } else {
    // A hero not yet owned leaves the saved selection alone; the purchase buttons are placed and
    // bound to this hero instead.
    if (positionController) positionController->ChangePosition(card->buyingType);
    if (clickSetuper) clickSetuper->Setup(card->buyingType, card->hero);
  }
  if (priceView) priceView->SetupButtonView(*card);
  if (selectedInvoker) selectedInvoker->OnHeroScrollSelectedInvoke(card->hero);
}

void HeroStore::PlayButtonSetup() {
  if (!storeSettings) return;
  engine::Button* play = storeSettings->play.get();
  engine::Button* choose = storeSettings->Choose.get();
  // Does nothing for a null button or one whose transform is not a RectTransform.
  auto place = [](engine::Button* b, engine::Vector2 position) {
    if (auto* rt = b ? dynamic_cast<engine::RectTransform*>(b->gameObject()->transform()) : nullptr)
      rt->setAnchoredPosition(position);
  };
  // A local copy lets the click handlers capture the loader itself rather than this store.
  Matches::ISessionLoader* loader = sessionLoader;
  const PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  using Analytics = AnalyticsController;
  if (profile && profile->customMenu == 2) {
    // The guided menu's store step: the start button starts the tutorial session.
    if (play) play->gameObject()->SetActive(true);
    if (choose) choose->gameObject()->SetActive(false);
    if (play)
      play->onClick.SetListener([loader] {
        if (loader) loader->LoadSession(GameSessionType::Tutorial);
      });
    place(play, {0, -220});
    if (Analytics* a = AnalyticsModuleManager::Analytics()) a->LogTutorialSteps(Analytics::TutorialSteps::Press_Start);
    // Returns before the save is read, so the saved session type has no say during this step.
    return;
  }
  const SaveFile* save = SaveFile::Instance();
  // Without a save the button starts PVEOneVSOne.
  const GameSessionType type = save ? save->sessionSettings.sessionType : GameSessionType::PVEOneVSOne;
  const bool story = type == GameSessionType::StoryMode1;
  // Exactly one of the two buttons is active: StoryMode1 shows Choose, and every other type shows
  // play, both at the same position.
  if (play) play->gameObject()->SetActive(!story);
  if (choose) choose->gameObject()->SetActive(story);
  engine::Button* shown = story ? choose : play;
  if (shown) {
    // The type is captured by value, so a session type changed later reaches the button only when
    // this method runs again.
    shown->onClick.SetListener([loader, type] {
      if (loader) loader->LoadSession(type);
    });
    place(shown, {0, -325});
  }
  if (Analytics* a = AnalyticsModuleManager::Analytics())
    if (save) a->LogChooseCharacter(EnumName(save->heroSaveSettings.selectedHero));
}

}  // namespace Brawler
