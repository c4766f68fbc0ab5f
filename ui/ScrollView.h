#pragma once
// The hero carousel: a reel strip of hero cards (item p stands in the centre at position p). Each
// card draws its hero's figure, its name and its price, and is posed by its animator's "scroll"
// state sampled at its place across the view.
#include <memory>
#include <string>
#include <vector>

#include "foundation/HeroStoreData.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/ReelStrip.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFigure.h"
#include "platform/ui/UiImage.h"
#include "progression/HeroUnlocker.h"
#include "ui/ScrollPositionController.h"

namespace Brawler {

/// What every card is handed: the store's unlock event (null when no store is in the scene).
struct HeroCardContext {
  IHeroUnlockEvent* unlockEvent = nullptr;
};

/// One hero card of the carousel.
class ScrollViewCell : public engine::ReelStripCell<HeroCard, HeroCardContext> {
 public:
  static constexpr const char* kScrollState = "scroll";
  /// The figure's colour on a locked card: a dark silhouette.
  static constexpr engine::Color kLockedFigure{0.1f, 0.1f, 0.16f, 1};

  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Text> nameText;
  engine::Ref<engine::Text> lockText;
  engine::Ref<engine::UiImage> img;
  engine::Ref<engine::UiFigure> figure;
  engine::Ref<engine::GameObject> effect;
  engine::Ref<engine::ParticleSystem> EpicGlow;
  engine::Ref<engine::ParticleSystem> EpicEffect;
  engine::Ref<engine::UiImage> Crown;
  std::string openCrown, closedCrown;  // sprite asset paths
  engine::Color openColor{0.25f, 0.45f, 0.75f, 1};
  engine::Color closedColor{0.3f, 0.3f, 0.35f, 1};
  float lastPosition = 0;
  int scrollStateHash = engine::Animator::StringToHash(kScrollState);
  HeroCard person;

  template <class V>
  void Fields(V& v) {
    v("animator", animator);
    v("nameText", nameText);
    v("lockText", lockText);
    v("img", img);
    v("figure", figure);
    v("effect", effect);
    v("EpicGlow", EpicGlow);
    v("EpicEffect", EpicEffect);
    v("Crown", Crown);
    v("openCrown", openCrown);
    v("closedCrown", closedCrown);
    v("openColor", openColor);
    v("closedColor", closedColor);
  }

  void SetContext(const HeroCardContext& context) override;
  void UpdateContent(const HeroCard& data) override;
  /// Poses the card at its place across the view (0 to 1; the centre is 0.5).
  void UpdatePosition(float position) override;
  void OnEnable() override;

  void PlayEffect(bool isSpecial);
  void SetupSprite(const HeroCard& card, bool isUnlocked);
  /// The template whose figure shows a hero: its bot's (which carries its colours), else the card's.
  static std::string FigureTemplate(const HeroCard& card);

 private:
  void HeroUnlockEvent_OnUnlockHeroEvent(HeroType hero);
  engine::Routine HideEffect(bool isSpecial);
  HeroCardContext context_;
  // The unlock event may end before the card (the store's services go first): the card never
  // removes its handler, it only silences it by dropping this token.
  std::shared_ptr<int> alive_;
};

class ScrollView : public engine::ReelStrip<HeroCard, HeroCardContext> {
 public:
  engine::Ref<ScrollPositionController> scrollPositionController;

  template <class V>
  void Fields(V& v) {
    ReelFields(v);
    v("scrollPositionController", scrollPositionController);
  }

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  void UpdateData(std::vector<HeroCard> data);
  /// The index of the first card of a hero, or -1.
  int IndexOf(HeroType hero) const;
  /// The card components made so far, in the order they were made.
  std::vector<engine::Ref<ScrollViewCell>> SCells;

 protected:
  void OnCellCreated(Cell* cell) override;

 private:
  engine::Event<float>::Id subscription_ = 0;
  bool subscribed_ = false;
};

}  // namespace Brawler
