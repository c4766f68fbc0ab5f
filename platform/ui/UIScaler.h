#pragma once
// Pictures and placements by screen shape (see ScreenAspect.h), each taken once when the component
// starts: images swap their sprite, menu buttons move right on tablets, tablet-only objects show,
// a grid takes a tablet cell height.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"

namespace engine {

/// A sprite (asset path) per screen shape; the premium variants are kept for the data but unused.
struct Sprites {
  std::string wide, ultraWide, tab, premiumWide, premiumUltraWide, premiumTab;
  const std::string& ForCurrent() const;
  template <class V>
  void Fields(V& v) {
    v("wide", wide);
    v("ultraWide", ultraWide);
    v("tab", tab);
    v("premiumWide", premiumWide);
    v("premiumUltraWide", premiumUltraWide);
    v("premiumTab", premiumTab);
  }
};

/// One image of a UIScaler: `image` is the path of the object holding it, below the scaler's own.
struct UI {
  bool useScaling = false;
  std::string image;
  Sprites sprites;
  template <class V>
  void Fields(V& v) {
    v("useScaling", useScaling);
    v("image", image);
    v("sprites", sprites);
  }
};

class UIScaler : public Component {
 public:
  std::vector<Ref<RectTransform>> menuButtons;
  float menuButtonsIPadXOffset = 0.0f;
  std::vector<UI> userInterfaces;

  static const std::string& GetSpriteForCurrent(const UI& ui) { return ui.sprites.ForCurrent(); }
  void Start() override;

  template <class V>
  void Fields(V& v) {
    v("menuButtons", menuButtons);
    v("menuButtonsIPadXOffset", menuButtonsIPadXOffset);
    v("userInterfaces", userInterfaces);
  }
};

/// Shows `tablet` on tablets when created; elsewhere nothing changes.
class ScreenFormatUI : public Component {
 public:
  Ref<GameObject> tablet;
  void Awake() override;
  template <class V>
  void Fields(V& v) {
    v("tablet", tablet);
  }
};

/// On tablets the grid's cells take `tabletHeight` (their width kept) when it starts.
class UpgradesScale : public Component {
 public:
  Ref<GridLayoutGroup> grid;
  float tabletHeight = 0.0f;
  void Start() override;
  template <class V>
  void Fields(V& v) {
    v("grid", grid);
    v("tabletHeight", tabletHeight);
  }
};

/// A picture by screen shape for an image that a screen owns (not a component).
struct BackgroundChecker {
  Ref<UiImage> controlledImage;
  std::string TabletSprite, WideSprite, UltraWideSprite;
  void CheckAndSet();
};

}  // namespace engine
