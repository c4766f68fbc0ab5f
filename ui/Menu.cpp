/*
 * Runs the main menu: Awake wires the buttons, a start routine counts the visit and records the
 * first-play date, and Update answers Escape and the state of the connection. Opening the store
 * from a mode button writes the session type to the save file, and Play reads it back from there.
 * The store and the story ladder share one back button, whose listener is replaced when either
 * takes it over. The guided step, customMenu, gates much of this: low steps block closing, and
 * steps from 5 on bring in the connection checks.
 */
#include "ui/Menu.h"

#include <cmath>
#include <cstdint>

#include "foundation/AudioManager.h"
#include "foundation/PlayerGlobalSettings.h"
#include "foundation/SaveFile.h"
#include "foundation/Settings.h"
#include "match/MatchSettings.h"
#include "platform/core/DateTime.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "services/AdsModel.h"
#include "services/AnalyticsController.h"
#include "services/AnalyticsModuleManager.h"
#include "ui/CustomMenuManager.h"
#include "ui/GameSettingsMenu.h"
#include "ui/InputFilter.h"
#include "ui/OnlineLogin.h"
#include "ui/ScrollView.h"
#include "ui/ShopAutoScroller.h"

namespace Brawler {

namespace {
using Analytics = AnalyticsController;

void LobbyPress(Analytics::Lobby_Button button) {
  if (Analytics* a = AnalyticsModuleManager::Analytics())
    a->LogLobbyPress(button, false, Analytics::SurpriseType::None);
}

void MenuSound() {
  if (AudioManager* audio = AudioManager::instance) audio->MenuAndSettingsButtonAudio();
}
}  // namespace

Menu* Menu::Find() { return engine::FindObjectOfType<Menu>(); }

// Fills each hook only while it is empty, so a callback set earlier is kept. The default hooks
// look their target up at each call instead of holding a pointer to it.
void Menu::Awake() {
  // The hero carousel answers where its cards are and takes the scrolls.
  if (!scrollTo)
    scrollTo = [](int index) {
      if (auto* c = engine::FindObjectOfType<ScrollPositionController>(true)) c->SetScrollPosition(index);
    };
  if (!cardIndexOf)
    cardIndexOf = [](HeroType hero) {
      auto* view = engine::FindObjectOfType<ScrollView>(true);
      // The -1 tells ChooseScrollIndex that there is no card to scroll to, so it goes on to its
      // next choice.
      return view ? view->IndexOf(hero) : -1;
    };
  if (!cardCount)
    cardCount = [] {
      auto* view = engine::FindObjectOfType<ScrollView>(true);
      return view ? static_cast<int>(view->cellData.size()) : 0;
    };
  if (!findAffordable)
    findAffordable = [](int points, int souls) {
      return ShopAutoScroller::FindIndex(points, souls, Matches::MatchSettings::GameSettings());
    };
  // The side buttons take their places in the side-panel controller's slide list.
  if (!gameMenu) gameMenu = GameSettingsMenu::Find();
  if (GameSettingsMenu* side = gameMenu.get()) {
    side->SetButtonProps();
    // Slot 0 is the settings button, 1 to 3 are the further side buttons and 4 is the store's back
    // button. A shorter list gives null for the slots it lacks, and Slide moves nothing for such a
    // handler.
    auto element = [side](size_t i) { return i < side->buttonsToHide.size() ? side->buttonsToHide[i].get() : nullptr; };
    SettingsMenu.SetSettings(element(0), side);
    for (size_t i = 0; i < 3; ++i) buttons[i].SetSettings(element(i + 1), side);
    characterStoreBackButton.SetSettings(element(4), side);
  }
  // The store's back button starts away (at once: the menu never opens with two buttons in one
  // place); the mode buttons open the store for their kind of session.
  if (storeBackObject) storeBackObject->SetActive(true);
  characterStoreBackButton.SlideOut();
  if (engine::AnimatedLayout* back = characterStoreBackButton.sButton.get()) back->CancelAnimations(true);
  for (GetSessionEnum* mode : engine::FindObjectsOfType<GetSessionEnum>()) {
    engine::Button* button = mode->gameObject()->GetComponent<engine::Button>();
    if (!button) continue;
    // The listener keeps a Ref and asks it again at the press, so a mode component that is gone by
    // then is skipped.
    engine::Ref<GetSessionEnum> ref(mode);
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([this, ref] {
      if (GetSessionEnum* m = ref.get()) OpenStore(m);
    });
  }
  if (settingsButton) {
    settingsButton->onClick.RemoveAllListeners();
    settingsButton->onClick.AddListener([this] {
      if (openSettings) openSettings();
    });
  }
  if (playButton) {
    playButton->onClick.RemoveAllListeners();
    playButton->onClick.AddListener([this] { Play(); });
  }
  // The daily bonus button opens the daily gift's banner; the banner's back button closes it.
  if (engine::Button* bonus = bonusButton ? bonusButton->GetComponent<engine::Button>() : nullptr)
    bonus->onClick.SetListener([this] { EveryDayBonus(); });
  if (engine::GameObject* back = everydayBonusBackButton.animator.get())
    if (engine::Button* button = back->GetComponent<engine::Button>())
      button->onClick.SetListener([this] { EveryBonusBack(); });
  // Switched off directly, because DeactivateStore returns at once while isActive is still false.
  if (storeHandler.storeHolder) storeHandler.storeHolder->SetActive(false);
}

void Menu::Start() { StartCoroutine(StartRoutine()); }

// The visit count is raised before ScrollPosition because the choice of card reads it: a stored
// count of 2 becomes 3 here, so this visit may scroll to an affordable hero.
engine::Routine Menu::StartRoutine() {
  PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  if (profile) {
    ++profile->EnteringInMenuCount;
    profile->SaveToDefaultPath();
  }
  if (AdsModel* ads = AdsModel::Instance()) ads->ShowBannerAndHideOthers(BannerPlace::MainMenu, false);
  if (profile && profile->tutorialsFinished == 1)
    if (Analytics* a = AnalyticsModuleManager::Analytics()) a->LogTutorialSteps(Analytics::TutorialSteps::Lobby);
  if (profile && (profile->noAds || profile->customMenu < 5)) HideNoadsButton();
  ScrollPosition();
  if (profile && !profile->firstPlayDateSaved) {
    // Online, the clock is asked once the internet flag is on; offline the device's UTC clock serves
    // at once. The date is written at once, so a quit before the next save does not lose it.
    if (Server::Time::TimeManager::hasInet && Server::Time::TimeManager::hasInet())
      co_await engine::Until([this] { return timeManager.IsLoginIn(); });
    // The callback fetches the profile again, since the answer may come after it was replaced. The
    // flag is set together with the date, so if no answer comes it stays false and the next visit
    // asks again.
    Server::Time::TimeManager().ServerTime([](engine::DateTime time) {
      PlayerGlobalSettings* p = PlayerGlobalSettings::Instance();
      if (!p) return;
      p->firstPlayDateSaved = true;
      p->firstPlay = time;
      p->SaveToDefaultPath();
    });
  }
  co_await engine::NextFrame();
  // The waits above may outlive the profile, so the old pointer is compared with the current
  // instance before it is read.
  if (profile && PlayerGlobalSettings::Instance() == profile && profile->customMenu == 3)
    if (Analytics* a = AnalyticsModuleManager::Analytics()) a->LogTutorialSteps(Analytics::TutorialSteps::SeconLobby);
}

// Escape goes to the store first, along with a story banner open over it, and to the daily bonus
// only while the store is closed. WaitDayly raises isDaylyBannerActive two seconds after the bonus
// opens, so Escape does not cut its opening short.
void Menu::Update() {
  if (InputFilter::IsEscPressed()) {
    const bool storyOpen = IsStoryBannerOpen();
    if (IsStoreActive() && !storyOpen) {
      CharStoreBack();
    } else if (IsStoreActive() && storyOpen) {
      CharStoreBack();
      storyBannerHandler->Close();
    } else if (isDaylyBannerActive) {
      EveryBonusBack();
    }
  }
  CheckForButtons();
  // Checked each frame so that the button also goes when noAds turns true in the middle of a
  // visit.
  if (PlayerGlobalSettings* p = PlayerGlobalSettings::Instance(); p && p->noAds) HideNoadsButton();
}

void Menu::OnDestroy() {}

// Does nothing before guided step 5 or without a profile. An unset hasInet counts as offline, here
// and in the other connection checks.
void Menu::CheckForButtons() {
  PlayerGlobalSettings* p = PlayerGlobalSettings::Instance();
  if (!p || p->customMenu < 5) return;
  const bool online = Server::Time::TimeManager::hasInet && Server::Time::TimeManager::hasInet();
  // Offline the online fight and the leagues wait for the connection: their buttons are inert (the
  // gift corner says what plays meanwhile), and a ladder left open closes with the no-internet window.
  if (OnlineLogin* gate = OnlineLogin::instance) gate->SetMpButton(online);
  if (storyButton) storyButton->setInteractable(online);
  if (!online && IsStoryBannerOpen()) {
    storyBannerHandler->Close();
    if (GameSettingsMenu* side = GameSettingsMenu::Find()) side->OpenNoInternet();
  }
}

void Menu::SlideStoreBack(bool in) {
  if (in) {
    SettingsMenu.SlideOut();
    characterStoreBackButton.SlideIn();
  } else {
    SettingsMenu.SlideIn();
    characterStoreBackButton.SlideOut();
  }
}

// The old listeners must go first: with both handlers attached, one press would run the store's
// closing and the ladder's closing together.
void Menu::SetStoreBackHandler(void (Menu::*handler)()) {
  if (!StoreBack) return;
  StoreBack->onClick.RemoveAllListeners();
  StoreBack->onClick.AddListener([this, handler] { (this->*handler)(); });
}

// The session type is saved before the check for an open store. Pressing another mode while the
// store is open therefore still changes what Play starts: after PVEOneVSOne, a press on
// PVPOneVSOne makes Play load the latter.
void Menu::OpenStore(GetSessionEnum* sessionEnumGetter) {
  if (!sessionEnumGetter) return;
  const GameSessionType type = sessionEnumGetter->sessionType;
  if (SaveFile* save = SaveFile::Instance()) {
    save->sessionSettings.sessionType = type;
    save->Save();
  }
  MenuSound();
  SlideStoreBack(true);
  switch (type) {
    case GameSessionType::PVPOneVSOne:
      buttonFriend.PressButtonAnimation();
      LobbyPress(Analytics::Lobby_Button::PvP_Mode);
      break;
    case GameSessionType::PVEOneVSOne:
      buttonBot.PressButtonAnimation();
      LobbyPress(Analytics::Lobby_Button::Free_Fight);
      break;
    case GameSessionType::StoryMode1:
      if (Analytics* a = AnalyticsModuleManager::Analytics()) a->StoryPlayPressed();
      LobbyPress(Analytics::Lobby_Button::Play);
      break;
    case GameSessionType::PVEDeathmatch:
      buttonBot.PressButtonAnimation();
      break;
    default:
      break;
  }
  // With the store already open, the carousel stays where the player left it and the back button
  // keeps its handler.
  if (IsStoreActive()) return;
  storeHandler.ActivateStore();
  ScrollPosition();
  SetStoreBackHandler(&Menu::CharStoreBack);
  // The guided menu's store lesson locks the store's other buttons.
  if (const PlayerGlobalSettings* p = PlayerGlobalSettings::Instance(); p && p->customMenu == 2)
    if (CustomMenu::CustomMenuManager* guide = CustomMenu::CustomMenuManager::Find()) guide->TurnForShopOn();
}

// Opens the store without writing a session type, so Play starts the kind saved before. Index 1
// presses the bot button, index 2 the friend button, and 2 is refused offline; other values open
// the store without a button press.
void Menu::CharStore(int index) {
  const bool online = Server::Time::TimeManager::hasInet && Server::Time::TimeManager::hasInet();
  if (index == 2 && !online) return;
  if (IsStoreActive()) return;
  MenuSound();
  SlideStoreBack(true);
  if (index == 1) buttonBot.PressButtonAnimation();
  if (index == 2) buttonFriend.PressButtonAnimation();
  storeHandler.ActivateStore();
  ScrollPosition();
  SetStoreBackHandler(&Menu::CharStoreBack);
}

// Reached from the back button, from Escape and from CloseStoryBanner. Below guided step 4 it
// returns at once, which keeps the player in the store for the lesson; a missing profile does not
// block it.
void Menu::CharStoreBack() {
  PlayerGlobalSettings* p = PlayerGlobalSettings::Instance();
  if (p && p->customMenu < 4) return;
  if (IsStoreActive()) {
    if (AudioManager* audio = AudioManager::instance) audio->BackButton();
    storeHandler.DeactivateStore();
    SlideStoreBack(false);
    if (logoBackHandler) logoBackHandler->SetLogo();
    return;
  }
  // The back button served the story ladder.
  if (!SettingsMenu.isOnPressPos()) SettingsMenu.SlideIn();
  if (characterStoreBackButton.isOnPressPos()) characterStoreBackButton.SlideOut();
}

// The ladder borrows the store's back button. CharStoreBack is attached again the next time the
// store goes from closed to open.
void Menu::SetupStoryBannerBackButton() {
  SlideStoreBack(true);
  SetStoreBackHandler(&Menu::CloseStoryBanner);
}

// The ladder closes first; CharStoreBack then closes the store if it is open, or else slides the
// settings button back into place.
void Menu::CloseStoryBanner() {
  if (IsStoryBannerOpen()) storyBannerHandler->Close();
  CharStoreBack();
}

// Without a save file the kind falls back to PVEOneVSOne. An injected session loader comes before
// the menu's own one.
void Menu::Play() {
  const SaveFile* save = SaveFile::Instance();
  const GameSessionType type = save ? save->sessionSettings.sessionType : GameSessionType::PVEOneVSOne;
  Matches::ISessionLoader* loader = sessionLoader ? sessionLoader : &ownSessions_;
  loader->LoadSession(type);
}

void Menu::SlideSideButtons(bool in) {
  // While the store is open its back button holds the settings button's place, so sliding the
  // settings button in would put two buttons on one spot.
  if (!IsStoreActive()) {
    if (in)
      SettingsMenu.SlideIn();
    else
      SettingsMenu.SlideOut();
  }
  for (SideButtonsAnimatorHandler& button : buttons) {
    if (in)
      button.SlideIn();
    else
      button.SlideOut();
  }
}

void Menu::SlideSideButtonsAround(bool in) {
  // This has to be a reference, because the slide records the new position in the handler itself
  // and a copy would lose it.
  SideButtonsAnimatorHandler& first = IsStoreActive() ? characterStoreBackButton : SettingsMenu;
  if (in)
    first.SlideIn();
  else
    first.SlideOut();
  for (SideButtonsAnimatorHandler& button : buttons) {
    if (in)
      button.SlideIn();
    else
      button.SlideOut();
  }
}

// The connection is required only from step 5 on, so the guide's gift opens offline too. A missing
// profile is taken as step 5 and needs the connection.
void Menu::EveryDayBonus() {
  PlayerGlobalSettings* p = PlayerGlobalSettings::Instance();
  const int customMenu = p ? p->customMenu : 5;
  const bool online = Server::Time::TimeManager::hasInet && Server::Time::TimeManager::hasInet();
  if (customMenu > 4 && !online) {
    if (GameSettingsMenu* side = GameSettingsMenu::Find()) side->OpenNoInternet();
    return;
  }
  StartCoroutine(WaitDayly());
  // The settings button (unless the store is open) and the three side buttons slide out.
  SlideSideButtons(false);
  everydayBonusBanner.ActivateBanner();
  if (transitions)
    if (IDailyRewardPanel* panel = transitions->rewardComponent()) panel->TurnClaim();
  StartCoroutine(DeactivateBonusButton());
  if (customMenu == 0 && guidedMenu) {
    guidedMenu->Turn(false);
    guidedMenu->TurnClaim(true, true);
  }
  if (customMenu > 4)
    if (Analytics* a = AnalyticsModuleManager::Analytics())
      a->LogLobbyPress(Analytics::Lobby_Button::Surprise, false, Analytics::SurpriseType::Daily);
}

// At guided step 0 neither the back button nor Escape closes the banner. A missing profile does
// not hold it open.
void Menu::EveryBonusBack() {
  PlayerGlobalSettings* p = PlayerGlobalSettings::Instance();
  if (p && p->customMenu <= 0) return;
  isDaylyBannerActive = false;
  StartCoroutine(ActivateBonusButton());
  StartCoroutine(BackSound());
  everydayBonusBackButton.PressButtonAnimation();
  everydayBonusBanner.DeactivateBanner();
}

engine::Routine Menu::WaitDayly() {
  co_await engine::Seconds(2.0f);
  isDaylyBannerActive = true;
}

engine::Routine Menu::DeactivateBonusButton() {
  co_await engine::Seconds(2.0f);
  if (bonusButton) bonusButton->SetActive(false);
}

engine::Routine Menu::BackSound() {
  co_await engine::NextFrame();
  co_await engine::NextFrame();
  if (AudioManager* audio = AudioManager::instance) audio->BackButton();
}

// The side buttons come back after one second in any case. The bonus button returns only if the
// login is in, the guide is past step 4 and the server's time shows the gift to be ready.
engine::Routine Menu::ActivateBonusButton() {
  co_await engine::Seconds(1.0f);
  SlideSideButtons(true);
  const PlayerGlobalSettings* p = PlayerGlobalSettings::Instance();
  if (timeManager.IsLoginIn() && p && p->customMenu > 4)
    timeManager.ServerTime([this](engine::DateTime time) { ServerCallback(time); });
}

void Menu::ServerCallback(engine::DateTime time) {
  if (!transitions) return;
  const auto ticks = static_cast<std::uint64_t>(time.Ticks());
  IGiftCorner* corner = transitions;
  // The reset callback captures the corner and the tick count by value, so it does not depend on
  // this function's locals if it is run later.
  if (corner->isDailyReady(ticks, [corner, ticks] { corner->ResetTimerAsset(ticks); })) {
    ActivateBonusButtonOnReady();
    corner->EndCheckingForRoulette();
  }
}

void Menu::ActivateBonusButtonOnReady() {
  if (bonusButton) bonusButton->SetActive(true);
  IDailyRewardPanel* panel = transitions ? transitions->rewardComponent() : nullptr;
  if (!panel) return;
  if (engine::GameObject* ads = panel->adsButton()) ads->SetActive(false);
  if (engine::GameObject* claim = panel->button()) claim->SetActive(false);
  const PlayerGlobalSettings* p = PlayerGlobalSettings::Instance();
  // A doubled claim is offered only when the next gift is not a hero and the guide is past step 4.
  // Here a missing profile means no offer, whereas EveryDayBonus treats it as step 5.
  const bool doubleClaim = !panel->NextGiftIsHero() && p && p->customMenu > 4;
  if (engine::GameObject* twice = panel->doubleButton()) twice->SetActive(doubleClaim);
}

void Menu::ShowStoryArrows() { StartCoroutine(StoryArrows()); }

engine::Routine Menu::StoryArrows() {
  if (img) img->setEnabled(true);
  co_await engine::Seconds(2.5f);
  const float start = engine::Time::time();
  for (float elapsed = 0; elapsed < 25.0f; elapsed = engine::Time::time() - start) {
    // Elapsed time is rounded to whole seconds, so the trigger is set on each frame of a matching
    // second and not once: from 0 to just under 0.5 s, then from 2.5 to just under 3.5 s, and so
    // on up to the one around 24 s.
    if (storyAnimator && static_cast<long>(std::lround(elapsed)) % 3 == 0) storyAnimator->SetTrigger(storyAnimation);
    co_await engine::NextFrame();
  }
  if (img) img->setEnabled(false);
}

void Menu::HideNoadsButton() {
  if (NoAds) NoAds->gameObject()->SetActive(false);
}

// The order of the checks is the priority. At step 5 with affordable card 4 and selected card 1,
// visit 6 gives 4 because 6 % 3 is 0, and visit 7 gives 1. On visit 6 with nothing affordable
// (-1), the selected card is used as well.
int Menu::ChooseScrollIndex(int customMenu, int visits, int guideIndex, int affordableIndex, int selectedIndex) {
  if (customMenu == 2 && guideIndex >= 0) return guideIndex;
  if (visits % 3 == 0 && affordableIndex >= 0) return affordableIndex;
  return selectedIndex >= 0 ? selectedIndex : 0;
}

void Menu::ScrollPosition() {
  const PlayerGlobalSettings* p = PlayerGlobalSettings::Instance();
  const SaveFile* save = SaveFile::Instance();
  const int customMenu = p ? p->customMenu : 5;
  // One visit is assumed without a profile, which keeps the third-visit rule from applying.
  const int visits = p ? p->EnteringInMenuCount : 1;
  const int guide = cardIndexOf ? cardIndexOf(HeroType::SailorMoon) : -1;
  // The search runs only when its result can count; otherwise -1 stands for no offer. These
  // conditions have to stay in step with ChooseScrollIndex.
  const int affordable =
      (findAffordable && p && customMenu != 2 && visits % 3 == 0) ? findAffordable(p->points, p->souls) : -1;
  const int selected = cardIndexOf && save ? cardIndexOf(save->heroSaveSettings.selectedHero) : -1;
  lastScrollIndex = ChooseScrollIndex(customMenu, visits, guide, affordable, selected);
  if (scrollTo) scrollTo(lastScrollIndex);
}

}  // namespace Brawler
