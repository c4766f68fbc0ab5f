/*
 * Ties a floating bar to one fighter: Enable takes the health at that moment as the full bar,
 * onHealthChanged redraws the fill, and LateUpdate moves the bar along. Switching the object off
 * is also how it lets go, since OnDisable drops the subscription, the health and the target.
 */
#include "fighters/HealthMark.h"

#include <algorithm>

#include "fighters/Health.h"
#include "fighters/Target.h"
#include "platform/core/GameObject.h"

namespace Brawler {

void HealthMark::Enable(Targets::Target* t) {
  if (!t) return;
  const bool enemy = t->type == Targets::TargetType::Bot;
  if (_bg && !(enemy ? _bgEnemy : _bgPlayer).empty()) _bg->setSpriteName(enemy ? _bgEnemy : _bgPlayer);
  if (_fill && !(enemy ? _fillEnemy : _fillPlayer).empty()) _fill->setSpriteName(enemy ? _fillEnemy : _fillPlayer);
  transform()->setLocalScale({1, 1});
  target = t->transform();
  // Runs before _health is replaced, because the subscription id belongs to the Health it still
  // points to.
  Unsubscribe();
  _health = t->GetComponent<HealthSystem::Health>();
  if (HealthSystem::Health* health = _health.get()) {
    _startHealth = health->health;
    subscription = health->onHealthChanged.Add([this] { UpdateHealth(); });
  }
  // Comes before the redraw, since UpdateHealth may switch the mark off again.
  gameObject()->SetActive(true);
  UpdateHealth();
  LateUpdate();
}

void HealthMark::UpdateHealth() {
  HealthSystem::Health* health = _health.get();
  if (!health || !_fill) return;
  // A fighter that had no health when it got the mark has no bar to show.
  if (_startHealth <= 0) {
    gameObject()->SetActive(false);
    return;
  }
  // Measured once, before the scaling below shrinks the fill, and kept for later fighters.
  if (fullWidth <= 0) fullWidth = _fill->size().x * std::abs(_fill->transform()->localScale().x);
  const float part = _startHealth > 0 ? std::clamp(health->health / _startHealth, 0.0f, 1.0f) : 0.0f;
  // The bar shrinks toward its left end.
  engine::Transform* bar = _fill->transform();
  bar->setLocalScale({part, bar->localScale().y});
  // With fullWidth 2 and a quarter of the health left, x becomes -0.75 * 2 * 0.5 = -0.75.
  bar->setLocalPosition({-(1 - part) * fullWidth * 0.5f, bar->localPosition().y});
  if (health->health <= 0) gameObject()->SetActive(false);
}

void HealthMark::LateUpdate() {
  engine::Transform* followed = target.get();
  if (!followed) {
    if (_health || subscription) gameObject()->SetActive(false);  // its fighter is gone
    return;
  }
  transform()->SetPositionAndRotation(followed->position() + engine::Vector2{0, yOffset + newMarkDelta}, 0);
}

void HealthMark::Unsubscribe() {
  if (HealthSystem::Health* health = _health.get(); health && subscription)
    health->onHealthChanged.Remove(subscription);
  subscription = 0;
}

void HealthMark::OnDisable() {
  Unsubscribe();
  _health = nullptr;
  target = nullptr;
}

}  // namespace Brawler
