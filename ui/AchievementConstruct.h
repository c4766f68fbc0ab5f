#pragma once
// One row of the achievements list: the picture, name and description, and three tier blocks with a
// progress bar, the prizes, a claim button and, after a claim, a second prize for a video. The rows
// come from the achievements panel's row pool (`AchievementsPool`).
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "progression/AchievementInfo.h"
#include "progression/CoinsHandler.h"
#include "progression/SoulsHandler.h"
#include "ui/UIPooler.h"

namespace Brawler {

/// One tier block of a row.
struct AchievementTierPanel {
  engine::Ref<engine::UiImage> tierIcon;
  engine::Ref<engine::Text> coinPrize, soulsPrize;
  engine::Ref<engine::UiImage> progress;
  engine::Ref<engine::Text> totalPts, pts;
  engine::Ref<engine::Button> claimButton;
  engine::Ref<engine::Text> claimText;
  engine::Ref<engine::Button> claimMoreBut;
  engine::Ref<engine::Text> claimMoreText;
  engine::Ref<engine::UiImage> disabledBlock;

  bool operator==(const AchievementTierPanel&) const = default;
  void SetClaimGO();
  void SetClaimMoreGO();
};

class AchievementConstruct : public engine::Component {
 public:
  AchievementTierPanel tier1, tier2, tier3;
  engine::Ref<engine::UiImage> icon;
  engine::Ref<engine::Text> achName, description;
  engine::Ref<engine::ParticleSystem> claim;
  AchievementInfo* currentInfo = nullptr;
  engine::Ref<CoinsHandler> coinsHandler;
  engine::Ref<SoulsHandler> soulsHandler;

  // In data each tier block is named by its parts: "t1icon", "t1coins", ... (see Fields).
  template <class V>
  void Fields(V& v) {
    v("t1icon", tier1.tierIcon);
    v("t1coins", tier1.coinPrize);
    v("t1souls", tier1.soulsPrize);
    v("t1progress", tier1.progress);
    v("t1totalPts", tier1.totalPts);
    v("t1pts", tier1.pts);
    v("t1claim", tier1.claimButton);
    v("t1claimText", tier1.claimText);
    v("t1claimMore", tier1.claimMoreBut);
    v("t1claimMoreText", tier1.claimMoreText);
    v("t1disabled", tier1.disabledBlock);
    v("t2icon", tier2.tierIcon);
    v("t2coins", tier2.coinPrize);
    v("t2souls", tier2.soulsPrize);
    v("t2progress", tier2.progress);
    v("t2totalPts", tier2.totalPts);
    v("t2pts", tier2.pts);
    v("t2claim", tier2.claimButton);
    v("t2claimText", tier2.claimText);
    v("t2claimMore", tier2.claimMoreBut);
    v("t2claimMoreText", tier2.claimMoreText);
    v("t2disabled", tier2.disabledBlock);
    v("t3icon", tier3.tierIcon);
    v("t3coins", tier3.coinPrize);
    v("t3souls", tier3.soulsPrize);
    v("t3progress", tier3.progress);
    v("t3totalPts", tier3.totalPts);
    v("t3pts", tier3.pts);
    v("t3claim", tier3.claimButton);
    v("t3claimText", tier3.claimText);
    v("t3claimMore", tier3.claimMoreBut);
    v("t3claimMoreText", tier3.claimMoreText);
    v("t3disabled", tier3.disabledBlock);
    v("icon", icon);
    v("achName", achName);
    v("description", description);
    v("claim", claim);
  }

  void UpdatePanel();
  void SetImages();
  void SetMainImage();
  void SetDisabled();
  void SetPrizes();
  void SetProgress();
  void SetTier1Buttons() { SetTierButtons(1); }
  void SetTier2Buttons() { SetTierButtons(2); }
  void SetTier3Buttons() { SetTierButtons(3); }
  void SetClaimButton(int tier, int coins, int souls);
  void SetClaimMore(int tier, int coins, int souls);
  void AddPrize(int tier, int coins, int souls, bool fromClaimMore);
  void OnFailAds(engine::Button* button);
  void OnNoInet(engine::Button* button);
  void PlaySound();
  AchievementTierPanel& Tier(int tier) { return tier == 1 ? tier1 : tier == 2 ? tier2 : tier3; }

 private:
  void SetTierButtons(int tier);
  void Pay(int coins, int souls);
};

/// The achievements panel's row pool: the global list of achievements, sorted by completion.
class AchievementsPool : public UIPooler<AchievementConstruct, AchievementInfo> {
 public:
  void Awake() override;
};

}  // namespace Brawler
