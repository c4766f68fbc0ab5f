/*
 * JsonSaves is false while the controller or its settings are missing.
 */
#include "foundation/GlobalController.h"

namespace Brawler {

bool GlobalController::JsonSaves() { return instance && instance->gameSettings && instance->gameSettings->jsonSaves; }

void GlobalController::ShowSaveError() {}

}  // namespace Brawler
