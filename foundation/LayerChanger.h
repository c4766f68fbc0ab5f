#pragma once
// Small scene helpers: a canvas drawn in one sorting layer in the menu and another in the other
// scenes, an object that hands its first child to its parent and goes, the achievement sound for
// animation events, and marker components that do nothing.
#include <string>

#include "foundation/HeroType.h"
#include "platform/core/Component.h"

namespace Brawler {

class LayerChanger : public engine::Component {
 public:
  static constexpr const char* kMenuScene = "Menu";
  static constexpr int kGameLayerIndex = 7;  // the project's layer for the game scenes

  bool SelectAuto = true;
  std::string layerMenuName = "Default";
  std::string layerGOName = "Default";

  void OnEnable() override;
  /// The editor's validation step: the menu layer is the canvas's own, the game layer the project's eighth.
  void OnValidate();
  template <class V>
  void Fields(V& v) {
    v("SelectAuto", SelectAuto);
    v("layerMenuName", layerMenuName);
    v("layerGOName", layerGOName);
  }
};

class ParentDestroyer : public engine::Component {
 public:
  bool use = false;
  HeroType heroType = HeroType::None;
  void OnEnable() override;
  template <class V>
  void Fields(V& v) {
    v("use", use);
    v("heroType", heroType);
  }
};

class PlayAchievementSound : public engine::Component {
 public:
  void Awake() override;
  void PlaySound();
};

/// Markers a scene may carry; they have no behaviour.
class TransitionAsset : public engine::Component {};
class ButtonTimer : public engine::Component {};

}  // namespace Brawler
