/*
 * Exempts the whole game object, not just this component, from destruction on scene loads.
 */
#include "foundation/PersistentObject.h"

#include "platform/core/GameObject.h"

namespace Brawler {

void PersistentObject::Awake() { engine::Object::DontDestroyOnLoad(gameObject()); }

}  // namespace Brawler
