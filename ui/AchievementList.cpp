/*
 * Loads the saved achievements and daily quests, then runs the pop-up that announces new ones.
 * GetPlayerCombinedInfo does the load and ends in GetNewAchievements, which starts the Search
 * coroutine. Search collects new tiers and quests, builds the icons switched off and hands over to
 * ShowNewAchievements, which fades the panel in; Showing then reveals the icons one by one and
 * calls the hide steps. showingAchievemets is set when the pop-up opens and cleared when it has
 * closed, which keeps a second one from starting on top. newAch, newQuests and iconList carry the
 * results of Search to the later steps.
 */
#include "ui/AchievementList.h"

#include "foundation/AudioManager.h"
#include "foundation/GameLog.h"
#include "foundation/LocalizationLoader.h"
#include "foundation/PlayerGlobalSettings.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"
#include "rewards/DailyQuestData.h"
#include "rewards/DailyQuestList.h"
#include "services/AnalyticsController.h"
#include "services/AnalyticsModuleManager.h"
#include "ui/GameSettingsMenu.h"
#include "ui/OnlineLogin.h"

namespace Brawler {

namespace {
constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kClearWhite{1, 1, 1, 0};
constexpr engine::Color kPanel{1, 1, 1, 0.8f};

DailyQuestList* Quests() { return engine::FindObjectOfType<DailyQuestList>(true); }
}  // namespace

void AchievementIcon::SetImage(const std::string& sprite, const std::string& name) {
  if (text) text->setText(name);
  for (const auto& image : images)
    if (image) image->setSpritePath(sprite);
}

// The panel starts transparent as well as switched off, so the first fade in ShowNewAchievements
// begins from nothing.
void AchievementList::Start() {
  if (engine::AnimatedLayout* panel = newAchPanel.get()) {
    panel->setColor(kClearWhite);
    panel->gameObject()->SetActive(false);
  }
  SetLayouts(false);
  gameSettings = GameSettingsMenu::Find();
}

// Null when there is no stats instance or it is of another kind.
AchievementStatsStore* AchievementList::Store() const {
  return dynamic_cast<AchievementStatsStore*>(AchievementStats::instance);
}

void AchievementList::SetTitleData() {
  if (AchievementListData* data = AchievementListData::instance) data->images.SortAchievements();
}

void AchievementList::SetQuestList() {
  DailyQuestList* quests = Quests();
  if (!quests) return;
  std::string error;
  auto list = DailyQuestList::ParseList(AchievementStatsStore::LoadQuestsSettings(), &error);
  // A refused or empty list leaves the current quests alone, yet SetTodayQuests and the button
  // check below still run.
  if (!list || list->empty()) {
    engine::Log::Error("The daily-quest definitions are refused (" + (error.empty() ? std::string("no quest") : error) +
                       "); the quests stay as they were");
  } else {
    quests->SetList(std::move(*list));
    quests->SaveToDefaultPath();
  }
  if (DailyQuestData* data = DailyQuestData::Instance()) data->SetTodayQuests();
  if (gameSettings) gameSettings->CheckRedQuestButton();
}

void AchievementList::GetPlayerCombinedInfo() {
  AchievementStatsStore* store = Store();
  if (!gameSettings) gameSettings = GameSettingsMenu::Find();
  // The first pass is not a reload: with maxReloads 3 the body runs at most 4 times, with no pause
  // between. Without a store it stops after one pass, as there is nothing to load from.
  for (int attempt = 0; attempt <= maxReloads; ++attempt) {
    SetTitleData();
    SetQuestList();
    if (!store) break;
    store->LoadSaved(statusList);
    if (store->AchievementCount() > 0) break;
    // The definitions are never empty in a sound game; a few more tries, then the screens go without.
    GameLog::Log("no achievements loaded, loading again");
  }
  const PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  if (OnlineLogin* gate = OnlineLogin::Find(); gate && profile && profile->tutorialsFinished >= 2)
    gate->SetMpButton(true);
  if (gameSettings) gameSettings->CheckRedButton();
  if (store && profile && store->GetStatistic(StatName::testXP) == 0 && profile->tutorialsFinished == 1) {
    store->SetTutorialAchievement(1, true);
    store->UploadAllStats();
  }
  GetNewAchievements();
}

void AchievementList::GetNewAchievements() {
  if (!gameObject()->activeInHierarchy()) return;
  StartCoroutine(Search());
}

void AchievementList::SetLayouts(bool b) {
  if (achLayout) achLayout->gameObject()->SetActive(b);
  if (questLayout) questLayout->gameObject()->SetActive(b);
}

void AchievementList::CheckNewQuests() {
  DailyQuestList* quests = Quests();
  if (!quests) return;
  quests->CheckQuests();
  newQuests = !quests->achievedQuests.empty();
  if (newQuests && questLayout) questLayout->gameObject()->SetActive(true);
}

// Goes from tier 3 down so that a higher new tier silences the lower ones. If tiers 1 and 2 of an
// achievement with tiers are both newly reached and unclaimed, the list gets {2}, but both are
// logged and marked watched. A tier already claimed is marked without being listed and doesn't
// silence those below it.
bool AchievementList::CollectNewTiers() {
  newAchievements.clear();
  AchievementListData* data = AchievementListData::instance;
  if (!data) return false;
  AnalyticsController* analytics = AnalyticsModuleManager::Analytics();
  auto complete = [&](const AchievementInfo& a, int tier) {
    if (analytics) analytics->LogAchievementComplete(std::to_string(a.index), tier);
  };
  for (AchievementInfo& a : data->achievements) {
    std::vector<int> tiers;
    auto has = [&](int t) { return std::find(tiers.begin(), tiers.end(), t) != tiers.end(); };
    // Without hasTiers, tiers 2 and 3 are neither listed nor marked; tier 1 doesn't depend on it.
    if (a.t3got && !a.t3watch && a.hasTiers) {
      if (!a.t3claimed) tiers.push_back(3);
      complete(a, 3);
      a.t3watch = true;
    }
    if (a.t2got && !a.t2watch && a.hasTiers) {
      if (!a.t2claimed && !has(3)) tiers.push_back(2);
      complete(a, 2);
      a.t2watch = true;
    }
    if (a.t1got && !a.t1watch) {
      if (!a.t1claimed && !has(3) && !has(2)) tiers.push_back(1);
      complete(a, 1);
      a.t1watch = true;
    }
    if (!tiers.empty()) newAchievements.emplace_back(a.index, tiers);
  }
  return !newAchievements.empty();
}

engine::Routine AchievementList::Search() {
  co_await engine::NextFrame();
  co_await engine::NextFrame();
  while (slidePlane && slidePlane->activeInHierarchy()) co_await engine::NextFrame();
  // A pop-up already on screen ends this search before CollectNewTiers marks anything, so the new
  // tiers are left for a later search.
  if (showingAchievemets) co_return;
  CheckNewQuests();
  AchievementStatsStore* store = Store();
  if (store) store->UpdateAchievementStatus();
  iconList.clear();
  newAch = CollectNewTiers();
  if (newAch || newQuests)
    engine::Log::Info("achievement pop-up: " + std::to_string(newAchievements.size()) + " tier(s), " +
                      std::to_string(newQuests ? 1 : 0) + " quest row");
  if (newAch) {
    CreateNewAchievements();
    if (store) store->SetUserAchievementData();
  }
  ShowNewAchievements();
}

void AchievementList::CreateNewAchievements() {
  AchievementListData* data = AchievementListData::instance;
  if (!data) return;
  // Numbers run across all the achievements from 1; they set the order in Showing and the cut in
  // CreateIconObj. With 7 new tiers and maxIconsOnLayout 5, numbers 6 and 7 get no icon.
  int number = 0;
  for (const auto& [index, tiers] : newAchievements) {
    const AchievementInfo* a = data->ByIndex(index);
    if (!a) continue;
    for (int tier : tiers) {
      ++number;
      const engine::PrefabRef& icon = tier == 1 ? bronze : tier == 2 ? silver : gold;
      CreateIconObj(icon, a->TierImage(tier), number, a->GetName());
    }
  }
}

void AchievementList::CreateIconObj(const engine::PrefabRef& iconTemplate, const std::string& picture, int number,
                                    const std::string& name) {
  if (picture.empty() || number > maxIconsOnLayout) return;
  if (achLayout) achLayout->gameObject()->SetActive(true);
  if (iconTemplate.empty() || !achLayout) return;
  engine::GameObject* icon = iconTemplate.Instantiate();
  if (!icon) return;
  AchievementIcon* view = icon->GetComponent<AchievementIcon>();
  if (!view) {
    // Without the view it can't be filled, so it is removed rather than left in the scene.
    engine::Object::Destroy(icon);
    return;
  }
  engine::GameObject* holder = iconHolder.empty() ? nullptr : iconHolder.Instantiate(achLayout.get());
  if (holder) {
    holder->transform()->setLocalScale({1, 1});
    icon->transform()->SetParent(holder->transform(), false);
  } else {
    icon->transform()->SetParent(achLayout.get(), false);
  }
  view->SetImage(picture, name);
  icon->SetActive(false);
  iconList[number] = icon;
}

void AchievementList::ShowNewAchievements() {
  int top = 0;
  // One kind of news gets onePadding (60 by default), both together the smaller twoPadding (20).
  // With neither there is no pop-up, and showingAchievemets stays false.
  if (newAch)
    top = newQuests ? twoPadding : onePadding;
  else if (newQuests)
    top = onePadding;
  else
    return;
  if (vertGroup) vertGroup->padding.top = top;
  // Set before the fade, so a Search that wakes during it stops.
  showingAchievemets = true;
  engine::AnimatedLayout* panel = newAchPanel.get();
  for (const auto& tape : tapeS)
    if (tape) {
      tape->setColor(kClearWhite);
      tape->CancelAnimations();
      tape->ColorTo(kWhite, panelAnimTime);
    }
  // With no panel there is no fade to wait for, so the same two steps start at once.
  if (!panel) {
    StartCoroutine(Showing());
    ShowNewQuests();
    return;
  }
  panel->gameObject()->SetActive(true);
  panel->CancelAnimations();
  engine::Ref<AchievementList> self(this);
  panel->ColorTo(kPanel, panelAnimTime).OnComplete([self] {
    if (!self) return;
    self->StartCoroutine(self->Showing());
    self->ShowNewQuests();
  });
}

// Quest icons are not kept in iconList, so Showing doesn't time them and HideQuests finds them by
// their component. The shown mark is read and set on the quest found by index, so a later pass
// skips it.
void AchievementList::ShowNewQuests() {
  DailyQuestList* quests = Quests();
  if (!quests || !questLayout) return;
  for (const DailyQuestInfo& shown : quests->achievedQuests) {
    const DailyQuestInfo* q = quests->ByIndex(shown.index);
    if (!q || q->IsShown() || !q->isDaily()) continue;
    if (!questIcon.empty())
      if (engine::GameObject* icon = questIcon.Instantiate(questLayout->transform()))
        if (AchievementIcon* view = icon->GetComponent<AchievementIcon>())
          view->SetImage(q->icon, LocalizationLoader::GetString(q->locDesc));
    const_cast<DailyQuestInfo*>(q)->SetShown();
  }
  // The layout is built again.
  questLayout->padding.left = 1;
  questLayout->padding.left = 0;
}

// With three icons and waitBetween 0.3 they appear at 0, 0.3 and 0.6 seconds; the last wait ends
// at 0.9, and after one more second hiding starts at 1.9. A pop-up with quests alone stays for 2
// seconds.
engine::Routine AchievementList::Showing() {
  const int count = static_cast<int>(iconList.size());
  for (int number = 1; number <= count; ++number) {
    if (auto it = iconList.find(number); it != iconList.end() && it->second) it->second->SetActive(true);
    co_await engine::RealSeconds(waitBetween);
  }
  co_await engine::RealSeconds(newAch ? 1.0f : newQuests ? 2.0f : 1.0f);
  HideAchievements();
  HideQuests();
}

void AchievementList::HideAchievements() {
  for (auto& [number, icon] : iconList)
    if (icon) AnimateHideIcon(icon.get());
  for (const auto& tape : tapeS)
    if (tape) {
      tape->CancelAnimations();
      tape->ColorTo(kClearWhite, panelAnimTime).SetDelay(0.5f);
    }
  engine::Ref<AchievementList> self(this);
  // Runs when the panel's fade ends, or at once without a panel. With the default time that is 0.8
  // seconds after hiding starts (0.5 delay, 0.3 fade), while the icons need about half a second to
  // shrink. Clearing showingAchievemets lets the next Search through, and the match offers wait
  // until this point.
  auto done = [self] {
    if (!self) return;
    if (self->redButton) self->redButton->SetActive(true);
    if (self->gameSettings) self->gameSettings->CheckRedQuestButton();
    if (self->newAchPanel) self->newAchPanel->gameObject()->SetActive(false);
    if (self->achLayout) DestroyChildren(self->achLayout.get());
    if (self->questLayout) DestroyChildren(self->questLayout->transform());
    self->showingAchievemets = false;
    self->SetLayouts(false);
    if (auto* offers = engine::FindObjectOfType<Matches::IMatchOffers>()) offers->ShowRentAndRate();
  };
  if (engine::AnimatedLayout* panel = newAchPanel.get()) {
    panel->CancelAnimations();
    panel->ColorTo(kClearWhite, panelAnimTime).SetDelay(0.5f).OnComplete(done);
  } else {
    done();
  }
}

void AchievementList::HideQuests() {
  if (!questLayout) return;
  for (engine::Transform* child : questLayout->transform()->children())
    if (child->gameObject()->GetComponent<AchievementIcon>()) AnimateHideIcon(child->gameObject());
}

void AchievementList::AnimateHideIcon(engine::GameObject* icon) {
  if (!icon) return;
  StartCoroutine(HideIcon(engine::Ref<engine::GameObject>(icon)));
}

engine::Routine AchievementList::HideIcon(engine::Ref<engine::GameObject> icon) {
  if (!icon) co_return;
  const engine::Vector2 scale = icon->transform()->localScale();
  float fraction = 0;
  while (fraction < 1 && icon) {
    fraction = std::min(1.0f, fraction + 2 * engine::Time::deltaTime());
    icon->transform()->setLocalScale(scale * (1 - fraction));
    co_await engine::NextFrame();
  }
  if (icon) engine::Object::Destroy(icon.get());
}

// Children that are switched off stay in the layout.
void AchievementList::DestroyChildren(engine::Transform* parent) {
  if (!parent) return;
  for (engine::Transform* child : parent->children())
    if (child->gameObject()->activeSelf()) engine::Object::Destroy(child->gameObject());
}

}  // namespace Brawler
