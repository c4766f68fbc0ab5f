#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/net/NetworkCallbackTarget.h"
#include "platform/ui/AnimatedLayout.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/UiImage.h"

namespace Brawler {

/// Covers the screen with an animated fade and leaves the scene, always through the intermediate
/// scene "MultiReset", whose own fader then loads the scene asked for (the profile's levelToLoad).
class FaderToLevel : public engine::Component {
 public:
  static inline std::string multiReset = "MultiReset";
  /// Where the intermediate scene goes when no level was asked for.
  static constexpr const char* MenuScene = "Menu";
  static inline std::string thisLevel;

  engine::Ref<engine::GraphicRaycaster> raycaster;
  engine::Ref<engine::GameObject> image;
  float fadeTime = 0.5f;
  engine::Ref<engine::UiImage> fill;
  bool notDisableImage = false;
  std::vector<engine::Ref<engine::AnimatedLayout>> sl;
  bool fading = false;

  void FadeToLevel(const std::string& level);
  void LoadWithoutFade();
  void CancelAnimations();

  void Awake() override;
  void Start() override;
  void OnDisable() override { CancelAnimations(); }
  void OnDestroy() override { CancelAnimations(); }

  template <class V>
  void Fields(V& v) {
    v("raycaster", raycaster);
    v("image", image);
    v("fadeTime", fadeTime);
    v("fill", fill);
    v("notDisableImage", notDisableImage);
  }

 private:
  void Cover();
  /// The scene the switch loads: "MultiReset", or from there the profile's levelToLoad (empty, and
  /// logged, when there is none).
  static std::string Target(bool inIntermediate);
  engine::Routine SceneSwitch();
};

/// The intermediate scene's start: it loads the pending level at once. Online, when the other
/// player leaves meanwhile this device leaves the service too; a disconnect goes to "Menu".
class MultiRestart : public engine::Component, public engine::NetworkCallbackTarget {
 public:
  engine::Ref<FaderToLevel> fader;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnPlayerLeftRoom(std::int32_t actorNumber) override;
  void OnDisconnected(engine::DisconnectCause cause) override;

  template <class V>
  void Fields(V& v) {
    v("fader", fader);
  }
};

}  // namespace Brawler
