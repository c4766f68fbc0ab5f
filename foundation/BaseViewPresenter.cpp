/*
 * Opens the links behind the screens' buttons from configurable fields, keeps a named object alive
 * across scene loads, and plays one-off sounds on throw-away objects.
 */
#include "foundation/BaseViewPresenter.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/os/Links.h"

namespace Brawler {

void BaseViewPresenter::PressMoreGames() { engine::Links::OpenURL(MoreGamesLink()); }
void BaseViewPresenter::RateThisGame() { engine::Links::OpenURL(RateLink()); }
void BaseViewPresenter::PressInfo() { engine::Links::OpenURL(InfoLink()); }

void BaseViewPresenter::DropAnchor() {
  // The lookup by name keeps a repeated call from adding another anchor.
  if (IsAnchorExists()) return;
  engine::GameObject* anchor = engine::GameObject::Create(kAnchorName);
  engine::Object::DontDestroyOnLoad(anchor);
}

bool BaseViewPresenter::IsAnchorExists() { return engine::GameObject::Find(kAnchorName) != nullptr; }

void BaseViewPresenter::PlayTempSound(const Clip& clip) {
  engine::GameObject* go = engine::GameObject::Create(kTempSoundName);
  auto* source = go->AddComponent<engine::AudioSource>();
  source->setLoop(false);
  source->setPlayOnAwake(false);
  source->setClip(clip);
  source->Play();
  // The delay lets the sound finish before its object goes; a null clip gives a delay of 0.
  engine::Object::Destroy(go, clip ? clip->length() : 0.0f);
}

}  // namespace Brawler
