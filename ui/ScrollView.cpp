/*
 * Fills the hero carousel with cards and keeps each card's look in step with the save and its
 * place on the strip. The view takes its heroes from the settings in Awake, hands the cards the
 * unlock event in Start, and while enabled follows the scroll controller's position. A card draws
 * itself locked or unlocked from its hero's data, remembers its last place so it can be posed
 * again when enabled, and plays an effect when its own hero is unlocked.
 */
#include "ui/ScrollView.h"

#include <cmath>

#include "foundation/EnumNames.h"
#include "foundation/LocalizationLoader.h"
#include "foundation/SaveFile.h"
#include "foundation/Settings.h"
#include "match/MatchSettings.h"
#include "platform/core/Scene.h"
#include "platform/ui/RectTransform.h"
#include "ui/CellMaker.h"

namespace Brawler {

namespace {
bool IsUnlocked(HeroType hero) {
  const SaveFile* save = SaveFile::Instance();
  // Without a save every hero counts as locked.
  return save && save->heroSaveSettings.IsUnlocked(hero);
}

// Coins come first: a card priced in both shows only the coins. With neither price above 0 it
// shows "?".
std::string PriceText(const HeroCard& card) {
  if (card._priceCoins() > 0)
    return std::to_string(card._priceCoins()) + " " + LocalizationLoader::GetString(LocalizationString::Coins);
  if (card._priceSouls() > 0)
    return std::to_string(card._priceSouls()) + " " + LocalizationLoader::GetString(LocalizationString::Souls);
  return "?";
}
}  // namespace

std::string ScrollViewCell::FigureTemplate(const HeroCard& card) {
  const std::string bot = "Bot_" + EnumName(card.hero);
  if (engine::Prefabs::Exists(bot)) return bot;
  // "Fighter" is the last resort, when there is neither a bot template nor a store prefab.
  return card.storePrefab.empty() ? std::string("Fighter") : card.storePrefab;
}

void ScrollViewCell::SetContext(const HeroCardContext& context) {
  context_ = context;
  // Replaced before the null check, so a context without an event silences the old handler too.
  alive_ = std::make_shared<int>(0);  // silences the handler given to an earlier event
  if (!context_.unlockEvent) return;
  std::weak_ptr<int> alive = alive_;
  context_.unlockEvent->OnUnlockHeroEvent().Add([this, alive](HeroType h) {
    // The token must be tested before the card is touched, since the captured pointer doesn't keep
    // the card alive.
    if (!alive.expired()) HeroUnlockEvent_OnUnlockHeroEvent(h);
  });
}

void ScrollViewCell::SetupSprite(const HeroCard& card, bool isUnlocked) {
  if (img) {
    const std::string& sprite = isUnlocked ? card.OpenCardSprite : card.CloseCardSprite;
    // An empty path keeps the current picture; the colour below still changes.
    if (!sprite.empty()) img->setSpritePath(sprite);
    img->setColor(isUnlocked ? openColor : closedColor);
  }
  if (Crown) {
    const bool epic = card.rareType == HeroRareType::epic;
    Crown->gameObject()->SetActive(epic);
    if (epic) Crown->setSpritePath(isUnlocked ? openCrown : closedCrown);
  }
  if (figure) {
    figure->SetFigure(FigureTemplate(card));
    figure->setColor(isUnlocked ? engine::Color::white() : kLockedFigure);
  }
  if (lockText) lockText->setText(isUnlocked ? std::string() : PriceText(card));
}

void ScrollViewCell::UpdateContent(const HeroCard& data) {
  // The unlock handler compares against this copy, so it has to be stored whenever the card gets
  // another hero.
  person = data;
  const bool unlocked = IsUnlocked(data.hero);
  if (nameText) nameText->setText(LocalizationLoader::GetString(data.locName));
  SetupSprite(data, unlocked);
  if (EpicGlow) {
    const bool glow = unlocked && data.rareType == HeroRareType::epic;
    EpicGlow->gameObject()->SetActive(glow);
    if (glow) EpicGlow->Play();
  }
}

void ScrollViewCell::UpdatePosition(float position) {
  lastPosition = position;
  if (auto* rt = dynamic_cast<engine::RectTransform*>(transform())) {
    // Both anchors sit on one point with no offset, so the card's place scales with its parent's
    // width: 0 is the left edge, 1 the right, at mid height.
    rt->setAnchorMin({position, 0.5f});
    rt->setAnchorMax({position, 0.5f});
    rt->setAnchoredPosition({0, 0});
  }
  if (animator && animator->gameObject()->activeInHierarchy()) {
    // The position doubles as the time within the state, so 0.5 shows its middle. Speed 0 holds
    // that pose until the next call.
    animator->Play(scrollStateHash, 0, position);
    animator->setSpeed(0);
  }
}

// An inactive animator is skipped above, so the last place is applied again here.
void ScrollViewCell::OnEnable() { UpdatePosition(lastPosition); }

void ScrollViewCell::HeroUnlockEvent_OnUnlockHeroEvent(HeroType hero) {
  if (hero != person.hero) return;
  const bool epic = person.rareType == HeroRareType::epic;
  PlayEffect(epic);
  // Passes true instead of asking the save, so the look doesn't depend on the save being updated
  // before the event.
  SetupSprite(person, true);
}

// An epic unlock plays both particle systems. Any other shows the plain effect and switches both
// off.
void ScrollViewCell::PlayEffect(bool isSpecial) {
  if (isSpecial) {
    for (engine::ParticleSystem* p : {EpicEffect.get(), EpicGlow.get()})
      if (p) {
        p->gameObject()->SetActive(true);
        p->Play();
      }
  } else {
    if (effect) effect->SetActive(true);
    for (engine::ParticleSystem* p : {EpicEffect.get(), EpicGlow.get()})
      if (p) p->gameObject()->SetActive(false);
  }
  StartCoroutine(HideEffect(isSpecial));
}

engine::Routine ScrollViewCell::HideEffect(bool isSpecial) {
  if (isSpecial) {
    // The wait lasts as long as the glow's own duration, or 1 second without one. Only EpicEffect
    // is switched off afterwards; the glow stays on, as UpdateContent shows it for an unlocked
    // epic hero.
    co_await engine::Seconds(EpicGlow ? EpicGlow->main().duration : 1.0f);
    if (EpicEffect) {
      EpicEffect->Stop();
      EpicEffect->gameObject()->SetActive(false);
    }
  } else {
    co_await engine::Seconds(1.0f);
    if (effect) effect->SetActive(false);
  }
}

void ScrollView::Awake() {
  if (scrollPositionController) scrollPositionController->SetDataCount(0);
  const Settings& settings = Matches::MatchSettings::GameSettings();
  const size_t n = settings.heroStoreData.heroes.size();
  // Fewer heroes means wider spacing: 3 give about 0.67, 6 give 0.5. The check avoids dividing by
  // zero.
  if (n > 0) cellInterval = 1.0f / static_cast<float>(n) + 0.33333334f;
  // The parameter is taken by value, so the view gets its own copy and the settings' list stays
  // whole.
  UpdateData(settings.heroStoreData.heroes);
}

void ScrollView::Start() {
  if (CellMaker* maker = engine::FindObjectOfType<CellMaker>(true); maker && maker->UnlockEvent())
    SetContext({maker->UnlockEvent()});
}

void ScrollView::OnCellCreated(Cell* cell) {
  if (auto* card = dynamic_cast<ScrollViewCell*>(cell)) SCells.emplace_back(card);
}

void ScrollView::OnEnable() {
  // The flag prevents a second subscription, which would move the strip twice per change.
  if (scrollPositionController && !subscribed_) {
    subscription_ = scrollPositionController->OnUpdatePosition.Add([this](float p) { UpdatePosition(p); });
    subscribed_ = true;
  }
  UpdateContents();
}

void ScrollView::OnDisable() {
  if (scrollPositionController && subscribed_) scrollPositionController->OnUpdatePosition.Remove(subscription_);
  // Cleared even when the controller is gone, so the next OnEnable can subscribe again.
  subscribed_ = false;
}

void ScrollView::UpdateData(std::vector<HeroCard> data) {
  cellData = std::move(data);
  // The controller's count has to match cellData, because its range and looping are worked out
  // from it.
  if (scrollPositionController) scrollPositionController->SetDataCount(static_cast<int>(cellData.size()));
  UpdateContents();
}

int ScrollView::IndexOf(HeroType hero) const {
  for (size_t i = 0; i < cellData.size(); ++i)
    if (cellData[i].hero == hero) return static_cast<int>(i);
  return -1;
}

}  // namespace Brawler
