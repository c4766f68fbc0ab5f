#pragma once
// The input gate lives in the foundation, where every screen can ask it.
#include "foundation/InputFilter.h"
