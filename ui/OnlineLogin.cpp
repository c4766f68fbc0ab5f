/*
 * Decides whether the menu may offer online play and keeps its button and caption up to date. One
 * instance is in charge: Awake claims the place, and a second component has its object destroyed.
 * Start logs in at once and then begins a polling loop, which repeats the login while the network
 * is reachable and falls back to local quest data when it is not. Both paths go through the match
 * count, which must reach the unlock number first.
 */
#include "ui/OnlineLogin.h"

#include "foundation/Online.h"
#include "foundation/PlayerGlobalSettings.h"
#include "platform/net/NetworkClient.h"
#include "progression/EnergyHandler.h"
#include "rewards/DailyQuestData.h"
#include "rewards/DailyQuestList.h"
#include "services/InetChecker.h"
#include "ui/AchievementList.h"
#include "ui/GameSettingsMenu.h"

namespace Brawler {

OnlineLogin* OnlineLogin::Find() {
  // Searches the scene when nothing is cached, so it also works before Awake has run. That is why
  // Awake accepts an instance that is already this object.
  if (!instance) instance = engine::FindObjectOfType<OnlineLogin>();
  return instance;
}

int OnlineLogin::MatchCount() {
  const PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  return profile ? profile->winCountForAds : 0;
}

void OnlineLogin::Awake() {
  if (!instance || instance == this) {
    instance = this;
  } else {
    engine::Object::Destroy(gameObject());
  }
}

void OnlineLogin::OnDestroy() {
  // Only the instance in charge clears the pointer; a destroyed duplicate must leave it alone.
  if (instance == this) instance = nullptr;
}

void OnlineLogin::Start() {
  // Keeps a duplicate from logging in and starting a second polling loop.
  if (instance != this) return;
  StartMethod();
  StartCoroutine(Poll());
}

void OnlineLogin::SetMPText() {
  engine::Text* text = mpText.get();
  if (!text) return;
  engine::Transform* parent = text->transform()->parent();
  engine::GameObject* caption = parent ? parent->gameObject() : text->gameObject();
  const int count = MatchCount();
  // With enough matches the whole caption goes, parent object included, and the text is not
  // written again.
  if (caption->activeSelf() && count >= MatchesToUnlock) {
    caption->SetActive(false);
    return;
  }
  // Rewrites the text only when the count changes. The stored count starts at 0, so at 0 matches
  // the text stays as the scene set it.
  if (count != prevWinCount) {
    prevWinCount = count;
    text->setText(std::to_string(count) + "/" + std::to_string(MatchesToUnlock));
  }
}

void OnlineLogin::SetMpButton(bool b) {
  SetMPText();
  const PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  // The argument only permits: true still needs enough matches. With customMenu below 4 the
  // button's state is left untouched.
  if (mpButton && profile && profile->customMenu >= 4) mpButton->setInteractable(b && MatchCount() >= MatchesToUnlock);
}

void OnlineLogin::StartMethod() {
  if (PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance()) profile->isFromPvp = false;
  if (engine::NetworkClient* client = Online::Client(); client && client->IsConnected()) client->Disconnect();
  // Has to precede the login below, which skips the energy update while this reference is null.
  if (!energy) energy = engine::FindObjectOfType<EnergyHandler>();
  OnlineLogin* gate = Find();
  if (!gate) gate = this;
  gate->isLogedIn = true;
  gate->SetMpButton(true);
  gate->OnLoginSuccess();
  if (InetChecker::Reachable())
    SetMpButton(true);
  else
    SetMPText();
}

void OnlineLogin::Login() {
  isLogedIn = true;
  SetMpButton(true);
  OnLoginSuccess();
}

void OnlineLogin::OnLoginSuccess() {
  // The game counts itself online only when the network can be reached; the achievements and the
  // quests load either way.
  if (InetChecker::Reachable() && InetChecker::statusChanged) InetChecker::statusChanged(true);
  if (achievementList) achievementList->GetPlayerCombinedInfo();
  if (energy) energy->UpdateEnergyTillNow(true);
}

void OnlineLogin::OnLoginFailure() {
  // The fallback runs once per component, however many polls fail afterwards.
  if (openedOnce) return;
  openedOnce = true;
  if (DailyQuestList* quests = engine::FindObjectOfType<DailyQuestList>(true)) quests->LoadFromDefaultPath();
  if (DailyQuestData* data = DailyQuestData::Instance()) data->SetTodayQuests();
  if (GameSettingsMenu* menu = settingsMenu ? settingsMenu.get() : GameSettingsMenu::Find())
    menu->CheckRedQuestButton();
}

engine::Routine OnlineLogin::Poll() {
  // Waits first, because Start has just done a login.
  co_await engine::Seconds(updateRate);
  while (true) {
    // Below the unlock count the network isn't even asked.
    if (MatchCount() >= MatchesToUnlock) {
      if (InetChecker::Reachable()) {
        isLogedIn = true;
        SetMpButton(true);
        OnLoginSuccess();
      } else {
        SetMpButton(false);
        if (isLogedIn) OnLoginFailure();
      }
    }
    co_await engine::Seconds(updateRate);
  }
}

}  // namespace Brawler
