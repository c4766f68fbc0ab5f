#pragma once

namespace Brawler {

/// Registers progression's component types (the coin, souls and energy counters) for data and
/// injection, once, before scenes load.
void RegisterProgressionComponents();

}  // namespace Brawler
