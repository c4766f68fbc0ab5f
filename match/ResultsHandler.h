#pragma once
// The match scene's referee for everything after a fighter dies: it decides when a round is over,
// plays the slow motion, counts round wins offline and online (two end the match), runs the round
// timer and sudden death, plays the game-over slide, reloads the level for the next round, and at
// the end of the match books energy, statistics and the story ladder and opens the results. It also
// handles the next battle (a new bot level, or online a rematch agreed through a room event) and
// the way home.
#include <functional>
#include <string>
#include <vector>

#include "fighters/IResultsHandler.h"
#include "foundation/BaseViewPresenter.h"
#include "foundation/FaderToLevel.h"
#include "foundation/IGameplayCanvases.h"
#include "match/HealthDamageManager.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "platform/net/NetworkCallbackTarget.h"
#include "platform/net/NetworkView.h"
#include "platform/render/Camera.h"
#include "platform/render/EffectLayer.h"
#include "platform/render/EffectVolume.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/VirtualCamera.h"
#include "platform/ui/AnimatedLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace Brawler {
class PlayerGlobalSettings;
class AchievementStats;
}  // namespace Brawler
namespace Brawler::Offers {
class IPackTransition;
}

namespace Brawler::Matches {

class MultiplayerManager;
class EndCharacterDrawer;

/// The achievement pop-ups of the results screen, as the results screen sees them.
class IAchievementList {
 public:
  virtual ~IAchievementList() = default;
  /// Looks for newly reached achievement tiers and pops them up.
  virtual void GetNewAchievements() = 0;
  /// An achievement pop-up is being shown.
  virtual bool ShowingAchievements() const = 0;
};

/// The offers of the match scene, as the results screen sees them.
class IMatchOffers {
 public:
  virtual ~IMatchOffers() = default;
  /// A rented hero's time is over: the hero chosen before comes back.
  virtual void OnRentingEnd() = 0;
  /// The hero-rent and rate-the-game offers, when they are due.
  virtual void ShowRentAndRate() = 0;
};

class ResultsHandler : public BaseViewPresenter,
                       public HealthSystem::IResultsHandler,
                       public IGameplayCanvases,
                       public engine::NetworkRpcReceiver {
 public:
  /// The fixed id of the referee's networked view in every level scene.
  static constexpr int kViewId = 4;
  static constexpr const char* PlayerLeftText = "Player left";
  static constexpr const char* WaitingText = "Waiting for other player";

  // --- Scene references and designer values ---
  engine::Ref<engine::Camera> cam;
  engine::Ref<FaderToLevel> fader;
  std::vector<engine::PrefabRef> suddenDeath;
  /// The full-screen image effects: the camera's effect layer and the volume its ramp raises.
  engine::Ref<engine::EffectLayer> ppLayer;
  engine::Ref<engine::EffectVolume> ppVolume;
  float ppEnableTime = 0.5f;
  float timeScaleTime = 1.0f;
  float endTimeScale = 0.2f;
  engine::Ref<Managers::HealthDamageManager> hdm;
  engine::Ref<engine::GameObject> gameSettings;
  /// A tutorial level's skip button, hidden at the match end.
  engine::Ref<engine::GameObject> skipButton;
  engine::Ref<engine::GameObject> inputCanvas;
  engine::Ref<engine::GameObject> HUDCanvas;
  engine::Ref<engine::GameObject> slidePanel;
  /// The virtual camera that follows the dying fighter during the slow motion.
  engine::Ref<engine::VirtualCamera> deathCam;
  engine::Ref<engine::GameObject> gameOverCanvas;
  /// The pack-offer overlay's template, created over the results screen at the scene's start.
  engine::PrefabRef Packs;
  /// The achievements pop-up placed over the results when the scene has none of its own.
  engine::PrefabRef achievementPopup{"AchievementPopup"};
  engine::Ref<engine::Text> resultText;
  engine::Ref<engine::Text> mpStatusText;
  engine::Ref<engine::Text> timerText;
  bool useTimer = true;
  // The results screen: the chest banner, the claim controls and the coin totals.
  engine::Ref<engine::GameObject> chest;
  engine::Ref<engine::GameObject> coins;
  engine::Ref<engine::AnimatedLayout> chestBanner;
  engine::Ref<engine::GameObject> chestBanChest;
  engine::Ref<engine::GameObject> buttons;
  engine::Ref<engine::Button> chestOpenButton;
  engine::Ref<engine::Button> claimButton;
  engine::Ref<engine::Button> claim2Button;
  engine::Ref<engine::AnimatedLayout> claimButtonText;
  engine::Ref<engine::Text> pointsNum;
  engine::Ref<engine::Text> underCoinsPoints;
  engine::Ref<engine::Text> rightCoinsText;
  /// Seconds the chest's shock wave lasts when the chest has no particle system to say so.
  float shockwaveSeconds = 1.2f;
  engine::Ref<EndCharacterDrawer> charDrawer;
  engine::Ref<engine::ParticleSystem> addCoins;
  /// Panels over the results screen that keep the back key from leading home while one is shown
  /// (the upgrades screen with its energy panel and shop, the settings blocker and banner, the
  /// statistics panel, the offers' banners).
  std::vector<engine::Ref<engine::GameObject>> backKeyBlockers;
  /// The achievement pop-ups and the offers of the scene; they fill these in when they exist.
  IAchievementList* achievements = nullptr;
  IMatchOffers* offer = nullptr;
  /// Opens the upgrades screen from the results screen's upgrade control (the upgrades screen fills it in).
  std::function<void()> openUpgrades;
  /// Whether the interstitial pacing allows an ad now (start-up fills it in; without it, never).
  static inline std::function<bool()> canShowAd;

  // --- State ---
  /// The created pack-offer overlay, or null.
  Offers::IPackTransition* transition = nullptr;
  int currentPoints = 0;
  std::vector<int> readyRestart;
  bool gameOver = false;
  bool lose = false;
  int nextLevel = -1;
  MultiplayerManager* mm = nullptr;
  bool startTimer = false;
  float time = 0;
  std::vector<int> updatedList;
  bool sudDeath = false;
  bool isLastRound = false;
  engine::Ref<engine::GameObject> death;
  bool otherLeft = false;
  bool showingAds = false;
  bool disableHud = false;
  bool afterChest = false;
  engine::Ref<engine::Transform> deathCamTarget;

  /// Raised at an offline match scene's start: whether the bot side has already won a round.
  static inline engine::Event<bool> onLastRoundEvent;
  engine::Event<> HomePressed;

  template <class V>
  void Fields(V& v) {
    PresenterFields(v);
    v("cam", cam);
    v("fader", fader);
    v("suddenDeath", suddenDeath);
    v("ppLayer", ppLayer);
    v("ppVolume", ppVolume);
    v("ppEnableTime", ppEnableTime);
    v("timeScaleTime", timeScaleTime);
    v("endTimeScale", endTimeScale);
    v("hdm", hdm);
    v("gameSettings", gameSettings);
    v("skipButton", skipButton);
    v("inputCanvas", inputCanvas);
    v("HUDCanvas", HUDCanvas);
    v("slidePanel", slidePanel);
    v("deathCam", deathCam);
    v("gameOverCanvas", gameOverCanvas);
    v("Packs", Packs);
    v("achievementPopup", achievementPopup);
    v("resultText", resultText);
    v("mpStatusText", mpStatusText);
    v("timerText", timerText);
    v("useTimer", useTimer);
    v("chest", chest);
    v("coins", coins);
    v("chestBanner", chestBanner);
    v("chestBanChest", chestBanChest);
    v("buttons", buttons);
    v("chestOpenButton", chestOpenButton);
    v("claimButton", claimButton);
    v("claim2Button", claim2Button);
    v("claimButtonText", claimButtonText);
    v("pointsNum", pointsNum);
    v("underCoinsPoints", underCoinsPoints);
    v("rightCoinsText", rightCoinsText);
    v("shockwaveSeconds", shockwaveSeconds);
    v("charDrawer", charDrawer);
    v("addCoins", addCoins);
    v("backKeyBlockers", backKeyBlockers);
  }

  void Construct(MultiplayerManager* mm);
  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

  bool GameOver() const override { return gameOver; }

  // --- Round end ---
  void YouWin(bool left);
  void YouLose(bool left);
  void UpdateDeathCamTarget(engine::Transform* target);
  void Timer() { startTimer = true; }
  void SetCanvases(bool b) override;
  void FadeToLevel(const std::string& levelName);
  void FaderToMenu() { FadeToLevel("Menu"); }
  void SetLoseEnergy();
  void OnSlideStart();
  void OnSlideMiddle();
  void Next();
  void ExitGame();
  /// Switches the image effects on and raises the volume's weight from 0 to 1 over `ppEnableTime`
  /// (nothing in the match starts it).
  engine::Routine EnablePP();
  /// Round ends nothing in the match calls: a win only marks a departure; a loss sets `lose` too.
  void YouWinReal(bool left);
  void YouLoseReal(bool left);
  /// Loads a scene at once, at normal time and physics step (nothing in the match calls them).
  void LoadLevel(const std::string& levelName);
  void LoadLevel(int buildIndex);

  // --- The results screen (ResultsScreen.cpp) ---
  static constexpr const char* DoubleRewardPlacement = "rv_battle_end_2x_reward";
  static constexpr float kClaimDelay = 2.0f;
  static constexpr float kFadeIn = 0.4f;
  static constexpr float kCoinsDelay = 0.5f;
  static constexpr float kAfterBattleAdDelay = 3.0f;
  /// The coins of the match: this round's points and the earlier rounds'.
  int Total() const;
  void ChestOpen();
  void SetResultsNumbers();
  void OnShockwaveStop();
  void SetupClaim();
  void OnFailAds();
  void OnNoInet();
  void Claim();
  void Claim2();
  void _Claim2();
  void AddSingleCoins();
  void AddDoubleCoins();
  void CloseChestBanner();
  void ShowAfterBattleAd();
  void AfterAds();
  /// Sets whether the next and the menu control work (not in the scene "Tutorial_3.2").
  void SetButtons(bool nextBut, bool mainButton);
  /// The share control: asks for the storage permission, nothing more.
  void Share();
  void ShareAfterSave(bool /*saved*/) {}
  /// Whether the back key may lead home now.
  bool BackKeyLeadsHome() const;
  bool ShockwaveStopped() const { return shockwaveStopped_; }
  /// Coins paid by a claim so far (0 until one is paid).
  int PaidCoins() const { return paidCoins_; }

  // --- Remote calls and the rematch event ---
  void RegisterRpcs(engine::NetworkRpcs& rpcs) override;
  void AddWinCount(int actorWin, bool win);
  void SetSuddenDeath(int rnd);
  void OnEvent(const engine::EventData& event) override;

 private:
  void DisableObjects();
  void SetOtherLeftState(bool youDisc);
  void SetWaitingText();
  void ShowGameOver();
  void WinCount(bool win);
  void CheckWinCount();
  void GameTimer();
  void SetAds();
  void SetStats();
  void MatchEnd();
  void OfferMasterPack(PlayerGlobalSettings& profile);
  void AskRematch();
  engine::Routine ChangeTimeScale();
  engine::Routine SuddenDeathEffects();
  void AddWinCountCall(int actorWin, bool win, const engine::RpcInfo& info);
  void SetSuddenDeathCall(int rnd, const engine::RpcInfo& info);
  void MarkLevelPlayed();
  void MarkPlayed(AchievementStats* achievements, int buildIndex);
  /// The upgrades screen (or its energy panel or shop), a settings panel or an offer's banner shows.
  bool PanelHoldsBackKey() const;
  void PayCoins(int amount, bool doubled);
  engine::Routine WaitForShockwave();
  std::vector<engine::AnimatedLayout*> Elements(engine::GameObject* root) const;
  bool shockwaveStopped_ = false;
  bool claimStarted_ = false;
  bool paid_ = false;
  int paidCoins_ = 0;
  int paidFrom_ = 0;  // the balance before and after the claim paid, for the counter to show
  int paidTo_ = 0;
  engine::Color claimTextColor_{1, 1, 1, 1};
  bool registered_ = false;
  bool roundBooked_ = false;
  bool roundWon_ = false;
};

}  // namespace Brawler::Matches
