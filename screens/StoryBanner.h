#pragma once
// The story ladder, a panel of the menu: a horizontal scroll of level cards, the player's hero under
// the card of the next battle, the rewards to collect on the cards and the start button. On opening
// it shows the hero climbing a card after a win or falling back after a loss (and applies the fall),
// offers the checkpoint for a rewarded video, pops up the souls, weapon-badge and final rewards, the
// rate-the-game offers and the league interstitial.
#include <functional>
#include <string>
#include <vector>

#include "match/SessionManager.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/di/MonoInstaller.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "ui/Menu.h"

namespace Brawler {
struct StorySave;
struct StoryModSettings;
}  // namespace Brawler

namespace Brawler::Story {

/// One level card of the ladder.
class LevelCard : public engine::Component {
 public:
  bool isRewarded = false;
  bool isOpenedWeapon = false;
  bool isFinal = false;
  engine::Ref<engine::UiImage> card;
  engine::Ref<engine::UiImage> selectLine;
  engine::Ref<engine::UiImage> rewardImage;
  engine::Ref<engine::UiImage> openWeapon;
  engine::Ref<engine::UiImage> JackReward;

  template <class V>
  void Fields(V& v) {
    v("isRewarded", isRewarded);
    v("isOpenedWeapon", isOpenedWeapon);
    v("isFinal", isFinal);
    v("card", card);
    v("selectLine", selectLine);
    v("rewardImage", rewardImage);
    v("openWeapon", openWeapon);
    v("JackReward", JackReward);
  }
};

/// Whether the reward pop-up is up; its show and hide animation sets and clears it (events
/// "BannerActive" and "BannerNotActive").
class StoryRewardBannerState : public engine::Component {
 public:
  bool active = false;
  void Awake() override;
  void BannerActive() { active = true; }
  void BannerNotActive() { active = false; }
};

/// The pop-ups of the ladder.
struct RewardBannerSettings {
  engine::Ref<engine::Animator> banner;
  engine::Ref<engine::GameObject> BannerShadow;
  engine::Ref<StoryRewardBannerState> state;
  struct SoulsReward {
    engine::Ref<engine::GameObject> holder;
    engine::Ref<engine::Text> text;
    engine::Ref<engine::Text> circleText;
    engine::Ref<engine::Button> collectBtn;
  } soulsReward;
  struct WeaponReward {
    engine::Ref<engine::GameObject> holder;
    engine::Ref<engine::GameObject> LevelFive, LevelTen, LevelFifteen;
    engine::Ref<engine::Button> collectBtn;
    /// Shows the badge of the level (five for 4, ten for 9, fifteen for 14) and hides the others.
    void Show(int levelIndex) const;
    void Hide() const { Show(-2); }
  } weaponReward;
  struct FinalBossReward {
    engine::Ref<engine::GameObject> holder;
    engine::Ref<engine::Button> collectBtn;
  } finalBossReward;
  struct AdBanner {
    engine::Ref<engine::GameObject> holder;
    engine::Ref<engine::Button> collectBtn;
    engine::Ref<engine::Button> closeAdBunnerBtn;
  } adBannerForPoint;
};

/// The ladder's scene values.
struct StoryBannerSettings {
  std::string LastLevelCompetedSprite;
  engine::Ref<engine::UiImage> LeagueLogo;
  engine::Ref<engine::RectTransform> contentRect;
  engine::Ref<engine::ScrollRect> view;
  /// The panel's show and hide animation; without one the panel object is shown and hidden.
  engine::Ref<engine::Animator> currentBannerAnimator;
  engine::Ref<engine::GameObject> panel;
  float animationSpeed = 25.0f;
  float offsetYCharCard = 25.0f;
  float offsetYUpper = 25.0f;  // nothing reads it
  std::vector<engine::Ref<LevelCard>> cards;
  engine::Ref<engine::UiImage> CurrentCharacter;
  engine::Ref<engine::ParticleSystem> characterSystem;
  RewardBannerSettings rewardBannerSettings;
  engine::Ref<engine::Button> startButton;
  engine::Ref<engine::GameObject> DoneAnimation;

  static constexpr const char* hashActivate = "Activate";
  static constexpr const char* hashDeactivate = "Deactivate";

