/*
 * Both effects work from the game clock. The first writes a curve's alpha into shared materials
 * each frame, so whatever else draws with the same material changes too. The second keeps its
 * starting place and delay from Start, then moves its transform every frame until it passes the
 * top and Restart picks new random values around the kept ones.
 */
#include "platform/render/StarsMaterialAnimator.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace engine {

Material* StarsMaterialAnimator::MaterialAt(size_t i) {
  Drawable* d = mat[i].get();
  if (!d) return nullptr;
  if (!d->sharedMaterial()) d->setSharedMaterial(std::make_shared<Material>("Stars"));
  return d->sharedMaterial().get();
}

void StarsMaterialAnimator::Update() {
  const float now = Time::time();
  for (size_t i = 0; i < mat.size(); ++i) {
    // A short list is no error: a material without a delay starts at 0 and one without a factor
    // runs at speed 1.
    const float wait = i < delay.size() ? delay[i] : 0.0f;
    if (now <= wait) continue;
    const float mod = i < timeMod.size() ? timeMod[i] : 1.0f;
    if (Material* m = MaterialAt(i)) m->setColor({1, 1, 1, curve.Evaluate((now - wait) * mod)});
  }
}

void StarsMaterialAnimator::OnDisable() {
  for (size_t i = 0; i < mat.size(); ++i)
    if (Material* m = MaterialAt(i)) m->setColor(Color::white());
}

void LightsRotation::Start() {
  startPoint = transform()->position();
  posX = startPosX = transform()->position().x;
  // Kept before Restart runs, because Restart overwrites delay with this value plus a random part.
  startDelay = delay;
  rend = gameObject()->GetComponent<SpriteRenderer>();
  Restart();
  if (rend) rend->setColor({1, 1, 1, Random(0.3f, 0.8f)});
}

void LightsRotation::Restart() {
  const float scale = Random(0.5f, 1.0f);
  transform()->setLocalScale({scale, scale});
  // Offsets are taken from the starting x, not the current one, so repeated restarts stay within 2
  // units of it.
  posX = startPosX + Random(-2.0f, 2.0f);
  delay = startDelay + Random(0.0f, 1.0f);
}

void LightsRotation::Update() {
  const float t = Time::time() - delay;
  if (t < 0) return;
  const float sway = rotCurve.Evaluate(t * timeMod);
  transform()->setRotation(sway * curveMod);
  // x is rebuilt from posX each frame while y carries on from the last frame, so the rise adds up
  // and the sway does not.
  transform()->setPosition({posX + sway * horCurveMod, transform()->position().y});
  transform()->Translate(transform()->up() * (verSpeed * Time::deltaTime()));
  if (transform()->position().y > maxY) {
    transform()->setPosition(startPoint);
    Restart();
  }
}

}  // namespace engine
