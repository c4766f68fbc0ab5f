/*
 * Loads a gun kind's tuning by passing its folder and name to the shared asset loader.
 */
#include "weapons/GunObject.h"

#include "weapons/DataAsset.h"

namespace Brawler::Weapons {

std::shared_ptr<const GunObject> GunObject::Get(const std::string& name) {
  return LoadDataAsset<GunObject>("Weapons/Guns", name);
}

}  // namespace Brawler::Weapons
