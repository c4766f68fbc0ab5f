#pragma once

#include "foundation/FaderToLevel.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace Brawler::test {

// A fader as the scenes hold it: a cover with two fading parts and a progress bar.
inline FaderToLevel* BuildFader(float fadeTime) {
  engine::GameObject* root = engine::GameObject::Create("Fader");
  engine::RectTransform* cover = engine::RectTransform::Create("Cover", root->transform());
  for (const char* part : {"Back", "Logo"}) {
    engine::RectTransform* rt = engine::RectTransform::Create(part, cover);
    rt->gameObject()->AddComponent<engine::UiImage>();
    rt->gameObject()->AddComponent<engine::AnimatedLayout>();
  }
  engine::RectTransform* bar = engine::RectTransform::Create("Bar", cover);
  auto* fader = root->AddComponent<FaderToLevel>();
  fader->raycaster = root->AddComponent<engine::GraphicRaycaster>();
  fader->image = cover->gameObject();
  fader->fill = bar->gameObject()->AddComponent<engine::UiImage>();
  fader->fadeTime = fadeTime;
  return fader;
}

// The intermediate scene's fader, which loads the pending level as soon as it starts.
inline FaderToLevel* BuildIntermediateFader(float fadeTime) {
  FaderToLevel* fader = BuildFader(fadeTime);
  fader->gameObject()->AddComponent<MultiRestart>()->fader = fader;
  return fader;
}

}  // namespace Brawler::test
