/*
 * Opens and closes the side panels of the menu and of battles. Quests, achievements and statistics
 * grow and shrink through OpenBanner and CloseBanner, which share one dimming blocker and slide
 * the side buttons away; the settings banner slides vertically instead, and the connection notice
 * fades. Whether a panel is open is read from its active flag and scale, not from a separate
 * variable, so Start has to put each one into its closed pose. Offline battles are paused while
 * the settings are open. Update sends the Esc key to whichever of these applies.
 */
#include "ui/GameSettingsMenu.h"

#include <string>

#include "foundation/AudioManager.h"
#include "foundation/Online.h"
#include "foundation/PlayerGlobalSettings.h"
#include "match/ResultsHandler.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/net/NetworkClient.h"
#include "platform/ui/RectTransform.h"
#include "progression/AchievementListData.h"
#include "progression/AchievementStats.h"
#include "rewards/DailyQuestData.h"
#include "rewards/DailyQuestList.h"
#include "rewards/QuestConstruct.h"
#include "services/AdsModel.h"
#include "services/AnalyticsController.h"
#include "services/AnalyticsModuleManager.h"
#include "ui/InputFilter.h"
#include "ui/Menu.h"
#include "ui/UIPooler.h"

namespace Brawler {

namespace {
using Analytics = AnalyticsController;
// An alpha of 150/255, about 0.59.
constexpr engine::Color kDim{0, 0, 0, 150.0f / 255.0f};
constexpr engine::Color kClear{0, 0, 0, 0};

std::string ActiveSceneName() {
  const engine::Scene* scene = engine::SceneManager::GetActiveScene();
  return scene ? scene->name() : std::string();
}
void PlayClick() {
  if (AudioManager* a = AudioManager::instance) a->Click();
}
void PlayBack() {
  if (AudioManager* a = AudioManager::instance) a->BackButton();
}
void LobbyPress(Analytics::Lobby_Button button, bool notificator = false) {
  if (Analytics* a = AnalyticsModuleManager::Analytics())
    a->LogLobbyPress(button, notificator, Analytics::SurpriseType::None);
}
// False without a client; used to decide whether a battle may be paused.
bool ConnectedOnline() {
  engine::NetworkClient* client = Online::Client();
  return client && client->IsConnected();
}
void Show(engine::AnimatedLayout* panel, bool value) {
  if (panel) panel->gameObject()->SetActive(value);
}
// A missing element measures 0, so the position sums below need no checks of their own.
float Width(engine::AnimatedLayout* e) { return e && e->rectTransform() ? e->rectTransform()->rect().width : 0; }
float Height(engine::AnimatedLayout* e) { return e && e->rectTransform() ? e->rectTransform()->rect().height : 0; }
engine::Vector2 Pos(engine::AnimatedLayout* e) {
  return e && e->rectTransform() ? e->rectTransform()->anchoredPosition() : engine::Vector2{};
}
}  // namespace

GameSettingsMenu* GameSettingsMenu::Find() { return engine::FindObjectOfType<GameSettingsMenu>(); }

// The pooler is looked up on this same object and may be absent, so each caller tests it.
IUIPooler* GameSettingsMenu::Pool() const { return GetComponent<IUIPooler>(); }

bool GameSettingsMenu::InMenu() const { return ActiveSceneName() == "Menu"; }
bool GameSettingsMenu::InTutorial() const { return ActiveSceneName().rfind("Tutorial", 0) == 0; }
// A battle means a results handler whose game is not over. Where there is no handler, as after its
// scene has gone, the answer is no.
bool GameSettingsMenu::InBattle() const {
  auto* results = engine::FindObjectOfType<Matches::ResultsHandler>();
  return results && !results->gameOver;
}

void GameSettingsMenu::Awake() {
  ProgressionLinks::sideButtons = this;
  if (settingsClose) settingsClose->onClick.SetListener([this] { CloseSettings(); });
  if (closeNoInternet) closeNoInternet->onClick.SetListener([this] { CloseNoInternet(); });
  if (questButton) questButton->onClick.SetListener([this] { OpenQuests(); });
  if (achButton) achButton->onClick.SetListener([this] { OpenAchievements(); });
  if (statsButton) statsButton->onClick.SetListener([this] { OpenLocalStats(); });
  if (questsClose) questsClose->onClick.SetListener([this] { CloseQuests(); });
  if (achievementsClose) achievementsClose->onClick.SetListener([this] { CloseAchievements(); });
  if (statsClose) statsClose->onClick.SetListener([this] { CloseLocalStats(); });
  if (openButton)
    openButton->onClick.SetListener([this] {
      // A press while the panel is open, or still sliding out, is ignored.
      if (SettingsOpen()) return;
      if (InBattle())
        OpenSettingsFromGame();
      else
        OpenSettings();
    });
}

void GameSettingsMenu::OnDestroy() {
  // Another instance may have registered since, and its entry has to stay.
  if (ProgressionLinks::sideButtons == this) ProgressionLinks::sideButtons = nullptr;
}

void GameSettingsMenu::Start() {
  menu = Menu::Find();
  if (menu) menu->openSettings = [this] { OpenSettings(); };
  if (IUIPooler* pool = Pool())
    pool->SetCounters(engine::FindObjectOfType<CoinsHandler>(), engine::FindObjectOfType<SoulsHandler>());
  // Has to come before the settings banner is moved below: it records the resting y that
  // OpenSettings slides back to.
  SetButtonProps();
  CheckRedButton();
  CheckRedQuestButton();
  Show(blocker.get(), false);
  if (engine::AnimatedLayout* s = settingsBanner.get()) {
    s->rectTransform()->setAnchoredPosition(Pos(s) + engine::Vector2{0, Height(s)});
    Show(s, false);
  }
  if (engine::AnimatedLayout* a = achievementsBanner.get()) {
    a->transform()->setLocalScale({0, 0});
    // This panel stays active and is hidden by its scale of 0 alone, which is why the open tests
    // look at the scale as well as the active flag.
    Show(a, true);
  }
  for (engine::AnimatedLayout* p : {questsBaner.get(), localStatsPanel.get()})
    if (p) {
      p->transform()->setLocalScale({0, 0});
      Show(p, false);
    }
  if (engine::AnimatedLayout* n = noInternetBanner.get()) {
    n->setColor(kClear);
    Show(n, false);
  }
  SetButtons();
}

void GameSettingsMenu::SetButtons() {
  const PlayerGlobalSettings* p = PlayerGlobalSettings::Instance();
  // Below two finished tutorials or guide step 5 the buttons keep their ordinary disabled colour.
  if (!p || p->tutorialsFinished < 2 || p->customMenu < 5 || !achButton) return;
  engine::ColorBlock colors = achButton->colors();
  // HideButtons disables these two whenever a panel opens; with white they keep their look while
  // they slide out.
  colors.disabledColor = engine::Color::white();
  achButton->setColors(colors);
  if (questButton) questButton->setColors(colors);
}

void GameSettingsMenu::SetButtonProps() {
  // A second run would shift the buttons by another 100 and record the shifted places as home.
  if (propsSet) return;
  propsSet = true;
  if (notched && notched())
    for (auto& b : buttonsToHide)
      if (b) b->rectTransform()->setAnchoredPosition(Pos(b.get()) + engine::Vector2{100, 0});
  // Read after the notch shift, so home includes it: a button at x 60 has its home at 160 on a
  // notched screen. The first button's x serves for the whole row.
  if (!buttonsToHide.empty() && buttonsToHide[0]) startButX = Pos(buttonsToHide[0].get()).x;
  if (settingsBanner) startSettingsY = Pos(settingsBanner.get()).y;
}

// Extra distance the buttons travel so that they also clear a notch; the notch part is 0 unless
// both hooks are set and report one.
float GameSettingsMenu::GetWidthOffset() const {
  return widthOffset + ((notched && notched() && notchOffset) ? notchOffset() : 0.0f);
}

void GameSettingsMenu::HideButtons() {
  // Disabled before the slide starts, so that a second panel cannot be opened from a button on its
  // way out.
  if (achButton) achButton->setInteractable(false);
  if (questButton) questButton->setInteractable(false);
  const bool storeOpen = menu && menu->IsStoreActive();
  for (size_t i = 0; i < buttonsToHide.size(); ++i) {
    engine::AnimatedLayout* b = buttonsToHide[i].get();
    // The button at index 4 is never moved, and the one at index 0 stays put while the store is
    // open.
    if (!b || i == 4 || (i == 0 && storeOpen)) continue;
    b->CancelAnimations();
    // With home at 60, a width of 120 and an offset of 20, the button ends at -80.
    b->MoveXTo(startButX - Width(b) - GetWidthOffset(), hideAnimTime);
  }
}

void GameSettingsMenu::ShowButtons() {
  const bool storeOpen = menu && menu->IsStoreActive();
  const bool storyOpen = menu && menu->IsStoryBannerOpen();
  for (size_t i = 0; i < buttonsToHide.size(); ++i) {
    engine::AnimatedLayout* b = buttonsToHide[i].get();
    // The first button also stays away while the story banner is open.
    if (!b || i == 4 || (i == 0 && (storeOpen || storyOpen))) continue;
    b->CancelAnimations();
    if (Pos(b).x == startButX) return;  // already standing: the pass ends here
    // The two buttons accept presses again only after a slide back has finished.
    b->MoveXTo(startButX, hideAnimTime).OnComplete([this] {
      if (achButton) achButton->setInteractable(true);
      if (questButton) questButton->setInteractable(true);
    });
  }
}

void GameSettingsMenu::OpenBanner(engine::AnimatedLayout* panel) {
  PlayClick();
  HideButtons();
  if (engine::AnimatedLayout* b = blocker.get()) {
    Show(b, true);
    b->ColorTo(kDim, scaleAnimTime);
  }
  if (!panel) return;
  // CloseBanner may have deactivated the panel, so it is switched on before it grows.
  Show(panel, true);
  panel->CancelAnimations();
  // Growth starts from the present scale, so a panel caught while shrinking turns round without a
  // jump.
  panel->ScaleTo(1.0f, scaleAnimTime);
}

void GameSettingsMenu::CloseBanner(engine::AnimatedLayout* panel, bool disableBanner) {
  // Scale 0 means closed already. Without this test a repeated close would play the sound and move
  // the side buttons again.
  if (!panel || panel->transform()->localScale().x == 0) return;
  PlayBack();
  ShowButtons();
  panel->CancelAnimations();
  engine::Ref<engine::AnimatedLayout> b = blocker;
  if (b) {
    b->CancelAnimations();
    b->ColorTo(kClear, scaleAnimTime);
  }
  engine::Ref<engine::AnimatedLayout> p(panel);
  // The callback holds references that can turn null, since the scene may go before the animation
  // ends. The blocker is hidden together with the panel, so it takes input until the panel has
  // shrunk.
  panel->ScaleTo(0.0f, scaleAnimTime).OnComplete([p, b, disableBanner] {
    if (p && disableBanner) Show(p.get(), false);
    if (b) Show(b.get(), false);
  });
}

bool GameSettingsMenu::SettingsOpen() const { return settingsBanner && settingsBanner->gameObject()->activeSelf(); }
bool GameSettingsMenu::NoInternetOpen() const {
  return noInternetBanner && noInternetBanner->gameObject()->activeSelf();
}

// Returns the first open panel in this order, or an empty string if none is open.
const char* GameSettingsMenu::OpenPanel() const {
  auto open = [](const engine::Ref<engine::AnimatedLayout>& p) {
    return p && p->gameObject()->activeSelf() && p->transform()->localScale().x > 0;
  };
  if (SettingsOpen()) return "settings";
  if (open(questsBaner)) return "quests";
  if (open(achievementsBanner)) return "achievements";
  if (open(localStatsPanel)) return "statistics";
  if (NoInternetOpen()) return "noInternet";
  return "";
}

void GameSettingsMenu::OpenSettings() {
  PlayClick();
  if (InMenu()) LobbyPress(Analytics::Lobby_Button::Game_Settings);
  if (AdsModel* ads = AdsModel::Instance()) ads->ShowBannerAndHideOthers(BannerPlace::Settings, false);
  engine::AnimatedLayout* s = settingsBanner.get();
  if (s) {
    Show(s, true);
    s->CancelAnimations();
    engine::Ref<GameSettings> content = settings;
    // The layout animations wait until the banner has arrived.
    s->MoveYTo(startSettingsY, scaleAnimTime).OnComplete([content] {
      if (content) content->EnableInputAnim(true);
    });
  }
  // Redrawn on each opening, which also records the language that CloseSettings compares with.
  if (settings) settings->DrawMenu();
}

void GameSettingsMenu::OpenSettingsFromGame() {
  // A connected match goes on for the other side, so time stops only without a connection.
  if (!ConnectedOnline()) engine::Time::SetTimeScale(0);
  OpenSettings();
}

void GameSettingsMenu::CloseSettings() {
  if (!SettingsOpen()) return;
  PlayBack();
  AdsModel* ads = AdsModel::Instance();
  if (InMenu()) {
    if (ads) ads->ShowBannerAndHideOthers(BannerPlace::MainMenu, false);
    const PlayerGlobalSettings* p = PlayerGlobalSettings::Instance();
    // Leaves before the slide starts, because the reload replaces this panel anyway.
    if (p && settings && p->language != settings->languageOnOpen) {
      // The new language takes effect everywhere: the menu is loaded afresh.
      engine::SceneManager::LoadScene(ActiveSceneName());
      return;
    }
  } else if (ads) {
    // After a finished battle the results screen's own advertisement place comes back.
    auto* results = engine::FindObjectOfType<Matches::ResultsHandler>();
    if (results && results->gameOver)
      ads->ShowBannerAndHideOthers(BannerPlace::AfterBattle, false);
    else
      ads->ShowBannerAndHideOthers(BannerPlace::MainMenu, true);
  }
  // A battle paused by the settings goes on when they close.
  if (!InMenu() && engine::Time::timeScale() == 0) engine::Time::SetTimeScale(1);
  engine::AnimatedLayout* s = settingsBanner.get();
  s->CancelAnimations();
  if (settings) settings->EnableInputAnim(false);
  engine::Ref<engine::AnimatedLayout> ref(s);
  // The banner stays active during the slide, so SettingsOpen remains true until it ends.
  s->MoveYTo(startSettingsY + Width(s), scaleAnimTime).OnComplete([ref] {
    if (ref) Show(ref.get(), false);
  });
}

void GameSettingsMenu::OpenQuests() {
  const PlayerGlobalSettings* p = PlayerGlobalSettings::Instance();
  // Needs at least two finished tutorials and guide step 4; earlier presses do nothing.
  if (!p || p->tutorialsFinished <= 1 || p->customMenu <= 3) return;
  // No quests at all is taken to mean that the data has not arrived, so the connection notice
  // appears instead of an empty list.
  if (!questCount || questCount() == 0) {
    OpenNoInternet();
    return;
  }
  OpenBanner(questsBaner.get());
  SetQuests();
  // Also logs whether the red mark was lit when the button was pressed.
  if (InMenu()) LobbyPress(Analytics::Lobby_Button::Daily_Quests, notificatorQuest);
}

void GameSettingsMenu::SetQuests() {
  engine::Transform* parent = questPanelParent.get();
  if (!parent) return;
  // Only rows with a QuestConstruct are removed; other children of the parent are kept.
  for (engine::Transform* child : parent->children())
    if (child->gameObject()->GetComponent<QuestConstruct>()) engine::Object::Destroy(child->gameObject());
  const DailyQuestList* list = DailyQuestData::questList ? DailyQuestData::questList() : nullptr;
  const DailyQuestData* data = DailyQuestData::Find();
  if (!list || !data || questPanel.empty()) return;
  CoinsHandler* coins = engine::FindObjectOfType<CoinsHandler>();
  SoulsHandler* souls = engine::FindObjectOfType<SoulsHandler>();
  for (const DailyQuestInfo& quest : list->questList) {
    // A negative slot means the quest is not one of today's.
    if (data->SlotOf(quest.index) < 0) continue;
    engine::GameObject* row = questPanel.Instantiate(parent);
    QuestConstruct* panel = row ? row->GetComponent<QuestConstruct>() : nullptr;
    if (!panel) continue;
    // The row needs its counters and its quest before UpdateIndex and UpdatePanel run.
    panel->coinsHandler = coins;
    panel->soulsHandler = souls;
    panel->currentInfo = quest;
    panel->UpdateIndex();
    panel->UpdatePanel();
  }
}

// The mark is lit by the first tier that is reached but unclaimed. With tier 1 claimed and tier 2
// reached but not claimed, it lights.
void GameSettingsMenu::CheckRedButton() {
  if (!redButton) return;
  redButton->SetActive(false);
  notificatorAchievments = false;
  const AchievementListData* data = AchievementListData::instance;
  if (!data) return;
  for (const AchievementInfo& a : data->achievements)
    if ((a.t1got && !a.t1claimed) || (a.t2got && !a.t2claimed) || (a.t3got && !a.t3claimed)) {
      redButton->SetActive(true);
      notificatorAchievments = true;
      return;
    }
}

void GameSettingsMenu::CheckRedQuestButton() {
  if (!questRedButton) return;
  DailyQuestData* data = DailyQuestData::Find();
  if (!data) return;
  // The slots tested below come from today's quests, so an empty selection is filled first.
  if (data->todaysQuests.empty()) data->SetTodayQuests();
  questRedButton->SetActive(false);
  notificatorQuest = false;
  const DailyQuestList* list = DailyQuestData::questList ? DailyQuestData::questList() : nullptr;
  if (!list) return;
  for (const QuestStatus& status : data->statusList) {
    if (data->SlotOf(status.questIndex) < 0 || !list->GetIfAchieved(status.questIndex)) continue;
    // Each quest has two claims, and the mark stays until both are taken: claimed without
    // claimedMore still lights it.
    if (!status.claimed || !status.claimedMore) {
      questRedButton->SetActive(true);
      notificatorQuest = true;
      return;
    }
  }
}

void GameSettingsMenu::CloseQuests() {
  CloseBanner(questsBaner.get(), true);
  // Rewards may have been claimed while the panel was open, so the mark is worked out again.
  CheckRedQuestButton();
}

void GameSettingsMenu::OpenAchievements() {
  if (!achievementCount || achievementCount() == 0) {
    OpenNoInternet();
    return;
  }
  // The player's progress is brought into the achievement data before the pooler builds the list
  // from it.
  if (AchievementStats* stats = AchievementStats::instance) stats->SetUserAchievementData();
  OpenBanner(achievementsBanner.get());
  if (IUIPooler* pool = Pool()) pool->SetAchievements();
  if (InMenu()) LobbyPress(Analytics::Lobby_Button::Achivements, notificatorAchievments);
}

void GameSettingsMenu::CloseAchievements() {
  // The panel stays active and is hidden by scale alone, matching its pose from Start.
  CloseBanner(achievementsBanner.get(), false);
  CheckRedButton();
  if (IUIPooler* pool = Pool()) pool->CloseAchievements();
}

void GameSettingsMenu::OpenLocalStats() {
  if (Analytics* a = AnalyticsModuleManager::Analytics()) a->StatsOpen();
  // The figures are filled in before the panel grows into view.
  if (LocalStatsMenu* stats = localStats.get()) stats->SetStats();
  OpenBanner(localStatsPanel.get());
  if (InMenu()) LobbyPress(Analytics::Lobby_Button::Statistics);
}

void GameSettingsMenu::CloseLocalStats() { CloseBanner(localStatsPanel.get(), true); }

void GameSettingsMenu::OpenNoInternet() {
  PlayClick();
  // CloseNoInternet disables the button, so each opening has to enable it again.
  if (closeNoInternet) closeNoInternet->setInteractable(true);
  engine::AnimatedLayout* n = noInternetBanner.get();
  engine::AnimatedLayout* inner = noInternetInner.get();
  if (n) {
    n->setColor({1, 1, 1, 0});
    Show(n, true);
    n->CancelAnimations();
    n->ColorTo(kDim, scaleAnimTime);
  }
  if (inner) {
    inner->transform()->setLocalScale({0, 0});
    inner->CancelAnimations();
    inner->ScaleTo(1.0f, scaleAnimTime);
  }
  // A notice opened again while showing gets its full 2 seconds, not the rest of the earlier wait.
  CancelInvoke("CloseNoInternet");
  Invoke("CloseNoInternet", 2.0f, [this] { CloseNoInternet(); });
}

void GameSettingsMenu::CloseNoInternet() {
  // After a close by hand the timer would otherwise close it a second time and repeat the sound.
  CancelInvoke("CloseNoInternet");
  PlayBack();
  // Blocks further presses during the fade.
  if (closeNoInternet) closeNoInternet->setInteractable(false);
  engine::AnimatedLayout* n = noInternetBanner.get();
  if (engine::AnimatedLayout* inner = noInternetInner.get()) {
    inner->CancelAnimations();
    inner->ScaleTo(0.0f, scaleAnimTime);
  }
  if (n) {
    n->CancelAnimations();
    engine::Ref<engine::AnimatedLayout> ref(n);
    n->ColorTo(kClear, scaleAnimTime).OnComplete([ref] {
      if (ref) Show(ref.get(), false);
    });
  }
}

bool GameSettingsMenu::HoldsBackKey() const {
  // The blocker stands for the quest and achievement panels, which are opened together with it.
  for (const engine::AnimatedLayout* panel : {blocker.get(), settingsBanner.get(), localStatsPanel.get()})
    if (panel && panel->gameObject()->activeInHierarchy()) return true;
  return false;
}

void GameSettingsMenu::ClosePanels() {
  if (SettingsOpen()) {
    // The about panel lies over the settings, so it closes first and the settings stay open for
    // the next call.
    if (settings && settings->infoBG && settings->infoBG->gameObject()->activeSelf()) {
      settings->CloseInfo();
    } else {
      if (engine::Time::timeScale() != 1) engine::Time::SetTimeScale(1);
      CloseSettings();
    }
  }
  auto active = [](const engine::Ref<engine::AnimatedLayout>& p) {
    // The scale test keeps the achievements panel, active even when closed, from being closed
    // again.
    return p && p->gameObject()->activeInHierarchy() && p->transform()->localScale().x > 0;
  };
  if (active(achievementsBanner)) CloseAchievements();
  if (active(questsBaner)) {
    CloseBanner(questsBaner.get(), true);
    CheckRedQuestButton();
  }
  if (active(localStatsPanel)) CloseLocalStats();
}

// One press of Esc does one thing while the settings are open: it closes the about panel if that
// shows, else the settings. Otherwise it closes the open panels outside a battle, or opens the
// settings in one, except in a tutorial.
void GameSettingsMenu::Update() {
  if (!InputFilter::IsEscPressed()) return;
  if (SettingsOpen()) {
    if (settings && settings->infoBG && settings->infoBG->gameObject()->activeSelf()) {
      settings->CloseInfo();
      return;
    }
    if (engine::Time::timeScale() != 1) engine::Time::SetTimeScale(1);
    CloseSettings();
    return;
  }
  if (!InBattle())
    ClosePanels();
  else if (!InTutorial())
    OpenSettingsFromGame();
}

void GameSettingsMenu::OnApplicationFocus(bool focus) {
  // Losing focus pauses a running offline battle by opening the settings; a connected match, the
  // menu and the tutorials are left as they are.
  if (focus || ConnectedOnline() || InMenu() || InTutorial()) return;
  if (InBattle()) OpenSettingsFromGame();
}

}  // namespace Brawler
