#pragma once
// Gives every fighter the ledger books its head-up panel: the player's side on the left, the
// opponents on the right (each side has an edge and a centre slot), the first bar, the win icons and
// the head mark. A deathmatch respawn takes over the dead twin's panel.
#include <string>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"

namespace Brawler {
struct Settings;
}
namespace Brawler::Targets {
class Target;
}
namespace Brawler::Managers {
class HealthDamageManager;
}

namespace Brawler::Matches {

class HealthUI;

/// Where one layout's panels go: a side each.
struct HealthUIPositions {
  struct HealthUISingle {
    engine::Ref<engine::RectTransform> parent;  // a horizontal layout group
    engine::PrefabRef prefab;
    bool centerOccupied = false;
    bool edgeOccupied = false;
    void SetOccupied(bool edge) { (edge ? edgeOccupied : centerOccupied) = true; }
  };
  HealthUISingle left;
  HealthUISingle right;
};

/// The sprites the health display puts on panels and marks.
struct HealthUISprites {
  std::string premiumNoWinImage, premiumWinImage, vipFill, vipFillBG, fillImg, fillBGImg, notWinImage, winImage,
      thisMark;
};

class HealthUISetter {
 public:
  /// The win icons of the first bot of a story level with two or more enemies move here.
  static constexpr float kManyEnemiesWinIconX = 636.0f;
  /// The top bar's middle, kept for the emote and pause buttons and the clock between them: a row
  /// of panels ends this many units short of its canvas's middle.
  static constexpr float kTopBarMiddle = 122.0f;

  /// Shrinks a side's row of panels toward its outer top corner when its panels would reach into
  /// the top bar's middle (two panels on a side of a narrow screen); a row that fits keeps its size.
  static void FitRow(engine::RectTransform& row);

  HealthUISetter(Managers::HealthDamageManager* hdm, const Settings* settings) : hdm(hdm), settings(settings) {}

  /// A fighter got its ledger entries: its panel, first bar, head mark and win icons.
  void SetupNewEntry(Targets::Target* target);
  /// A deathmatch respawn took over an entry: refill its panel, mark the new fighter, shake.
  void SetupRespawn(Targets::Target* target);

  /// Where a fighter's panel goes: left or right, edge or centre.
  struct Slot {
    bool right = false;
    bool edge = false;
  };
  static Slot ChooseSlot(bool isPlayer, bool online, int ownerActor, const HealthUIPositions& positions);
  /// The round-win key of `matchData`: online the owner's actor, offline 2 for a bot and 1 for the player.
  static int WinKey(bool isPlayer, bool online, int ownerActor);

 private:
  HealthUI* CreatePanel(Targets::Target* target);
  void SetWinIcons(Targets::Target* target, HealthUI* panel);
  void SetupMark(Targets::Target* target);
  HealthUIPositions& Positions() const;

  Managers::HealthDamageManager* hdm;
  const Settings* settings;
};

}  // namespace Brawler::Matches
