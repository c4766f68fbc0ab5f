/*
 * Shows a fighter's health as a bar and a number. FollowHealth stores a goal, and Update then
 * calls the virtual SetFillAmount with it each frame, so a panel eases without further calls. The
 * base panel splits health at 100 over two bar layers, while the deathmatch panel eases a single
 * fill of its own. The number's shake runs apart from the bars, as layout animations that return
 * to the place noted in Awake.
 */
#include "match/HealthUI.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "foundation/RandomSeed.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"

namespace Brawler::Matches {

namespace {

// Covers the fraction deltaTime * speed of the remaining way, so steps shrink near the goal: from
// 1 toward 0.5 at speed 5 with a 0.02 s frame gives 0.95.
float Toward(float current, float goal, float speed) {
  return engine::Mathf::Lerp(current, goal, engine::Time::deltaTime() * speed);
}

float Shake(float range) {
  static std::mt19937 rng{RandomSeed()};
  if (range <= 0) return 0;
  return std::uniform_real_distribution<float>(-range, range)(rng);
}

}  // namespace

void HealthUI::Awake() {
  if (hpS && hpS->rectTransform()) startPos = hpS->rectTransform()->anchoredPosition();
  if (fillImage) fillImage->setEnabled(true);
  if (healthIcon) healthIcon->setEnabled(true);
}

void HealthUI::Update() {
  if (following_) SetFillAmount(followed_, followSpeed_);
}

void HealthUI::FollowHealth(float health, float speed) {
  following_ = true;
  followed_ = health;
  followSpeed_ = speed;
}

void HealthUI::OnDisable() {
  if (hpS) hpS->CancelAnimations();
}

void HealthUI::SetWinIcon(const std::string& sprite) {
  if (win1Icon) {
    win1Icon->setSpritePath(sprite);
    win1Icon->setEnabled(true);
  }
  if (win2Icon) win2Icon->setEnabled(true);
}

void HealthUI::SetInitialFill(float health) {
  if (!fillImage) return;
  if (health <= 100) {
    fillImage->setFillAmount(health / 100.0f);
    if (fillImageMore) fillImageMore->setFillAmount(0);
  } else {
    fillImage->setFillAmount(1);
    if (fillImageMore) fillImageMore->setFillAmount((health - 100) / 100.0f);
  }
}

void HealthUI::SetFillAmount(float health, float speed) {
  // An empty bar is not eased up again; it stays at zero until its fill is set directly, as
  // SetInitialFill and SetupRespawn do.
  if (!fillImage || fillImage->fillAmount() <= 0) return;
  if (health <= 100) {
    // Falling from 130 to 90 empties the upper layer at once, then eases the main bar from full
    // toward 0.9.
    if (fillImageMore) fillImageMore->setFillAmount(0);
    fillImage->setFillAmount(Toward(fillImage->fillAmount(), health / 100.0f, speed));
  } else {
    fillImage->setFillAmount(1);
    if (fillImageMore)
      fillImageMore->setFillAmount(Toward(fillImageMore->fillAmount(), (health - 100) / 100.0f, speed));
  }
}

void HealthUI::SetHealthText(float health, float& last) {
  if (!hp) return;
  if (health > 0) {
    if (std::abs(health - last) > kTolerance) hp->setText(std::to_string(static_cast<int>(std::lround(health))));
    last = health;
  } else {
    hp->setText("0");
  }
}

void HealthUI::Animate(float health, float shakeValue, float shakeTime) {
  engine::AnimatedLayout* number = hpS.get();
  if (!number || !number->rectTransform()) return;
  number->CancelAnimations();
  const engine::Vector2 offset{Shake(shakeValue), Shake(shakeValue)};
  // Green and blue fade together: health 60 tints the number (1, 0.6, 0.6), and 100 or more leaves
  // it white.
  const float gb = std::clamp(health / 100.0f, 0.0f, 1.0f);
  number->ColorTo(engine::Color{1, gb, gb, 1}, kColorTime);
  // The way back leads to the place noted in Awake, not to where this shake began, so hits that
  // interrupt each other don't make the number drift.
  const engine::Vector2 rest = startPos;
  engine::Ref<engine::AnimatedLayout> ref = number;
  number->MoveTo(number->rectTransform()->anchoredPosition() + offset, shakeTime).OnComplete([ref, rest] {
    if (ref) ref->MoveTo(rest, kBackTime);
  });
}

void HealthUIDeathmatch::Start() {
  if (fillImage) fillImage->setFillAmount(fillAmount);
}

void HealthUIDeathmatch::SetFillAmount(float health, float speed) {
  if (fillImage) fillAmount = fillImage->fillAmount();  // a respawn fills the bar again
  // Health below zero counts as zero, which keeps the goal from going under an empty bar.
  fillAmount = Toward(fillAmount, std::max(health, 0.0f) / 100.0f, speed);
  if (fillImage) fillImage->setFillAmount(fillAmount);
}

}  // namespace Brawler::Matches
