#pragma once
// Two tiny interface services the screens are handed: writing a value into a text field, and
// playing a particle effect. Both do nothing for a missing field or effect.
#include <string>

#include "platform/render/ParticleSystem.h"
#include "platform/ui/Text.h"

namespace Brawler {

class ITextShow {
 public:
  virtual ~ITextShow() = default;
  virtual void ShowText(engine::Text* field, const std::string& data) = 0;
  void ShowText(engine::Text* field, long long data) { ShowText(field, std::to_string(data)); }
};

class TextShower : public ITextShow {
 public:
  using ITextShow::ShowText;
  void ShowText(engine::Text* field, const std::string& data) override {
    if (field) field->setText(data);
  }
};

class IParticleEffectPlay {
 public:
  virtual ~IParticleEffectPlay() = default;
  virtual void PlayEffectFromInstance(engine::ParticleSystem* system) = 0;
};

class ParticleSystemPlayer : public IParticleEffectPlay {
 public:
  void PlayEffectFromInstance(engine::ParticleSystem* system) override {
    if (system) system->Play();
  }
};

}  // namespace Brawler
