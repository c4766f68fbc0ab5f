/*
 * Builds the result screen's fighter panels and wires its buttons. SetUI makes either one panel
 * for the profile's hero or one per ranked fighter. Both ways end in SetUIPanel, which
 * instantiates the template, has CharPanelData dress it and then stands an animated figure on its
 * platform. The ranking reads entries and winners from the HealthDamageManager reached through
 * results, so the scores must be settled before SetUI runs. Panels add up in panels_ and the
 * deathmatch button shift is relative, so a further SetUI call builds on the last one.
 */
#include "match/EndCharacterDrawer.h"

#include <algorithm>

#include "fighters/Target.h"
#include "foundation/EnumNames.h"
#include "foundation/HeroStoreData.h"
#include "foundation/LocalizationLoader.h"
#include "foundation/PlayerGlobalSettings.h"
#include "foundation/Settings.h"
#include "match/DeathmatchManager.h"
#include "match/HealthDamageManager.h"
#include "match/MatchSettings.h"
#include "match/ResultsHandler.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Animator.h"
#include "platform/render/AnimatorController.h"
#include "platform/render/ImpulseSource.h"

namespace Brawler::Matches {

namespace {
// Points at the first matching card inside the hero list, not at a copy. A hero without a card
// gives null, and callers then fall back to the enumeration name or the default animations.
const HeroCard* CardOf(HeroType type) {
  for (const HeroCard& card : MatchSettings::GameSettings().heroStoreData.heroes)
    if (card.hero == type) return &card;
  return nullptr;
}

engine::RectTransform* RectOf(engine::Component* c) {
  return c ? dynamic_cast<engine::RectTransform*>(c->transform()) : nullptr;
}

// An empty path keeps the sprite the template came with, so a look may leave parts unset.
void SetSprite(engine::UiImage* image, const std::string& sprite) {
  if (image && !sprite.empty()) image->setSpritePath(sprite);
}
}  // namespace

// --- GameOverButtons ---

void GameOverButtons::EnableButtons(bool b) const {
  for (engine::Button* button : {menu.get(), next.get(), upgrade.get()})
    if (button) button->gameObject()->SetActive(b);
}

void GameOverButtons::MoveButtonsX(float x) const {
  for (engine::Button* button : {menu.get(), next.get(), upgrade.get()}) MoveButtonX(button, x);
}

// The shift is added to the present position: 60 moves a button from x 100 to 160, and a second
// call to 220.
void GameOverButtons::MoveButtonX(engine::Button* button, float x) {
  if (engine::RectTransform* rect = RectOf(button)) {
    engine::Vector2 p = rect->anchoredPosition();
    rect->setAnchoredPosition({p.x + x, p.y});
  }
}

// --- CharPanelData ---

void CharPanelData::SetUI(const UISetup& ui, bool deathmatch, int place, bool win, const std::string& name) {
  for (const engine::Ref<engine::UiImage>& bg : UIBG) SetSprite(bg.get(), ui.BG);
  if (!ui.aura.empty()) ui.aura.Instantiate(auraPos ? auraPos.get() : transform());
  if (deathmatch) {
    // Only a deathmatch winner's platform changes; losers keep the template's. Width and x stay,
    // while height and y are set. This must happen before the figure is placed, because
    // SetCharacter copies the platform's position.
    if (win && UIplatform) {
      SetSprite(UIplatform.get(), dmWinPlatform);
      if (engine::RectTransform* platform = RectOf(UIplatform.get())) {
        platform->setSizeDelta({platform->sizeDelta().x, kDmWinPlatformHeight});
        platform->setAnchoredPosition({platform->anchoredPosition().x, kDmWinPlatformY});
      }
    }
    // The place counts from 0. With three headers, place 3 is past the end and keeps the
    // template's header.
    if (UIheader && place >= 0 && place < static_cast<int>(dmHeaders.size()))
      SetSprite(UIheader.get(), dmHeaders[static_cast<size_t>(place)]);
    if (headerText) headerText->gameObject()->SetActive(false);
    if (dmName) {
      if (engine::Transform* parent = dmName->transform()->parent()) parent->gameObject()->SetActive(true);
      dmName->setText(name);
    }
    return;
  }
  // The screen's title says the result; the panel's ribbon (in the result's colours) names the fighter.
  if (headerText) headerText->setText(name.empty() ? LocalizationLoader::GetString(ui.headerText) : name);
  SetSprite(UIplatform.get(), ui.platform);
  SetSprite(UIheader.get(), ui.header);
}

void CharPanelData::SetDmPoints(int points) {
  if (!dmPoints) return;
  if (engine::Transform* parent = dmPoints->transform()->parent()) parent->gameObject()->SetActive(true);
  dmPoints->setText(std::to_string(points));
}

// --- EndCharacterDrawer ---

void EndCharacterDrawer::Awake() {
  // The listeners capture this copy, not the drawer, and test it at each click. Set results before
  // Awake, since a later change does not reach them.
  engine::Ref<ResultsHandler> referee = results;
  for (const GameOverButtons* set : {&normalButtons, &dmButtons}) {
    if (set->menu)
      set->menu->onClick.SetListener([referee] {
        if (referee) referee->ExitGame();
      });
    if (set->next)
      set->next->onClick.SetListener([referee] {
        if (referee) referee->Next();
      });
    if (set->upgrade)
      set->upgrade->onClick.SetListener([referee] {
        if (referee && referee->openUpgrades) referee->openUpgrades();
      });
  }
}

void EndCharacterDrawer::SetUI(bool win) {
  // The win argument counts only for the single panel; in a deathmatch each fighter's result comes
  // from the winners list.
  if (MatchSettings::SessionType() == GameSessionType::PVEDeathmatch)
    SetUIDeathmatch();
  else
    SetUISingle(win);
}

void EndCharacterDrawer::SetUISingle(bool win) {
  normalButtons.EnableButtons(true);
  dmButtons.EnableButtons(false);
  PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  const HeroType hero = profile ? profile->GetCurrentType() : HeroType::Man;
  const engine::Vector2 position = charPanelParent ? charPanelParent->anchoredPosition() : engine::Vector2{};
  SetUIPanel(win, 1, position, {1, 1}, 1.0f, hero, win ? 0 : 1);
}

void EndCharacterDrawer::SetUIDeathmatch() {
  if (rightPanel) rightPanel->SetActive(false);
  normalButtons.EnableButtons(true);
  dmButtons.EnableButtons(false);
  normalButtons.MoveButtonsX(kDmButtonsShift);
  Managers::HealthDamageManager* hdm = results ? results->hdm.get() : nullptr;
  // The buttons are already on and moved by now, so the screen can be left even when there is
  // nobody to rank.
  if (!hdm) return;
  std::vector<const Managers::HealthDamageManager::Entry*> standing;
  for (const auto& entry : hdm->entries)
    if (entry.target) standing.push_back(&entry);
  // Stable, so fighters with equal points keep their booking order: points 2, 5, 5 rank the second
  // entry first, then the third, then the first.
  std::stable_sort(standing.begin(), standing.end(),
                   [](const auto* a, const auto* b) { return a->damage.kdPoints > b->damage.kdPoints; });
  const DeathmatchManager* dm = &hdm->Deathmatch();
  const float y = charPanelParent ? charPanelParent->anchoredPosition().y : 0.0f;
  for (size_t p = 0; p < standing.size(); ++p) {
    Targets::Target* target = standing[p]->target.get();
    const bool win = dm && std::any_of(dm->deathmatchWinners.begin(), dm->deathmatchWinners.end(),
                                       [target](const engine::Ref<Targets::Target>& w) { return w.get() == target; });
    const int place = static_cast<int>(p);
    // With the default spacing, places 0, 1 and 2 stand at x -310, 270 and 850.
    CharPanelData* panel = SetUIPanel(win, place + 1, {dmStartX + dmDeltaX * static_cast<float>(place), y},
                                      {0.8f, 0.85f}, 0.7f, target->heroType, place);
    if (panel) panel->SetDmPoints(standing[p]->damage.kdPoints);
  }
}

CharPanelData* EndCharacterDrawer::SetUIPanel(bool win, int siblingIndex, engine::Vector2 position,
                                              engine::Vector2 scale, float heroScale, HeroType type, int place) {
  const UISetup& ui = win ? winUI : loseUI;
  engine::Transform* parent = charPanelParent ? charPanelParent.get() : transform();
  engine::GameObject* made = charPanelPrefab.Instantiate(parent);
  if (!made) return nullptr;
  made->transform()->SetSiblingIndex(siblingIndex);
  if (auto* rect = dynamic_cast<engine::RectTransform*>(made->transform())) rect->setAnchoredPosition(position);
  made->transform()->setLocalScale(scale);
  CharPanelData* panel = made->GetComponent<CharPanelData>();
  if (!panel) {
    engine::Log::Warning("EndCharacterDrawer: the panel template has no CharPanelData");
    return nullptr;
  }
  const HeroCard* card = CardOf(type);
  const bool deathmatch = MatchSettings::SessionType() == GameSessionType::PVEDeathmatch;
  panel->SetUI(ui, deathmatch, place, win, card ? card->GetName() : EnumName(type));
  // Without a platform image the panel's own transform stands in, and the figure's holder then
  // becomes the panel's sibling instead of its child.
  SetCharacter(win, panel->UIplatform ? panel->UIplatform->transform() : made->transform(), type, heroScale,
               deathmatch);
  panels_.push_back(panel);
  return panel;
}

const engine::PrefabRef* EndCharacterDrawer::FindCharacter(HeroType type) const {
  const std::string name = EnumName(type);
  for (const engine::PrefabRef& figure : characters) {
    // Only the part after the last underscore is compared: "Figure_Big_Man" matches Man, and a
    // name without an underscore is compared whole. An enumeration name that itself holds an
    // underscore could not match.
    const size_t cut = figure.name.rfind('_');
    const std::string own = cut == std::string::npos ? figure.name : figure.name.substr(cut + 1);
    if (own == name) return &figure;
  }
  return nullptr;
}

void EndCharacterDrawer::SetCharacter(bool win, engine::Transform* platform, HeroType type, float heroScale,
                                      bool deathmatch) {
  const engine::PrefabRef* figure = FindCharacter(type);
  if (!figure || !platform) return;
  // The figure stands on its platform, inside the platform's panel.
  auto* holder = engine::RectTransform::Create("EndAnimationParent", platform->parent());
  // This scale multiplies with the figure's own: in a deathmatch 0.7 * 17 = 11.9, before the
  // panel's scale.
  holder->setLocalScale({heroScale, heroScale});
  const float lift = deathmatch ? dmYOffset : yOffset;
  if (auto* rect = dynamic_cast<engine::RectTransform*>(platform)) {
    // An anchored position is relative to the anchors, so the platform's position means the same
    // spot here only once its anchors are copied too.
    holder->setAnchors(rect->anchorMin(), rect->anchorMax());
    holder->setSizeDelta({0, 0});
    holder->setAnchoredPosition({rect->anchoredPosition().x, rect->anchoredPosition().y + lift});
  } else {
    holder->setLocalPosition({platform->localPosition().x, platform->localPosition().y + lift});
  }
  engine::GameObject* hero = figure->Instantiate(holder);
  if (!hero) return;
  if (auto* rect = dynamic_cast<engine::RectTransform*>(hero->transform())) rect->setAnchoredPosition({0, 0});
  hero->transform()->setLocalRotation(0);
  const HeroCard* card = CardOf(type);
  // A hero without a card gets the same controller as one that is not female.
  const std::string& controller = card && card->gender == HeroGenderType::female ? girlAnimCon : manAnimCon;
  if (auto* animator = hero->GetComponent<engine::Animator>()) {
    if (!controller.empty())
      if (auto loaded = engine::AnimatorController::Load(controller)) animator->setRuntimeAnimatorController(loaded);
    // The trigger follows the controller swap so that it goes to the controller that will play,
    // and comes before enabling so that the move is already chosen.
    animator->SetTrigger(win ? "win" : "lose");
    animator->setEnabled(true);
  }
  hero->transform()->setLocalScale({kFigureScale, kFigureScale});
}

// --- GameOverSWCallBack, EndGameCamShake ---

void GameOverSWCallBack::Awake() {
  // results_ is tested when the message arrives, so Construct may run after Awake.
  RegisterMessage("OnParticleSystemStopped", [this] {
    if (results_) results_->OnShockwaveStop();
  });
}

void EndGameCamShake::Start() {
  if (auto* source = GetComponent<engine::ImpulseSource>()) source->GenerateImpulse();
}

}  // namespace Brawler::Matches
