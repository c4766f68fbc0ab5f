#pragma once
// One quest panel of the daily quests screen: the quest's picture, text, progress and prizes, the
// claim button, the second claim for a video and the swap for a video.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "progression/CoinsHandler.h"
#include "progression/SoulsHandler.h"
#include "rewards/DailyQuestList.h"

namespace Brawler {

class QuestConstruct : public engine::Component {
 public:
  engine::Ref<engine::UiImage> icon;
  engine::Ref<engine::Text> description;
  engine::Ref<engine::GameObject> soulsIcon, coinsIcon;
  engine::Ref<engine::Text> coinsPrize, soulsPrize, totalPts, pts;
  engine::Ref<engine::UiImage> progress;
  engine::Ref<engine::Button> claimButton, claimMoreBut, nextQuestBut;
  engine::Ref<engine::Text> nextQuestText;
  engine::Ref<engine::GameObject> prizes, lockedPrizes;
  engine::Ref<engine::ParticleSystem> claim;
  DailyQuestInfo currentInfo;
  engine::Ref<CoinsHandler> coinsHandler;
  engine::Ref<SoulsHandler> soulsHandler;
  int index = -1;

  template <class V>
  void Fields(V& v) {
    v("icon", icon);
    v("description", description);
    v("soulsIcon", soulsIcon);
    v("coinsIcon", coinsIcon);
    v("coinsPrize", coinsPrize);
    v("soulsPrize", soulsPrize);
    v("totalPts", totalPts);
    v("pts", pts);
    v("progress", progress);
    v("claimButton", claimButton);
    v("claimMoreBut", claimMoreBut);
    v("nextQuestBut", nextQuestBut);
    v("nextQuestText", nextQuestText);
    v("prizes", prizes);
    v("lockedPrizes", lockedPrizes);
    v("claim", claim);
  }

  void Awake() override;

  void UpdateIndex();
  void UpdatePanel();
  void SetData();
  void ConstructAchieved();
  void ConstructNotAchieved();
  void OnFailAds(engine::Button* button);
  void OnNoInet(engine::Button* button);
  void ClaimButton(int coins, int souls);
  void ClaimMoreButton(int coins, int souls);
  void AddPrize(int coins, int souls, bool fromClaimMore);
  void NextQuest();
  /// The swap after its video: another quest of the kind takes the slot.
  void SwapQuest();
  /// Which buttons show: for the report and tests.
  const char* State() const;

 private:
  void Pay(int coins, int souls);
  engine::Routine SoundAfterTwoFrames();
};

}  // namespace Brawler
