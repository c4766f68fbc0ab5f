#pragma once
// One on/off switch of the settings panel (vibration, music or sound): it reads and writes its switch
// of the player profile, saved at once, and shows it with its on or off look and text.
#include <array>
#include <functional>

#include "foundation/EnumNames.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

namespace Brawler {

enum class SettingType { vibro = 0, music = 1, sound = 2 };

class SettingButton : public engine::Component {
 public:
  SettingType type = SettingType::sound;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::UiImage> image;
  engine::Color onSprite{0.25f, 0.64f, 0.3f, 1};   // the switch's look when on
  engine::Color offSprite{0.45f, 0.45f, 0.5f, 1};  // and when off
  engine::Ref<engine::Text> onOffText;

  /// The profile's switch of this type; setting it saves the profile.
  bool IsOn() const;
  void SetIsOn(bool value);
  void SetSprite();
  /// Replaces every click handler of the button.
  void AddListener(std::function<void()> callback);

  template <class V>
  void Fields(V& v) {
    v("settingType", type);  // "type" names the component in data
    v("button", button);
    v("image", image);
    v("onSprite", onSprite);
    v("offSprite", offSprite);
    v("onOffText", onOffText);
  }
};

}  // namespace Brawler

template <>
struct Brawler::EnumNames<Brawler::SettingType> {
  static constexpr std::array<const char*, 3> names = {"vibro", "music", "sound"};
};
