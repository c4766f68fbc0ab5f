/*
 * Gives a fighter its panel when the ledger has made its entry. SetupNewEntry picks a free slot,
 * instantiates the side's prefab, fits the row to the screen, fills in the first values and then
 * adds the mark and win icons. Slots are handed out through occupied flags kept in the ledger's
 * layout data, so the order in which fighters register decides where their panels stand.
 * SetupRespawn reuses the panel already held by the entry.
 */
#include "match/HealthUISetter.h"

#include <string>

#include "fighters/Health.h"
#include "fighters/Player.h"
#include "fighters/Target.h"
#include "foundation/GameSessionType.h"
#include "foundation/Online.h"
#include "foundation/PlayerGlobalSettings.h"
#include "foundation/StoryModSettings.h"
#include "match/HealthDamageManager.h"
#include "match/HealthUI.h"
#include "match/Mark.h"
#include "match/MatchSettings.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/net/NetworkView.h"
#include "platform/ui/HorizontalLayoutGroup.h"

namespace Brawler::Matches {

using Targets::Target;
using Targets::TargetType;

namespace {

bool Deathmatch() { return MatchSettings::SessionType() == GameSessionType::PVEDeathmatch; }

// Gives 0 for a fighter without a network view; ChooseSlot and WinKey ignore the number offline.
int OwnerActor(const Target* target) {
  const auto* view = target->GetComponent<engine::NetworkView>();
  return view ? view->OwnerActorNumber() : 0;
}

// The fighter's own portrait; a fighter whose template names none (the shared fighter template the
// player's hero is dressed on) shows its hero's portrait from the hero sprites.
std::string PortraitOf(const Target* target, const HealthSystem::Health* health) {
  if (health && !health->UIImage.empty()) return health->UIImage;
  if (target->heroType == HeroType::None) return {};
  return "sprites/Heroes/" + EnumName(target->heroType) + ".png";
}

}  // namespace

HealthUIPositions& HealthUISetter::Positions() const { return Deathmatch() ? hdm->deathmatchUI : hdm->basicUI; }

// A player takes an edge: the left one offline or as actor 1, the right one as any other actor.
// Offline bots fill right centre, then right edge, then left centre, because each call sees the
// flags set by the calls before it.
HealthUISetter::Slot HealthUISetter::ChooseSlot(bool isPlayer, bool online, int ownerActor,
                                                const HealthUIPositions& positions) {
  if (isPlayer) return {!(!online || ownerActor == 1), true};
  if (positions.right.edgeOccupied) return {false, false};
  if (positions.right.centerOccupied) return {true, true};
  return {true, false};
}

// The keys must match those under which `matchData` counts round wins: all offline bots share key
// 2, while online each owner has its own.
int HealthUISetter::WinKey(bool isPlayer, bool online, int ownerActor) {
  if (online) return ownerActor;
  return isPlayer ? 1 : 2;
}

HealthUI* HealthUISetter::CreatePanel(Target* target) {
  HealthUIPositions& positions = Positions();
  const Slot slot = ChooseSlot(target->type == TargetType::Player, Online::InRoom(), OwnerActor(target), positions);
  HealthUIPositions::HealthUISingle& side = slot.right ? positions.right : positions.left;
  // The slot is taken even when the layout turns out to be missing, so the next fighter is still
  // given the following slot.
  side.SetOccupied(slot.edge);
  if (!side.parent || side.prefab.empty()) {
    engine::Log::Warning("HealthUISetter: the level has no health panel layout; " + target->gameObject()->name() +
                         " gets no panel");
    return nullptr;
  }
  engine::GameObject* go = side.prefab.Instantiate(side.parent.get());
  if (!go) return nullptr;
  // The edge slot is the outer one: first on the left, last on the right.
  if (slot.right == slot.edge)
    go->transform()->SetAsLastSibling();
  else
    go->transform()->SetAsFirstSibling();
  go->setName((slot.right ? "Right" : "Left") + std::string(slot.edge ? "Edge" : "Centre"));
  auto* panel = go->GetComponent<HealthUI>();
  // SetWinIcons reads this flag: among fighters that are not players, just the one in the right
  // centre slot gets win icons.
  if (panel && slot.right && !slot.edge) panel->isRightCenter = true;
  FitRow(*side.parent);
  return panel;
}

// Adds up the active panels' widths and the gaps between them, then compares the sum with the room
// up to the top bar's middle. With 500 units from the row's outer edge to the canvas middle, the
// room is 500 - 122 = 378; two panels of 200 with a gap of 10 need 410, so the row is scaled to
// about 0.92.
void HealthUISetter::FitRow(engine::RectTransform& row) {
  auto* canvas = dynamic_cast<engine::RectTransform*>(row.parent());
  if (!canvas) return;
  float content = 0.0f;
  int count = 0;
  for (engine::Transform* child : row.children()) {
    auto* r = dynamic_cast<engine::RectTransform*>(child);
    if (!r || !child->gameObject()->activeSelf()) continue;
    content += r->rect().width;
    ++count;
  }
  if (const auto* layout = row.gameObject()->GetComponent<engine::HorizontalLayoutGroup>(); layout && count > 1)
    content += layout->spacing * static_cast<float>(count - 1);
  // The row's outer edge in its canvas, and the room from there to the top bar's middle.
  const engine::Rect area = canvas->rect();
  const float left = area.x + area.width * row.anchorMin().x + row.offsetMin().x;
  const float right = area.x + area.width * row.anchorMax().x + row.offsetMax().x;
  const float middle = area.x + area.width * 0.5f;
  // The row belongs to the side whose outer edge lies farther from the middle, so one calculation
  // serves both sides.
  const bool outerRight = right - middle >= middle - left;
  const float room = (outerRight ? right - middle : middle - left) - kTopBarMiddle;
  // Without positive room the scale stays 1, which avoids a zero or negative scale.
  const float fit = content > room && room > 0.0f ? room / content : 1.0f;
  // Shrink about the outer top corner: the pivot moves there, keeping the row's rectangle (its
  // offsets from the anchors).
  const engine::Vector2 pivot{outerRight ? 1.0f : 0.0f, 1.0f};
  // The anchored position is measured at the pivot, so it must move along with it: a size delta
  // 400 wide whose pivot goes from 0.5 to 1 shifts the position by 200. This line has to run
  // before setPivot, since it needs the old pivot.
  row.setAnchoredPosition(row.anchoredPosition() + engine::Vector2::Scale(row.sizeDelta(), pivot - row.pivot()));
  row.setPivot(pivot);
  row.setLocalScale({fit, fit});
}

void HealthUISetter::SetupNewEntry(Target* target) {
  Managers::HealthDamageManager::Entry* entry = hdm->Find(target);
  // An entry that already has a panel is left alone, so a repeated call creates no second one and
  // takes no further slot.
  if (!entry || entry->health.healthUI) return;
  HealthUI* panel = CreatePanel(target);
  HealthSystem::Health* health = target->GetHealth();
  if (panel) {
    entry->health.healthUI = panel->gameObject();
    if (panel->healthIcon) {
      const std::string icon = PortraitOf(target, health);
      if (!icon.empty()) panel->healthIcon->setSpritePath(icon);
    }
    const float now = target->TargetHealth();
    panel->SetInitialFill(now);
    // Starting from -1 makes the difference exceed the tolerance for any positive health, so the
    // number is written at once.
    float shown = -1;
    panel->SetHealthText(now, shown);
    entry->health.lastHealth = now;
  }
  SetupMark(target);
  if (panel && !hdm->tutorial) SetWinIcons(target, panel);
}

// Outside a deathmatch this does nothing. The entry must already belong to the new fighter,
// because it is looked up by that fighter.
void HealthUISetter::SetupRespawn(Target* target) {
  if (!Deathmatch()) return;
  Managers::HealthDamageManager::Entry* entry = hdm->Find(target);
  if (!entry) return;
  HealthUI* panel = entry->health.healthUI ? entry->health.healthUI->GetComponent<HealthUI>() : nullptr;
  // The deathmatch panel reads its fill back from the image before easing, so filling the image
  // here is enough to restart the bar.
  if (panel && panel->fillImage) panel->fillImage->setFillAmount(1);
  SetupMark(target);
  hdm->AnimateHP(target);
}

void HealthUISetter::SetWinIcons(Target* target, HealthUI* panel) {
  if (Deathmatch()) {
    if (panel->kdPoints) {
      panel->kdPoints->setText("0");
      panel->kdPoints->setEnabled(true);
    }
    return;
  }
  const bool isPlayer = target->type == TargetType::Player;
  if (!isPlayer && !panel->isRightCenter) return;
  const PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  const bool premium = profile && profile->premium;
  if (!isPlayer) {
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    const StoryLevel* level = MatchSettings::SessionType() == GameSessionType::StoryMode1 && scene
                                  ? MatchSettings::StoryLevelOf(scene->name())
                                  : nullptr;
    // The icon's parent is moved, not the icon, and its height is kept.
    if (level && level->enemyTypesOnThisLevel.size() >= 2 && panel->win1Icon)
      if (auto* parent = dynamic_cast<engine::RectTransform*>(panel->win1Icon->transform()->parent()))
        parent->setAnchoredPosition({kManyEnemiesWinIconX, parent->anchoredPosition().y});
  } else {
    if (panel->vipFrame) panel->vipFrame->gameObject()->SetActive(premium);
    const HealthUISprites& s = hdm->sprites;
    // An empty sprite path leaves the prefab's own picture in place, here and for the fill below.
    if (panel->fillGBImage && !(premium ? s.vipFillBG : s.fillBGImg).empty())
      panel->fillGBImage->setSpritePath(premium ? s.vipFillBG : s.fillBGImg);
    if (panel->fillImage && !(premium ? s.vipFill : s.fillImg).empty())
      panel->fillImage->setSpritePath(premium ? s.vipFill : s.fillImg);
  }
  // A missing profile or a key without a count shows the icon for a round not won.
  const int key = WinKey(isPlayer, Online::InRoom(), OwnerActor(target));
  bool won = false;
  if (profile) {
    auto it = profile->matchData.find(key);
    won = it != profile->matchData.end() && it->second > 0;
  }
  const HealthUISprites& s = hdm->sprites;
  if (isPlayer && premium)
    panel->SetWinIcon(won ? s.premiumWinImage : s.premiumNoWinImage);
  else
    panel->SetWinIcon(won ? s.winImage : s.notWinImage);
}

// In a deathmatch every fighter gets the mark sprite, offline just the local player. In an
// ordinary online match a fighter this device owns is marked too, and marks on the others are
// hidden, inactive ones included.
void HealthUISetter::SetupMark(Target* target) {
  bool marked = Deathmatch() || target->gameObject() == Person::Player::LocalPlayerInstance;
  if (Online::InRoom() && !Deathmatch()) {
    const auto* view = target->GetComponent<engine::NetworkView>();
    marked = marked || (view && view->IsMine());
    if (!marked) {
      if (Mark* mark = target->gameObject()->GetComponentInChildren<Mark>(true)) mark->Hide();
      return;
    }
  }
  if (!marked) return;
  if (Mark* mark = Mark::Of(target)) mark->SetSprite(hdm->sprites.thisMark, target);
}

}  // namespace Brawler::Matches
