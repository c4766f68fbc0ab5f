#pragma once
// The results screen's character panels: after the chest banner closes, one panel shows the player's
// hero with its win or lose look, or in a deathmatch one panel per fighter, ranked by kill/death
// points; and the next, menu and upgrade controls of the two button sets.
#include <string>
#include <vector>

#include "foundation/HeroType.h"
#include "foundation/LocalizationString.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

namespace Brawler::Matches {

class ResultsHandler;

/// The looks of a winner's or a loser's panel.
struct UISetup {
  std::string BG;
  engine::PrefabRef aura;
  std::string header;
  std::string platform;
  LocalizationString headerText{};
};

/// The menu, next and upgrade controls of one button set.
struct GameOverButtons {
  engine::Ref<engine::Button> menu;
  engine::Ref<engine::Button> next;
  engine::Ref<engine::Button> upgrade;

  void EnableButtons(bool b) const;
  void MoveButtonsX(float x) const;
  static void MoveButtonX(engine::Button* button, float x);
};

/// One character panel.
class CharPanelData : public engine::Component {
 public:
  std::vector<engine::Ref<engine::UiImage>> UIBG;
  engine::Ref<engine::Text> headerText;
  engine::Ref<engine::UiImage> UIheader;
  engine::Ref<engine::UiImage> UIplatform;
  engine::Ref<engine::Transform> auraPos;
  engine::Ref<engine::Text> dmPoints;
  std::string dmWinPlatform;
  engine::Ref<engine::Text> dmName;
  std::vector<std::string> dmHeaders;  // by standing
  /// A deathmatch winner's platform: its height and how high it stands.
  static constexpr float kDmWinPlatformHeight = 120.0f;
  static constexpr float kDmWinPlatformY = 120.0f;

  template <class V>
  void Fields(V& v) {
    v("UIBG", UIBG);
    v("headerText", headerText);
    v("UIheader", UIheader);
    v("UIplatform", UIplatform);
    v("auraPos", auraPos);
    v("dmPoints", dmPoints);
    v("dmWinPlatform", dmWinPlatform);
    v("dmName", dmName);
    v("dmHeaders", dmHeaders);
  }

  void SetUI(const UISetup& ui, bool deathmatch, int place, bool win, const std::string& name);
  void SetDmPoints(int points);
};

class EndCharacterDrawer : public engine::Component {
 public:
  engine::Ref<ResultsHandler> results;
  engine::Ref<engine::GameObject> rightPanel;
  engine::PrefabRef charPanelPrefab;
  engine::Ref<engine::RectTransform> charPanelParent;
  GameOverButtons normalButtons;
  GameOverButtons dmButtons;
  UISetup winUI;
  UISetup loseUI;
  float dmStartX = -310.0f;
  float dmDeltaX = 580.0f;
  float yOffset = 0.0f;
  float dmYOffset = 0.0f;
  /// One figure template per hero; a template's name (after its last '_') is the hero's enumeration name.
  std::vector<engine::PrefabRef> characters;
  /// Animator controllers of the win and lose moves for female and other heroes.
  std::string girlAnimCon;
  std::string manAnimCon;
  static constexpr float kFigureScale = 17.0f;
  static constexpr float kDmButtonsShift = 60.0f;

  template <class V>
  void Fields(V& v) {
    v("results", results);
    v("rightPanel", rightPanel);
    v("charPanelPrefab", charPanelPrefab);
    v("charPanelParent", charPanelParent);
    v("normalMenu", normalButtons.menu);
    v("normalNext", normalButtons.next);
    v("normalUpgrade", normalButtons.upgrade);
    v("dmMenu", dmButtons.menu);
    v("dmNext", dmButtons.next);
    v("dmUpgrade", dmButtons.upgrade);
    v("winBG", winUI.BG);
    v("winAura", winUI.aura);
    v("winHeader", winUI.header);
    v("winPlatform", winUI.platform);
    v("winHeaderText", winUI.headerText);
    v("loseBG", loseUI.BG);
    v("loseAura", loseUI.aura);
    v("loseHeader", loseUI.header);
    v("losePlatform", loseUI.platform);
    v("loseHeaderText", loseUI.headerText);
    v("dmStartX", dmStartX);
    v("dmDeltaX", dmDeltaX);
    v("yOffset", yOffset);
    v("dmYOffset", dmYOffset);
    v("characters", characters);
    v("girlAnimCon", girlAnimCon);
    v("manAnimCon", manAnimCon);
  }

  /// The menu and next controls of both sets lead home and to the next battle; upgrade opens the
  /// upgrades screen.
  void Awake() override;
  void SetUI(bool win);
  engine::Button* GetNextButton() const { return normalButtons.next.get(); }
  engine::Button* GetMenuButton() const { return normalButtons.menu.get(); }
  /// The panels made so far, in standing order.
  const std::vector<engine::Ref<CharPanelData>>& Panels() const { return panels_; }
  /// The template of a hero's figure, or null when there is none.
  const engine::PrefabRef* FindCharacter(HeroType type) const;

 private:
  void SetUISingle(bool win);
  void SetUIDeathmatch();
  CharPanelData* SetUIPanel(bool win, int siblingIndex, engine::Vector2 position, engine::Vector2 scale,
                            float heroScale, HeroType type, int place);
  void SetCharacter(bool win, engine::Transform* platform, HeroType type, float heroScale, bool deathmatch);
  std::vector<engine::Ref<CharPanelData>> panels_;
};

/// On the chest's shock-wave particles: when they stop, the claims show.
class GameOverSWCallBack : public engine::Component {
 public:
  void Construct(ResultsHandler* results) { results_ = results; }
  /// Listens for its particle system's "OnParticleSystemStopped" (the system's stop action Callback).
  void Awake() override;

 private:
  ResultsHandler* results_ = nullptr;
};

/// Shakes the camera once at game over: fires the impulse source on its object when it starts.
class EndGameCamShake : public engine::Component {
 public:
  void Start() override;
};

}  // namespace Brawler::Matches
