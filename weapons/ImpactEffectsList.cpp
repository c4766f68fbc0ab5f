/*
 * Fetches an impact asset by name from its own folder through the shared asset loader.
 */
#include "weapons/ImpactEffectsList.h"

#include "weapons/DataAsset.h"

namespace Brawler::Weapons {

std::shared_ptr<const ImpactEffectsList> ImpactEffectsList::Get(const std::string& name) {
  return LoadDataAsset<ImpactEffectsList>("Weapons/Impacts", name);
}

}  // namespace Brawler::Weapons
