#pragma once
// The guided first menu's interface lives in foundation/, where the roulette reaches it too.
#include "foundation/ICustomMenuManager.h"
