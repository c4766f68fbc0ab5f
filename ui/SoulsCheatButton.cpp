/*
 * Start closes the panel, wires its buttons and leaves a coroutine waiting for the cheat flag.
 * Rank presses go to the AchievementStats singleton and then redraw both texts, while souls go to
 * the scene's counter or straight into the profile.
 */
#include "ui/SoulsCheatButton.h"

#include "foundation/GameLog.h"
#include "foundation/PlayerGlobalSettings.h"
#include "foundation/StaticSettings.h"
#include "platform/core/Engine.h"
#include "progression/AchievementListData.h"
#include "progression/AchievementStats.h"
#include "progression/SoulsHandler.h"

namespace Brawler {

void SoulsCheatButton::Start() {
  if (cheatMenu) cheatMenu->SetActive(false);
  // Lets the scene leave a button unset: a null one is skipped and the others are still bound.
  auto bind = [](engine::Button* b, auto action) {
    if (b) b->onClick.AddListener(action);
  };
  bind(button.get(), [this] { OpenCheatMenu(); });
  bind(soulsButton.get(), [this] { GetTwoHandredSouls(); });
  bind(addRankButton.get(), [this] { AddRank(); });
  bind(decreaseRankButton.get(), [this] { DescreaseRank(); });
  bind(closeButton.get(), [this] { CloseCheatMenu(); });
  StartCoroutine(WaitForFlag());
}

engine::Routine SoulsCheatButton::WaitForFlag() {
  while (!StaticSettings::UseCheatForTest) co_await engine::NextFrame();
  // The loop ends only once the flag is true, so this switches the button on.
  if (button) button->gameObject()->SetActive(StaticSettings::UseCheatForTest);
}

void SoulsCheatButton::OpenCheatMenu() {
  if (cheatMenu) cheatMenu->SetActive(true);
  // The stars may have changed while the panel was closed, so the texts are redrawn on opening.
  UpdateRankText();
}

void SoulsCheatButton::CloseCheatMenu() {
  if (cheatMenu) cheatMenu->SetActive(false);
}

void SoulsCheatButton::GetTwoHandredSouls() {
  if (SoulsHandler* counter = engine::FindObjectOfType<SoulsHandler>()) {
    counter->AddSoulsAnimation(200, true);
  } else if (PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance()) {
    // With no counter in the scene the profile is changed directly and saved here: 150 souls
    // become 350.
    profile->souls += 200;
    profile->SaveToDefaultPath();
  } else {
    GameLog::LogError("No any souls handlers at current scenes. Contact developer for further information.");
  }
}

void SoulsCheatButton::AddRank() {
  if (AchievementStats* stats = AchievementStats::instance) stats->AddRank(1);
  UpdateRankText();
}

void SoulsCheatButton::DescreaseRank() {
  if (AchievementStats* stats = AchievementStats::instance) stats->AddRank(-1);
  UpdateRankText();
}

void SoulsCheatButton::UpdateRankText() {
  AchievementStats* stats = AchievementStats::instance;
  // Missing stats read as 0 stars and a missing achievement list as rank 1. The rank is worked out
  // from the stars on each redraw.
  const int stars = stats ? stats->RankStars() : 0;
  const AchievementListData* list = AchievementListData::instance;
  const int rank = list ? list->ranks.GetRank(stars) : 1;
  if (rankText) rankText->setText("stars " + std::to_string(stars));
  if (realRankText) realRankText->setText("rank " + std::to_string(rank));
}

}  // namespace Brawler
