#pragma once
// A fighter's head-up health panel: a bar (a second layer for health above 100), the health as a
// number that shakes and reddens on a hit, the portrait, two round-win icons and the premium frame;
// the deathmatch panel is a plainer bar with a kill/death score.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/AnimatedLayout.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

namespace Brawler::Matches {

class HealthUI : public engine::Component {
 public:
  engine::Ref<engine::UiImage> vipFrame;
  engine::Ref<engine::UiImage> fillImage;
  engine::Ref<engine::UiImage> fillImageMore;
  engine::Ref<engine::UiImage> fillGBImage;
  engine::Ref<engine::UiImage> healthIcon;
  engine::Ref<engine::UiImage> win1Icon;
  engine::Ref<engine::UiImage> win2Icon;
  engine::Ref<engine::Text> hp;
  engine::Ref<engine::AnimatedLayout> hpS;
  engine::Ref<engine::Text> kdPoints;
  engine::Vector2 startPos;
  bool isRightCenter = false;

  template <class V>
  void Fields(V& v) {
    v("vipFrame", vipFrame);
    v("fillImage", fillImage);
    v("fillImageMore", fillImageMore);
    v("fillGBImage", fillGBImage);
    v("healthIcon", healthIcon);
    v("win1Icon", win1Icon);
    v("win2Icon", win2Icon);
    v("hp", hp);
    v("hpS", hpS);
    v("kdPoints", kdPoints);
  }

  /// Health changes smaller than this leave the number as it is.
  static constexpr float kTolerance = 1e-4f;
  static constexpr float kColorTime = 0.1f;
  static constexpr float kBackTime = 0.01f;

  void Awake() override;
  void Update() override;
  void OnDisable() override;

  virtual void SetWinIcon(const std::string& sprite);
  virtual void SetFillAmount(float health, float speed);
  virtual void SetHealthText(float health, float& last);
  virtual void Animate(float health, float shakeValue, float shakeTime);
  /// The bars at once (a new panel).
  void SetInitialFill(float health);
  /// From now on the bars ease toward this health each frame (the ledger tells the panel its
  /// fighter's health whenever it changes).
  void FollowHealth(float health, float speed);
  /// The health the bars ease toward; negative while the panel follows none.
  float FollowedHealth() const { return following_ ? followed_ : -1.0f; }

 private:
  bool following_ = false;
  float followed_ = 0;
  float followSpeed_ = 0;
};

class HealthUIDeathmatch : public HealthUI {
 public:
  /// The bar's own fill (its material's "_fillAmount"), 0 to 1.
  float fillAmount = 1.0f;

  void Start() override;
  void SetWinIcon(const std::string&) override {}
  void SetFillAmount(float health, float speed) override;
  void SetHealthText(float, float&) override {}
  void Animate(float, float, float) override {}
};

}  // namespace Brawler::Matches
