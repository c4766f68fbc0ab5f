#pragma once
// The hero model behind the carousel: on each hero that comes to the centre, the model placed before
// goes and the hero card's store model is placed under the store's hero place.
#include <vector>

#include "foundation/Settings.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/di/IDisposable.h"
#include "platform/di/IInitializable.h"
#include "ui/StoreEventHandler.h"
#include "ui/StoreSettings.h"

namespace Brawler {

class CharacterView : public engine::IInitializable, public engine::IDisposable {
 public:
  void Construct(StoreSettings* storeSettings, Settings* settings, IOnHeroScrollSelectedEvent* selectedEvent);
  void Initialize() override;
  void Dispose() override;
  void OnHeroSelected(HeroType hero);

  std::vector<engine::Ref<engine::GameObject>> instChars;

 private:
  StoreSettings* storeSettings = nullptr;
  Settings* settings = nullptr;
  IOnHeroScrollSelectedEvent* selectedEvent = nullptr;
  engine::Event<HeroType>::Id subscription{};
  bool subscribed = false;
};

}  // namespace Brawler
