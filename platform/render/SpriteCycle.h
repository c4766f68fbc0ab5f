#pragma once
// An endless row of sprites: the renderers are laid side by side and wrapped around as the row's
// `position` moves, so the row never runs out; SpriteCycleParallax drives the position from a
// followed transform (the main camera by default) for a parallax background.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/render/SpriteRenderer.h"

namespace engine {

class SpriteCycle : public Component {
 public:
  std::vector<Ref<SpriteRenderer>> spriteRenderers;
  float offset = 0.0f;  // fraction of the total width the row is shifted left
  float totalWidth = 0.0f;
  float mPosition = 0.0f;

  float position() const { return mPosition; }
  void setPosition(float v);

  void Awake() override { setPosition(0); }
  void OnValidate() { setPosition(0); }
  template <class V>
  void Fields(V& v) {
    v("spriteRenderers", spriteRenderers);
    v("offset", offset);
  }

 private:
  /// Whether the row laid out last still holds: the same renderers listed, none of which had its
  /// picture, shape or size set again since (its rectangle's count of changes).
  bool RowHolds() const;
  /// Lays the listed sprites with a picture side by side from 0.
  void LayOutRow();
  // The sprites with a picture: each one's renderer, its place from the row's start and its width,
  // kept between moves (the camera moves the row every frame, its sprites stay).
  struct Place {
    SpriteRenderer* renderer;
    float x, width;
  };
  std::vector<Place> places_;
  // Every listed renderer as the row was laid out from (null when gone) and its rectangle's count
  // of changes then.
  struct Laid {
    const SpriteRenderer* renderer;
    unsigned long changes;
  };
  std::vector<Laid> laid_;
  float laidWidth_ = 0.0f;
  bool laidOut_ = false;
};

class SpriteCycleParallax : public Component {
 public:
  Ref<Transform> target;
  Vector2 factor{1, 1};
  Ref<SpriteCycle> spriteCicle;

  void Awake() override;
  void Start() override;
  void Update() override;
  template <class V>
  void Fields(V& v) {
    v("target", target);
    v("factor", factor);
  }
};

}  // namespace engine