  template <class V>
  void Fields(V& v) {
    v("LastLevelCompetedSprite", LastLevelCompetedSprite);
    v("LeagueLogo", LeagueLogo);
    v("contentRect", contentRect);
    v("view", view);
    v("currentBannerAnimator", currentBannerAnimator);
    v("panel", panel);
    v("animationSpeed", animationSpeed);
    v("offsetYCharCard", offsetYCharCard);
    v("offsetYUpper", offsetYUpper);
    v("cards", cards);
    v("CurrentCharacter", CurrentCharacter);
    v("characterSystem", characterSystem);
    RewardBannerSettings& r = rewardBannerSettings;
    v("banner", r.banner);
    v("BannerShadow", r.BannerShadow);
    v("state", r.state);
    v("soulsHolder", r.soulsReward.holder);
    v("soulsText", r.soulsReward.text);
    v("soulsCircleText", r.soulsReward.circleText);
    v("soulsCollect", r.soulsReward.collectBtn);
    v("weaponHolder", r.weaponReward.holder);
    v("weaponLevelFive", r.weaponReward.LevelFive);
    v("weaponLevelTen", r.weaponReward.LevelTen);
    v("weaponLevelFifteen", r.weaponReward.LevelFifteen);
    v("weaponCollect", r.weaponReward.collectBtn);
    v("finalHolder", r.finalBossReward.holder);
    v("finalCollect", r.finalBossReward.collectBtn);
    v("checkpointHolder", r.adBannerForPoint.holder);
    v("checkpointCollect", r.adBannerForPoint.collectBtn);
    v("checkpointClose", r.adBannerForPoint.closeAdBunnerBtn);
    v("startButton", startButton);
    v("DoneAnimation", DoneAnimation);
  }
};

/// The rate-the-game offer of the story ladder, as the ladder sees it.
class IStoryOffers {
 public:
  virtual ~IStoryOffers() = default;
  virtual void ShowRateGameOfferStory() = 0;
};

class StoryBanner : public IBannerHandler, public Matches::IOpenBanner {
 public:
  /// The ladder's cards whose reaching asks for a rating once each.
  static constexpr int kRateCards[4] = {2, 6, 11, 16};

  /// `host` runs the ladder's routines (the hero's walk, the badges' hiding).
  void Inject(StoryBannerSettings* settings, IBannerStorySetupButton* setupButton, engine::Component* host);

  bool IsBannerOpen() override { return IsOpen; }
  void Open() override;
  void Close() override;

  bool isRewardBannerActive = false;
  bool IsOpen = false;
  /// The offers of the menu; they fill it in when they exist.
  IStoryOffers* offers = nullptr;

  // --- The steps, public for the screen's controls and for tests ---
  void SetupBanner();
  void SetupCharacterCard(int lastIndex);
  /// The card the hero goes to: the card of the next battle.
  static int TargetCard(const StorySave& save, int lastIndex, int levels);
  /// The index of the last won entry; 0 when the ladder is empty, -1 when nothing is won.
  static int LastIndex(const StorySave& save);
  void GetReward(int i);
  void GetFinalReward(int i);
  void GetSouls(int amount, int i, bool isFinal);
  void GetWeaponReward(int i);
  void GetWeaponRewardCallback(int i);
  void ShowAddBanner();
  void AddPointCallback();
  void PointCallback();
  void CloseAdBannerWithoutAdShowing();
  /// Where the hero stands under a card, in the content's coordinates.
  engine::Vector2 HeroPositionUnder(int card) const;
  /// The hero is walking to its card.
  bool Moving() const { return moving_; }

 private:
  StorySave& Save() const;
  const StoryModSettings& Ladder() const;
  int Levels() const;
  bool LadderComplete() const;
  void SetupCards(const std::function<void()>& then);
  void SetupSelectLine(int i, int l);
  void SetupReward(int i, int l);
  void SetupWeapon(int i, int l);
  void SetupDefaultCharCard();
  void MoveCharCardNoAnim(int t);
  engine::Routine MoveCharCard(int t);
  void PutHeroUnder(int card);
  bool OpenPopup(engine::GameObject* holder, bool shadow);
  void ClosePopup(engine::GameObject* holder);
  void FireBanner(bool activate);
  void SaveProgress() const;
  void SetStartButton();
  LevelCard* Card(int i) const;

  StoryBannerSettings* settings_ = nullptr;
  IBannerStorySetupButton* storySetupButton_ = nullptr;
  engine::Ref<engine::Component> host_;
  int checkpointLevel_ = -1;
  bool moving_ = false;
};

/// Switches the league logo while the ladder scrolls: the second league's once the content has
/// moved past the threshold.
class StoryLogoChanger : public engine::Component {
 public:
  void Construct(StoryBannerSettings* settings) { settings_ = settings; }
  void Update() override;

 private:
  StoryBannerSettings* settings_ = nullptr;
};

/// The menu scene's story ladder: holds the ladder's scene values and the banner, binds both (and the
/// menu) for the scene's components, hands the banner to the menu and its session starters; the start
/// button starts the story session.
class StoryInstaller : public engine::MonoInstaller {
 public:
  StoryBannerSettings bannerSettings;

  template <class V>
  void Fields(V& v) {
    bannerSettings.Fields(v);
  }

  void InstallBindings(engine::DiContainer& container) override;
  void Awake() override;
  void Start() override;
  void StoryStartCallback();
  StoryBanner& Banner() { return banner_; }

 private:
  StoryBanner banner_;
};

}  // namespace Brawler::Story
